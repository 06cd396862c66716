// The command line's behaviour: usage errors, refusals, batch mode, failed writes, the JSON.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>

#include "cli/ConeJson.h"
#include "cli/ConeSolve.h"
#include "cone/Marking.h"
#include "tests/app/AppTestSupport.h"
#include "tests/cli/CliTestSupport.h"

namespace {

using namespace cli_test;

const QStringList kCone{"--A", "100", "--B", "60", "--height", "30"};

class CliRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_app();
    ASSERT_TRUE(dir.isValid());
  }
  QString scratch(const QString& name) const { return dir.filePath(name); }
  // The names of the files in the scratch folder (or one of its folders).
  QStringList files(const QString& sub = ".") const {
    return QDir(dir.filePath(sub)).entryList(QDir::Files, QDir::Name);
  }
  QString cone_file(const QString& name, const char* a, const char* b, const char* h,
                    const char* part = "") {
    ConeData d;
    d.part_number = part;
    d.dia_a = a;
    d.dia_b = b;
    d.height = h;
    d.sheet_width = "1000";
    d.sheet_height = "2000";
    const QString path = scratch(name);
    EXPECT_TRUE(write_cone_file(path, d));
    return path;
  }

  QTemporaryDir dir;
};

struct UsageCase {
  const char* name;
  QStringList args;
  const char* names;  // what the message must name
};

// Every usage error exits 2, names what is wrong and writes nothing.
class CliUsageTest : public CliRunTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsageTest, ExitsTwoNamingTheOptionAndWritesNothing) {
  QStringList args;
  for (QString a : GetParam().args) args << a.replace("@", dir.path());
  const CliResult r = cli(args);
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_TRUE(r.err.contains(GetParam().names)) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("--help")) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty());
  EXPECT_TRUE(files().isEmpty() || files() == QStringList{"a.cone"})
      << files().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageTest,
    ::testing::Values(
        UsageCase{"NoArguments", {}, "no cone given"},
        UsageCase{"UnknownOption", kCone + QStringList{"--diameter", "5"}, "'--diameter'"},
        UsageCase{"SingleDash", kCone + QStringList{"-A", "5"}, "'-A'"},
        UsageCase{"MissingValue", kCone + QStringList{"--dxf"}, "'--dxf'"},
        UsageCase{"FlagWithValue", kCone + QStringList{"--half=yes"}, "'--half'"},
        UsageCase{"SheetNotWxH", kCone + QStringList{"--sheet", "1000"}, "'--sheet'"},
        UsageCase{"SheetNotNumbers", kCone + QStringList{"--sheet", "2*500x1000"}, "'--sheet'"},
        UsageCase{"ClearanceNotXY", kCone + QStringList{"--clearance=5"}, "'--clearance'"},
        UsageCase{"PlaceholderWithoutData", kCone + QStringList{"--dxf", "@/{name}.dxf"}, "{name}"},
        UsageCase{"TwoOutputsOneFile", kCone + QStringList{"--dxf", "@/x", "--sheet-dxf", "@/x"},
                  "--sheet-dxf"},
        UsageCase{"EmptyOutputName", kCone + QStringList{"--pdf="}, "'--pdf'"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CliRunTest, ARefusedConeSaysTheWindowsMessageAndWritesNothing) {
  const CliResult r = cli({"--A", "50", "--B", "60", "--height", "30", "--dxf", scratch("a.dxf"),
                           "--pdf", scratch("a.pdf"), "--json"});
  EXPECT_EQ(r.status, kExitRefused);
  EXPECT_EQ(r.err, "Dia. A must be larger than Dia. B\n");
  EXPECT_EQ(r.out, "{\"error\": \"Dia. A must be larger than Dia. B\"}\n");
  EXPECT_TRUE(files().isEmpty());
}

TEST_F(CliRunTest, ATextThatIsNoNumberIsRefusedNamingWhereItCameFrom) {
  const QString data = cone_file("a.cone", "100", "60", "30*");
  CliResult r = cli({"--data", data, "--dxf", scratch("a.dxf")});
  EXPECT_EQ(r.status, kExitRefused);
  EXPECT_EQ(r.err, data + ": Bad number in HeightF\n");
  r = cli({"--data", data, "--height", "30", "--clearance", "5,-1"});
  EXPECT_EQ(r.err, data + ": Negative clearance in --clearance\n");
  r = cli({"--A", "1OO", "--B", "60", "--height", "30"});
  EXPECT_EQ(r.err, "Bad number in --A\n");
  EXPECT_EQ(files(), QStringList{"a.cone"});
}

TEST_F(CliRunTest, AWindowSettingTheCommandLineCannotLayOutRefusesTheCone) {
  const struct {
    const char* line;
    const char* what;
  } cases[] = {{"Thickness=5", "a plate thickness (Thickness)"},
               {"Pieces=3", "a cone in pieces (Pieces)"},
               {"Nesting=Best", "the best nesting (Nesting)"}};
  for (const auto& c : cases) {
    const QString data = scratch("plate.cone");
    QFile f(data);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("[Taperlay]\r\nDiameterA=100\r\nDiameterB=60\r\nHeightF=30\r\n") + c.line +
            "\r\n");
    f.close();
    const CliResult r = cli({"--data", data, "--dxf", scratch("plate.dxf")});
    EXPECT_EQ(r.status, kExitRefused) << c.line;
    EXPECT_EQ(r.err, data + ": The command line does not lay out " + c.what + " yet\n");
    EXPECT_FALSE(QFile::exists(scratch("plate.dxf")));
  }
}

TEST_F(CliRunTest, OptionsWinOverTheDataFile) {
  ConeData d;
  d.part_number = "P-1";
  d.half_cone = true;
  d.dia_a = "100";
  d.dia_b = "60";
  d.height = "10";
  const QString data = scratch("p.cone");
  ASSERT_TRUE(write_cone_file(data, d));
  const CliResult r = cli({"--data", data, "--height", "30", "--full", "--part", "P-2", "--json"});
  ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
  EXPECT_EQ(json["file"].toString(), data);
  EXPECT_EQ(json["part"].toString(), "P-2");
  EXPECT_EQ(json["cone"].toObject()["type"].toString(), "full");
  EXPECT_EQ(json["cone"].toObject()["height"].toDouble(), 30);
  EXPECT_EQ(read_all(data).count("HeightF=10"), 1);  // the data file is only read
}

TEST_F(CliRunTest, AFolderIsABatchWrittenBesideEachFileWithOneJsonLinePerCone) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("jobs"));
  cone_file("jobs/b-refused.cone", "50", "60", "30", "B");
  cone_file("jobs/a.cone", "100", "60", "30", "A");
  cone_file("jobs/c.v2.cone", "200", "100", "80");
  write_all(scratch("jobs/notes.txt"), "not a cone");
  const CliResult r =
      cli({"--data", scratch("jobs"), "--dxf", "{name}.dxf", "--pdf", "report.pdf", "--json"});
  EXPECT_EQ(r.status, kExitRefused);
  EXPECT_EQ(r.err, scratch("jobs/b-refused.cone") + ": Dia. A must be larger than Dia. B\n");
  EXPECT_EQ(files("jobs"), (QStringList{"a-report.pdf", "a.cone", "a.dxf", "b-refused.cone",
                                        "c.v2-report.pdf", "c.v2.cone", "c.v2.dxf", "notes.txt"}));
  const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  const char* const parts[] = {"A", "B", ""};
  for (int i = 0; i < 3; ++i) {
    const QJsonObject json = QJsonDocument::fromJson(lines[i].toUtf8()).object();
    ASSERT_FALSE(json.isEmpty()) << lines[i].toStdString();
    EXPECT_EQ(json["part"].toString(), parts[i]);
    EXPECT_EQ(json.contains("error"), i == 1);
    EXPECT_EQ(json.contains("pattern"), i != 1);
  }
}

TEST_F(CliRunTest, ABatchOfFilesWritesIntoTheOutDirAndGoesOnPastAnUnreadableFile) {
  const QString a = cone_file("a.cone", "100", "60", "30");
  const CliResult r = cli({"--data", a, "--data", scratch("missing.cone"), "--out-dir",
                           scratch("out/dxf"), "--dxf", "cut.dxf", "--json"});
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_EQ(r.err, "taperlay-cli: " + scratch("missing.cone") +
                       ": Can't read the data file: The file does not exist.\n");
  EXPECT_EQ(files("out/dxf"), QStringList{"a-cut.dxf"});
  EXPECT_EQ(r.out.count('\n'), 2);
}

TEST_F(CliRunTest, InBatchModeNoNameLeavesTheOutputFolder) {
  const QString a = cone_file("a.cone", "100", "60", "30");
  const QString dots = cone_file("...cone", "100", "60", "30");  // its name is ".."
  for (const QStringList& outputs :
       {QStringList{"--dxf", "../{name}.dxf"}, QStringList{"--dxf", "{name}"}}) {
    const CliResult r = cli(QStringList{"--data", a, "--data", dots} + outputs);
    EXPECT_EQ(r.status, kExitUsage) << outputs.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains("--dxf")) << r.err.toStdString();
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{"...cone", "a.cone"}));
  EXPECT_TRUE(QFileInfo(dir.path() + "/../a.dxf").exists() == false);
}

TEST_F(CliRunTest, AnOutputNeverWritesOverADataFile) {
  const QString a = cone_file("a.cone", "100", "60", "30");
  const QByteArray before = read_all(a);
  const CliResult r =
      cli({"--data", a, "--data", cone_file("b.cone", "100", "60", "30"), "--dxf", "{name}.cone"});
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_TRUE(r.err.contains("would write over the data file")) << r.err.toStdString();
  EXPECT_EQ(read_all(a), before);
}

// A write that fails says why, exits 2 and leaves the file that was there as it was.
TEST_F(CliRunTest, AFailedWriteSaysWhyAndLeavesTheOldFile) {
  for (const char* option : {"--dxf", "--igs", "--sheet-cdl", "--pdf"}) {
    SCOPED_TRACE(option);
    const QString file = scratch("old");
    const QByteArray old = QByteArray(1000, 'x');
    write_all(file, old);
    CliResult r;
    {
      SmallFileLimit limit(100);  // also stops root, whom permissions do not
      r = cli(kCone + QStringList{"--sheet", "1000x2000", option, file});
    }
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_TRUE(r.err.startsWith("taperlay-cli: can't write " + file + ": "))
        << r.err.toStdString();
    EXPECT_EQ(read_all(file), old);
    EXPECT_EQ(files(), QStringList{"old"});
  }
  for (const char* option : {"--dxf", "--pdf"}) {
    const CliResult r = cli(kCone + QStringList{option, scratch("no/such/folder/x")});
    EXPECT_EQ(r.status, kExitUsage) << option;
    EXPECT_TRUE(r.err.contains("can't write")) << r.err.toStdString();
    ASSERT_TRUE(QDir(dir.path()).mkpath("folder"));
    const CliResult onto_folder = cli(kCone + QStringList{option, scratch("folder")});
    EXPECT_EQ(onto_folder.status, kExitUsage) << option;
    EXPECT_TRUE(QFileInfo(scratch("folder")).isDir());
  }
}

TEST_F(CliRunTest, ASheetDrawingNeedsASheetSize) {
  const CliResult r =
      cli(kCone + QStringList{"--dxf", scratch("a.dxf"), "--sheet-dxf", scratch("s.dxf")});
  EXPECT_EQ(r.status, kExitRefused);
  EXPECT_EQ(r.err, "No Sheet Size\n");
  EXPECT_TRUE(files().isEmpty());
}

TEST_F(CliRunTest, TheFilesSayTheirUnitAsTheWindowsDo) {
  const CliResult r =
      cli(kCone + QStringList{"--dxf", scratch("a.dxf"), "--igs", scratch("a.igs")});
  ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
  EXPECT_TRUE(read_all(scratch("a.dxf")).contains("$INSUNITS\r\n 70\r\n4\r\n"));
  EXPECT_TRUE(read_all(scratch("a.igs")).contains(",2,2HMM,"));
}

TEST_F(CliRunTest, WithoutJsonOrFilesTheResultTabsValuesArePrinted) {
  const CliResult r = cli(kCone + QStringList{"--sheet", "1000x2000", "--part", "A-17"});
  EXPECT_EQ(r.status, kExitOk);
  for (const char* line :
       {"Part Number: A-17\n", "Full Cone\n", "Angle: 56.3099\n", "Large Radius: 90.1388\n",
        "Inner Cord: 106.5733\n", "Sheet:1000 X 2000 = 120 pcs.   2000 X 1000 = 121 pcs.\n"})
    EXPECT_TRUE(r.out.contains(line)) << line;
}

TEST_F(CliRunTest, JsonHasTheIssuesKeysAndLeavesOutWhatIsNotThere) {
  CliResult r = cli(kCone + QStringList{"--sheet", "1000x2000", "--part", "A-17", "--json"});
  QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
  EXPECT_EQ(json.keys(), (QStringList{"cone", "part", "pattern", "sheet"}));
  EXPECT_EQ(json["cone"].toObject().keys(),
            (QStringList{"A", "B", "angle", "given", "height", "length", "overlap", "type"}));
  EXPECT_EQ(json["cone"].toObject()["given"].toArray(), (QJsonArray{"A", "B", "height"}));
  EXPECT_EQ(json["pattern"].toObject().keys(),
            (QStringList{"angle", "area", "height", "inner_chord", "large_radius", "small_radius",
                         "width"}));
  const QJsonObject sheet = json["sheet"].toObject();
  EXPECT_EQ(sheet.keys(),
            (QStringList{"as_entered", "clearance_x", "clearance_y", "height", "turned", "width"}));
  EXPECT_EQ(sheet["as_entered"].toObject().keys(), (QStringList{"count", "yield"}));
  const double area = json["pattern"].toObject()["area"].toDouble();
  EXPECT_DOUBLE_EQ(sheet["turned"].toObject()["yield"].toDouble(), 121 * area / 2e6);
  EXPECT_TRUE(r.out.startsWith("{\"part\": \"A-17\", \"cone\": {\"type\": \"full\", \"A\": 100, "))
      << r.out.toStdString();

  // No part number, no sheet: left out. A square sheet: no turned layout of its own.
  r = cli(kCone + QStringList{"--json"});
  EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object().keys(),
            (QStringList{"cone", "pattern"}));
  r = cli(kCone + QStringList{"--json", "--sheet", "1000x1000"});
  json = QJsonDocument::fromJson(r.out.toUtf8()).object();
  EXPECT_EQ(json["sheet"].toObject().keys(),
            (QStringList{"as_entered", "clearance_x", "clearance_y", "height", "width"}));
}

// The area of the piece as cut, against a count of the points of a fine grid that lie on it.
TEST_F(CliRunTest, TheAreaIsThePieceAsCutOverlapIncluded) {
  struct AreaCase {
    const char* name;
    double a, b, height, overlap;
    bool half;
  };
  for (const AreaCase& c : {AreaCase{"full", 100, 60, 30, 0, false},
                            AreaCase{"full with overlap", 100, 60, 30, 14, false},
                            AreaCase{"half with overlap", 1000, 500, 400, 40, true},
                            AreaCase{"steep, with overlap", 300, 280, 600, 6, false}}) {
    SCOPED_TRACE(c.name);
    ConeData t;
    t.dia_a = QString::number(c.a);
    t.dia_b = QString::number(c.b);
    t.height = QString::number(c.height);
    t.overlap = QString::number(c.overlap);
    t.half_cone = c.half;
    SolvedCone cone;
    QString message;
    ASSERT_TRUE(solve_cone_texts(
        t, [](QString ConeData::*) { return QString(); }, cone, message))
        << message.toStdString();
    const PieceOutline piece = piece_outline(cone.state);
    const double R = piece.outer_radius, step = R / 800;
    int64_t inside = 0;
    for (double x = -R; x <= R; x += step)
      for (double y = -R; y <= R; y += step) inside += piece.contains(x + step / 2, y + step / 2);
    const double counted = static_cast<double>(inside) * step * step;
    EXPECT_NEAR(pattern_area(cone.state), counted, 0.005 * counted);
  }
}

}  // namespace
