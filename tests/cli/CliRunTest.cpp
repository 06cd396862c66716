// The command line's behaviour: usage errors, refusals, batch mode, failed writes, the JSON.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>

#include "cli/ConeJson.h"
#include "cli/ConeSolve.h"
#include "common/MarkingText.h"
#include "common/Report.h"
#include "cone/BestNesting.h"
#include "cone/Marking.h"
#include "cone/TemplateTiles.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DialogDriver.h"
#include "tests/cli/CliTestSupport.h"

namespace {

using namespace cli_test;

// Every test that passes these options solves the same cone: Dia. A 100, Dia. B 60, height 30.
const QStringList kCone{"--A", "100", "--B", "60", "--height", "30"};

// A cone solved from its three dimensions, as the command line solves it.
CalculationState cone_test_state(const char* a, const char* b, const char* h) {
  ConeData texts;
  texts.dia_a = a;
  texts.dia_b = b;
  texts.height = h;
  SolvedCone cone;
  QString message;
  EXPECT_TRUE(solve_cone_texts(
      texts, [](QString ConeData::*) { return QString(); }, cone, message));
  return cone.state;
}

// Each test gets its own scratch folder, so the lists of files a test checks only hold what that
// test wrote.
class CliRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder must exist before any test builds a path in it. Otherwise every scratch() path
    // would point nowhere.
    test_app();
    ASSERT_TRUE(dir.isValid());
  }
  QString scratch(const QString& name) const { return dir.filePath(name); }
  // The names of the files in the scratch folder (or one of its folders).
  QStringList files(const QString& sub = ".") const {
    // Only files, sorted by name, so each list compares against a fixed QStringList whatever order
    // the disk gives. The default "." is the scratch folder itself.
    return QDir(dir.filePath(sub)).entryList(QDir::Files, QDir::Name);
  }
  // The sheet is fixed at 1000 x 2000 and the part number defaults to empty. A failed write is
  // recorded, but the path is still returned.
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

// One usage error: its test name, the arguments after the program name, and the text stderr must
// contain.
struct UsageCase {
  const char* name;
  QStringList args;
  const char* names;  // what the message must name
};

// Every usage error exits 2, names what is wrong and writes nothing.
class CliUsageTest : public CliRunTest, public ::testing::WithParamInterface<UsageCase> {};

// An "@" in an argument stands for the scratch folder. This keeps every output path a case names
// inside it, so files() sees anything written.
TEST_P(CliUsageTest, ExitsTwoNamingTheOptionAndWritesNothing) {
  QStringList args;
  for (QString a : GetParam().args) args << a.replace("@", dir.path());
  const CliResult r = cli(args);
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_TRUE(r.err.contains(GetParam().names)) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("--help")) << r.err.toStdString();
  EXPECT_TRUE(r.out.isEmpty());
  // The scratch folder must hold nothing, or at most a data file named a.cone. No output of a
  // refused command line may appear.
  EXPECT_TRUE(files().isEmpty() || files() == QStringList{"a.cone"})
      << files().join(' ').toStdString();
}

// The lambda turns each case's name into the test's name, e.g. CliUsageTest/Cases.NoArguments.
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
        UsageCase{"EmptyOutputName", kCone + QStringList{"--pdf="}, "'--pdf'"},
        UsageCase{"MeasuredNotASurface", kCone + QStringList{"--measured", "middle"},
                  "'--measured' takes outside|mean|inside"},
        UsageCase{"NeutralBeyondOne", kCone + QStringList{"--neutral", "1.5"}, "'--neutral'"},
        UsageCase{"NoPieces", kCone + QStringList{"--pieces", "0"}, "'--pieces'"},
        UsageCase{"TooManyPieces", kCone + QStringList{"--pieces", "37"}, "'--pieces'"},
        UsageCase{"PiecesOfAHalfCone", kCone + QStringList{"--half", "--pieces", "3"},
                  "'--half' and '--pieces'"},
        UsageCase{"NoDensity", kCone + QStringList{"--density", "0"}, "'--density'"},
        UsageCase{"UnknownNesting", kCone + QStringList{"--nesting", "tight"},
                  "'--nesting' takes rows|best"},
        UsageCase{"UnknownPaper", kCone + QStringList{"--template-pdf", "@/t.pdf", "--paper", "B5"},
                  "'--paper' takes A4, Letter or A3"},
        UsageCase{"EmptyOrdinatesName", kCone + QStringList{"--ordinates="}, "'--ordinates'"}),
    [](const auto& test) { return std::string(test.param.name); });

// Dia. A 50 is smaller than Dia. B 60, so the cone is refused. The message goes to stderr, and
// with --json it also goes to stdout as an {"error": ...} object. Neither the DXF nor the PDF that
// were asked for is written.
TEST_F(CliRunTest, ARefusedConeSaysTheWindowsMessageAndWritesNothing) {
  const CliResult r = cli({"--A", "50", "--B", "60", "--height", "30", "--dxf", scratch("a.dxf"),
                           "--pdf", scratch("a.pdf"), "--json"});
  EXPECT_EQ(r.status, kExitRefused);
  EXPECT_EQ(r.err, "Dia. A must be larger than Dia. B\n");
  EXPECT_EQ(r.out, "{\"error\": \"Dia. A must be larger than Dia. B\"}\n");
  EXPECT_TRUE(files().isEmpty());
}

// "30*" is not a number. The message names the data file and the key HeightF, not the option the
// value would have come from.
TEST_F(CliRunTest, ATextThatIsNoNumberIsRefusedNamingWhereItCameFrom) {
  const QString data = cone_file("a.cone", "100", "60", "30*");
  CliResult r = cli({"--data", data, "--dxf", scratch("a.dxf")});
  EXPECT_EQ(r.status, kExitRefused);
  EXPECT_EQ(r.err, data + ": Bad number in HeightF\n");
  // --height 30 replaces the bad height, so the solve gets past it and stops at the clearance
  // instead: y is -1 in "5,-1". The data file's path still prefixes the message.
  r = cli({"--data", data, "--height", "30", "--clearance", "5,-1"});
  EXPECT_EQ(r.err, data + ": Negative clearance in --clearance\n");
  // Typed on the command line, the text names the option, and there is no file prefix. "1OO" has
  // letters O, not zeros.
  r = cli({"--A", "1OO", "--B", "60", "--height", "30"});
  EXPECT_EQ(r.err, "Bad number in --A\n");
  // The refusals leave the data file alone and write none of the asked-for outputs.
  EXPECT_EQ(files(), QStringList{"a.cone"});
}

// The plate, the pieces and the nesting, from a data file's keys or from the options: the
// same cone either way, laid out as the window lays it out.
TEST_F(CliRunTest, ThePlatePiecesAndNestingComeFromTheDataFileOrTheOptions) {
  // Each case holds the same setting twice, once as data-file keys and once as options. The JSON
  // value at `path` is then checked against `expected`.
  const struct {
    const char* name;
    QStringList cone;  // the dimensions and sheet, as options
    const char* keys;  // the data file's plate and layout keys
    QStringList options;
    const char* path;  // one value of the JSON, and what it must be
    double expected;
  } cases[] = {
      {"thickness measured outside",
       {"--A", "1000", "--B", "500", "--height", "400"},
       "Thickness=5*2\r\nMeasuredAt=Outside",
       {"--thickness", "5*2", "--measured", "outside"},
       "cone.neutral_A",
       988.2075},
      {"neutral factor",
       {"--A", "1000", "--B", "500", "--height", "400"},
       "Thickness=10\r\nMeasuredAt=Inside\r\nNeutralFactor=0",
       {"--thickness", "10", "--measured", "inside", "--neutral", "0"},
       "cone.neutral_A",
       1000},
      {"density",
       {"--A", "1000", "--B", "500", "--height", "400"},
       "Thickness=10\r\nDensity=2.7",
       {"--thickness", "10", "--density", "2.7"},
       "weight",
       0},
      {"pieces",
       {"--A", "100", "--B", "60", "--height", "30"},
       "Pieces=4",
       {"--pieces", "4"},
       "pattern.pieces",
       4},
      {"weld gap",
       {"--A", "100", "--B", "60", "--height", "30"},
       "WeldGap=4",
       {"--gap", "4"},
       "cone.weld_gap",
       4},
      {"fit to sheet",
       {"--A", "3000", "--B", "1500", "--height", "1200", "--sheet", "1500x3000"},
       "FitPieces=1",
       {"--pieces", "fit"},
       "pattern.pieces",
       5},
      {"best nesting",
       {"--A", "100", "--B", "60", "--height", "30", "--sheet", "1000x2000"},
       "Nesting=Best",
       {"--nesting", "best"},
       "sheet.as_entered.count",
       135},
  };
  // Each case rewrites the one plate.cone, so the data file never carries keys over from an
  // earlier case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString data = scratch("plate.cone");
    QFile f(data);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A [Taperlay] section with CRLF line ends. Only the case's keys are in it; the dimensions and
    // sheet come from c.cone in both runs.
    f.write(QByteArray("[Taperlay]\r\n") + c.keys + "\r\n");
    f.close();
    const CliResult from_file = cli(c.cone + QStringList{"--data", data, "--json"});
    const CliResult from_options = cli(c.cone + c.options + QStringList{"--json"});
    ASSERT_EQ(from_file.status, kExitOk) << from_file.err.toStdString();
    ASSERT_EQ(from_options.status, kExitOk) << from_options.err.toStdString();
    // The same cone; the data file's JSON also names its file.
    QJsonObject file_json = QJsonDocument::fromJson(from_file.out.toUtf8()).object();
    // take() removes "file" from the data file's JSON. After that the two objects can only differ
    // in the cone they describe.
    EXPECT_EQ(file_json.take("file").toString(), data);
    const QJsonObject json = QJsonDocument::fromJson(from_options.out.toUtf8()).object();
    EXPECT_EQ(file_json, json) << from_file.out.toStdString() << from_options.out.toStdString();
    QJsonValue v = json;
    // The dotted path is walked one key at a time. For example, "sheet.as_entered.count" reads
    // json["sheet"]["as_entered"]["count"].
    for (const QString& key : QString::fromLatin1(c.path).split('.')) v = v.toObject()[key];
    ASSERT_TRUE(v.isDouble()) << from_options.out.toStdString();
    // An expected value of 0 only asks that the value is a number. The density case uses this for
    // its weight.
    if (c.expected != 0) {
      EXPECT_NEAR(v.toDouble(), c.expected, 5e-5);
    }
  }
}

// The marking table as Export Marking writes it, at the Marking tab's first steps.
TEST_F(CliRunTest, OrdinatesAreTheMarkingTableAsExportMarkingWritesIt) {
  // --pieces 3 makes each piece a third of the cone. This gives the CSV the 120-degree last
  // station checked below.
  const CliResult r = cli(kCone + QStringList{"--pieces", "3", "--ordinates", scratch("m.csv")});
  ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
  QFile f(scratch("m.csv"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  SolvedCone cone;
  QString message;
  ConeData texts;
  texts.dia_a = "100";
  texts.dia_b = "60";
  texts.height = "30";
  texts.pieces = "3";
  // The expected table is built from the same texts, through the same solver and marking functions
  // the window uses.
  ASSERT_TRUE(solve_cone_texts(
      texts, [](QString ConeData::*) { return QString(); }, cone, message));
  const PieceOutline piece = piece_outline(cone.state);
  std::vector<ChordOffset> chords;
  std::string why;
  ASSERT_TRUE(chord_offsets(piece, kDefaultChordStep, chords, why));
  const NumberText number = [](double x) { return shown_number(x); };
  // The file starts with the UTF-8 byte-order mark. The separator follows the locale's decimal
  // point, so a comma decimal does not clash with the column separator.
  EXPECT_EQ(bytes, "\xEF\xBB\xBF" + marking_csv(marking_stations(piece, kDefaultMarkStep), chords,
                                                number, csv_separator(QLocale().decimalPoint()))
                                        .toUtf8());
  // A third of the cone: stations every 15 degrees from 0 to 120.
  EXPECT_TRUE(bytes.contains("\r\n8,120,")) << bytes.toStdString();
}

// The full-size template: a map page and one page per printed tile, on the paper asked for.
TEST_F(CliRunTest, TheTemplateIsAMapAndItsTilesOnThePaperAskedFor) {
  // pdfinfo reads the page size, the page count and the title. Without it the test has nothing to
  // check with.
  if (QStandardPaths::findExecutable("pdfinfo").isEmpty())
    GTEST_SKIP() << "poppler-utils (pdfinfo) is not installed";
  const QStringList cone{"--A", "1000", "--B", "500", "--height", "400", "--part", "T-1"};
  const struct {
    const char* paper;
    const char* size;      // as pdfinfo gives it
    // Each is the page size less 20 mm. For example, A4 is 210 x 297 mm, which gives 190 x 277;
    // Letter is 215.9 x 279.4 mm, which gives 195.9 x 259.4.
    double width, height;  // the printable area in mm: the page less 10 mm all round
  } papers[] = {{"A4", "595 x 842 pts (A4)", 190, 277},
                {"Letter", "612 x 792 pts (letter)", 195.9, 259.4},
                {"a3", "842 x 1191 pts (A3)", 277, 400}};
  // "a3" is written in lower case, so the case-insensitive paper name is covered too. It must
  // still give an A3 page.
  for (const auto& p : papers) {
    SCOPED_TRACE(p.paper);
    const QString pdf = scratch(QString("t-%1.pdf").arg(p.paper));
    const CliResult r = cli(cone + QStringList{"--template-pdf", pdf, "--paper", p.paper});
    ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished(30000);
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    // The PDF title is "Template-" followed by the part number given with --part.
    EXPECT_TRUE(out.contains("Title:           Template-T-1")) << out.toStdString();
    EXPECT_TRUE(out.contains(p.size)) << out.toStdString();
    // As many pages as the tiling of the piece on that paper needs, and the map.
    CalculationState st = cone_test_state("1000", "500", "400");
    TemplateLayout layout;
    std::string why;
    ASSERT_TRUE(
        lay_out_template(piece_outline(st), p.width, p.height, kTemplateOverlap, layout, why));
    // The page count is one page per printed tile plus the map page. The tiling is laid out again
    // here with the same overlap on the same printable area.
    EXPECT_TRUE(out.contains(QString("Pages:           %1\n").arg(layout.printed().size() + 1)))
        << out.toStdString();
  }
}

// The data file says half cone, height 10, part P-1. Each option overrides one of these: --full,
// --height 30, --part P-2.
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
  // The file still holds HeightF=10 exactly once, so the options were never written back into it.
  EXPECT_EQ(read_all(data).count("HeightF=10"), 1);  // the data file is only read
}

// A folder given to --data is a batch of its .cone files, and notes.txt is skipped. One refused
// cone makes the whole run exit kExitRefused, while the others are still written.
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
  // A name without {name} gets the data file's name and a dash in front: report.pdf becomes
  // a-report.pdf. The name runs up to the last ".cone", so c.v2.cone gives c.v2. Nothing is
  // written for the refused b.
  EXPECT_EQ(files("jobs"), (QStringList{"a-report.pdf", "a.cone", "a.dxf", "b-refused.cone",
                                        "c.v2-report.pdf", "c.v2.cone", "c.v2.dxf", "notes.txt"}));
  // One JSON line per cone, in file-name order a, b, c. Only b's line has "error" instead of
  // "pattern".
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

// The missing file makes the exit status kExitUsage. The readable a.cone is still written, into
// --out-dir as a-cut.dxf.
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

// With the name "..", both "../{name}.dxf" and "{name}" would put a file outside the data files'
// folder. Both are refused as usage errors.
TEST_F(CliRunTest, InBatchModeNoNameLeavesTheOutputFolder) {
  const QString a = cone_file("a.cone", "100", "60", "30");
  const QString dots = cone_file("...cone", "100", "60", "30");  // its name is ".."
  for (const QStringList& outputs :
       {QStringList{"--dxf", "../{name}.dxf"}, QStringList{"--dxf", "{name}"}}) {
    const CliResult r = cli(QStringList{"--data", a, "--data", dots} + outputs);
    EXPECT_EQ(r.status, kExitUsage) << outputs.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains("--dxf")) << r.err.toStdString();
  }
  // QDir::Hidden is needed to list "...cone", which starts with a dot. No other file may have been
  // written here.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{"...cone", "a.cone"}));
  // Nothing may have been written in the folder above the scratch folder either.
  EXPECT_TRUE(QFileInfo(dir.path() + "/../a.dxf").exists() == false);
}

// "{name}.cone" resolves to a.cone and b.cone, the data files themselves. The run is refused
// before a.cone's bytes change.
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
  // Each writer is tried on a file already holding 1000 bytes, more than the 100-byte limit
  // allows.
  for (const char* option : {"--dxf", "--igs", "--sheet-cdl", "--pdf"}) {
    SCOPED_TRACE(option);
    const QString file = scratch("old");
    const QByteArray old = QByteArray(1000, 'x');
    write_all(file, old);
    CliResult r;
    {
      // The limit lasts only for this block, so the file is read back and listed afterwards
      // without it.
      SmallFileLimit limit(100);  // also stops root, whom permissions do not
      r = cli(kCone + QStringList{"--sheet", "1000x2000", option, file});
    }
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_TRUE(r.err.startsWith("taperlay-cli: can't write " + file + ": "))
        << r.err.toStdString();
    // The 1000 bytes are unchanged, and the listing shows that no partly written file is left
    // beside them.
    EXPECT_EQ(read_all(file), old);
    EXPECT_EQ(files(), QStringList{"old"});
  }
  for (const char* option : {"--dxf", "--pdf"}) {
    // The folder in the path does not exist, so the write fails.
    const CliResult r = cli(kCone + QStringList{option, scratch("no/such/folder/x")});
    EXPECT_EQ(r.status, kExitUsage) << option;
    EXPECT_TRUE(r.err.contains("can't write")) << r.err.toStdString();
    ASSERT_TRUE(QDir(dir.path()).mkpath("folder"));
    // A path that names an existing folder is refused. The folder stays a folder, not replaced by
    // a file.
    const CliResult onto_folder = cli(kCone + QStringList{option, scratch("folder")});
    EXPECT_EQ(onto_folder.status, kExitUsage) << option;
    EXPECT_TRUE(QFileInfo(scratch("folder")).isDir());
  }
}

// --sheet-dxf without --sheet refuses the whole run. Even a.dxf, which needs no sheet, is not
// written.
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
  // In DXF, $INSUNITS code 4 is millimetres. In the IGES global section, "2HMM" is the two-letter
  // Hollerith string MM.
  EXPECT_TRUE(read_all(scratch("a.dxf")).contains("$INSUNITS\r\n 70\r\n4\r\n"));
  EXPECT_TRUE(read_all(scratch("a.igs")).contains(",2,2HMM,"));
}

// The unit and the density of the window's Taperlay.ini hold here too; --units wins.
TEST_F(CliRunTest, TheUnitAndDensityComeFromTheWindowsSettingsAndUnitsFromTheOption) {
  // A private settings folder keeps the user's real Taperlay.ini out of the test.
  QTemporaryDir settings;
  write_all(settings.filePath("Taperlay.ini"), "[Taperlay]\r\nUnits=inch\r\nDensity=2.7\r\n");
  ScopedEnv named("TAPERLAY_USER_FILES", settings.path().toUtf8());
  const QStringList plate = kCone + QStringList{"--thickness", "0.125", "--json"};
  CliResult r = cli(plate + QStringList{"--dxf", scratch("in.dxf"), "--igs", scratch("in.igs")});
  ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
  // $INSUNITS code 1 is inches, and the IGES file names INCH. The settings' Units=inch reached
  // both files.
  EXPECT_TRUE(read_all(scratch("in.dxf")).contains("$INSUNITS\r\n 70\r\n1\r\n"));
  EXPECT_TRUE(read_all(scratch("in.igs")).contains("4HINCH"));
  QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
  EXPECT_EQ(json["cone"].toObject()["density"].toDouble(), 2.7);
  // Cubic inches of aluminium, in kilograms.
  const QJsonObject cone = json["cone"].toObject();
  // The outer surface of a frustum is its mean circumference times the slant length,
  // π·(A+B)/2·length, taken on the neutral diameters.
  const double area = M_PI * (cone["neutral_A"].toDouble() + cone["neutral_B"].toDouble()) / 2 *
                      cone["length"].toDouble();
  // The surface times a thickness of 0.125 gives cubic inches. One cubic inch is 0.016387064 dm³,
  // and that times the density 2.7 gives the weight.
  EXPECT_NEAR(json["weight"].toDouble(), area * 0.125 * 0.016387064 * 2.7, 1e-9);
  const double inch_kg = json["weight"].toDouble();

  r = cli(plate + QStringList{"--units", "mm", "--dxf", scratch("mm.dxf")});
  ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
  EXPECT_TRUE(read_all(scratch("mm.dxf")).contains("$INSUNITS\r\n 70\r\n4\r\n"));
  json = QJsonDocument::fromJson(r.out.toUtf8()).object();
  // The same numbers read as mm instead of inches shrink every length by 25.4. The volume, and so
  // the weight, therefore shrinks by 25.4³.
  EXPECT_NEAR(json["weight"].toDouble() / inch_kg, 1 / (25.4 * 25.4 * 25.4), 1e-12);
  // The text and the report weigh in pounds, as the window does with inches.
  r = cli(kCone + QStringList{"--thickness", "0.125"});
  EXPECT_TRUE(r.out.contains(QRegularExpression("\nWeight: [.0-9]+ lb\n"))) << r.out.toStdString();
  // cm is not one of the units --units takes, so the run is a usage error.
  EXPECT_EQ(cli(kCone + QStringList{"--units", "cm"}).status, kExitUsage);
}

TEST_F(CliRunTest, WithoutJsonOrFilesTheResultTabsValuesArePrinted) {
  const CliResult r = cli(kCone + QStringList{"--sheet", "1000x2000", "--part", "A-17"});
  EXPECT_EQ(r.status, kExitOk);
  // The values as the Result tab words them. For the sheet line, 1000 x 2000 fits 120 pieces and
  // the turned 2000 x 1000 fits 121.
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
            (QStringList{"angle", "area", "height", "inner_chord", "large_radius", "pieces",
                         "small_radius", "width"}));
  const QJsonObject sheet = json["sheet"].toObject();
  EXPECT_EQ(sheet.keys(), (QStringList{"as_entered", "clearance_x", "clearance_y", "height",
                                       "nesting", "turned", "width"}));
  EXPECT_EQ(sheet["nesting"].toString(), "rows");
  EXPECT_EQ(sheet["as_entered"].toObject().keys(), (QStringList{"count", "family", "yield"}));
  EXPECT_EQ(sheet["as_entered"].toObject()["family"].toString(), "grid");
  const double area = json["pattern"].toObject()["area"].toDouble();
  // The yield is the area cut from the sheet over the sheet's area. For 1000 x 2000 that is 121
  // pieces · area / 2,000,000.
  EXPECT_DOUBLE_EQ(sheet["turned"].toObject()["yield"].toDouble(), 121 * area / 2e6);
  EXPECT_TRUE(r.out.startsWith("{\"part\": \"A-17\", \"cone\": {\"type\": \"full\", \"A\": 100, "))
      << r.out.toStdString();

  // No part number, no sheet: left out. A square sheet: no turned layout of its own.
  r = cli(kCone + QStringList{"--json"});
  EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object().keys(),
            (QStringList{"cone", "pattern"}));
  // For a 1000 x 1000 sheet, turning it gives the same sheet, so "turned" is left out.
  r = cli(kCone + QStringList{"--json", "--sheet", "1000x1000"});
  json = QJsonDocument::fromJson(r.out.toUtf8()).object();
  EXPECT_EQ(
      json["sheet"].toObject().keys(),
      (QStringList{"as_entered", "clearance_x", "clearance_y", "height", "nesting", "width"}));

  // A plate: its keys in the cone, and the weight of one cone.
  r = cli(kCone + QStringList{"--json", "--thickness", "2", "--gap", "1"});
  json = QJsonDocument::fromJson(r.out.toUtf8()).object();
  EXPECT_EQ(json.keys(), (QStringList{"cone", "pattern", "weight"}));
  EXPECT_EQ(json["cone"].toObject().keys(),
            (QStringList{"A", "B", "angle", "density", "given", "height", "length", "measured",
                         "neutral_A", "neutral_B", "neutral_factor", "overlap", "thickness", "type",
                         "weld_gap"}));
  EXPECT_EQ(json["cone"].toObject()["measured"].toString(), "mean");
}

// The area of the piece as cut, against a count of the points of a fine grid that lie on it.
TEST_F(CliRunTest, TheAreaIsThePieceAsCutOverlapIncluded) {
  // Each case's overlap widens the piece as cut. The counted area must include it, and the half
  // case checks a half piece.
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
    // The square from -R to R is cut into 1600 x 1600 cells of side R/800, each tested at its
    // centre.
    const double R = piece.outer_radius, step = R / 800;
    int64_t inside = 0;
    for (double x = -R; x <= R; x += step)
      for (double y = -R; y <= R; y += step) inside += piece.contains(x + step / 2, y + step / 2);
    const double counted = static_cast<double>(inside) * step * step;
    // The counted area is only as fine as the grid, so half a percent either way is allowed.
    EXPECT_NEAR(nesting::piece_area(cone.state), counted, 0.005 * counted);
  }
}

}  // namespace
