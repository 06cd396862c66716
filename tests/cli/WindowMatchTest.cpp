// The command line against the real window: the same numbers, the same entities in every CAD
// file, the same text in the printed report.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/MainForm.h"
#include "cad/widget/CadPrinter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DialogDriver.h"
#include "tests/cli/CliTestSupport.h"

namespace {

using namespace cli_test;

// One cone for the window and the command line. The window always takes the texts through
// set_cone_data.
struct MatchCase {
  const char* name;
  ConeData texts;
  bool from_data_file;  // the command line reads the texts from a data file, else options
};

ConeData issue_cone() {
  ConeData d;
  d.part_number = "A-17";
  d.dia_a = "100";
  d.dia_b = "60";
  d.height = "30";
  d.sheet_width = "1000";
  d.sheet_height = "2000";
  return d;
}

// A half cone from an angle, with expressions, an overlap and clearances.
ConeData half_cone_with_overlap() {
  ConeData d;
  d.part_number = "H-2 \"hopper\"";
  d.half_cone = true;
  d.dia_a = "254/2+3.5";
  d.dia_b = "SQRT(2)*50";
  d.angle = "60";
  d.overlap = "12";
  d.sheet_width = "2500";
  d.sheet_height = "1250";
  d.x_clearance = "5";
  d.y_clearance = "4.5";
  return d;
}

// A plate measured outside, in three pieces with a weld gap and an overlap, nested best.
ConeData plate_in_pieces() {
  ConeData d;
  d.part_number = "P-3";
  d.dia_a = "1000";
  d.dia_b = "500";
  d.height = "400";
  d.overlap = "10";
  d.sheet_width = "3000";
  d.sheet_height = "1500";
  d.x_clearance = "5";
  d.y_clearance = "5";
  d.thickness = "5*2";
  d.measured_at = "Outside";
  d.weld_gap = "3";
  d.pieces = "3";
  d.density = "7.9";
  d.nesting = "Best";
  return d;
}

// Only IssueCone goes through option_args. The two cones with plate, pieces or nesting texts are
// read from a data file, since option_args passes none of those.
const MatchCase kCases[] = {{"IssueCone", issue_cone(), false},
                            {"HalfConeWithOverlap", half_cone_with_overlap(), true},
                            {"PlateInPieces", plate_in_pieces(), true}};

// --angle, --length and --overlap are always passed, with whatever text the case holds, even an
// empty one.
QStringList option_args(const ConeData& d) {
  QStringList a{"--part", d.part_number, "--A",   d.dia_a,    "--B",    d.dia_b,     "--height",
                d.height, "--angle",     d.angle, "--length", d.length, "--overlap", d.overlap};
  if (!d.sheet_width.isEmpty()) a << "--sheet" << d.sheet_width + "x" + d.sheet_height;
  if (!d.x_clearance.isEmpty()) a << "--clearance" << d.x_clearance + "," + d.y_clearance;
  if (d.half_cone) a << "--half";
  return a;
}

// Only stdout is returned. A program that fails to start or overruns 60 s gives whatever it
// printed, possibly nothing.
QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

class WindowMatchTest : public ::testing::TestWithParam<MatchCase> {
 protected:
  // The window must be shown, solved and done nesting before any test compares with it. Any
  // message box during Calculate fails the set-up.
  void SetUp() override {
    test_app();
    ASSERT_TRUE(dir.isValid());
    form = std::make_unique<TMainForm>();
    form->show();
    form->set_cone_data(GetParam().texts);
    MessageCatcher messages;
    form->CalcButton->click();
    form->wait_for_nesting();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    ASSERT_TRUE(form->has_pattern);
  }

  // The command line for the same cone, with `more` arguments.
  CliResult cli_for_cone(const QStringList& more) {
    QStringList args;
    if (GetParam().from_data_file) {
      const QString data = dir.filePath("cone.cone");
      EXPECT_TRUE(write_cone_file(data, GetParam().texts));
      args << "--data" << data;
    } else {
      args = option_args(GetParam().texts);
    }
    return cli(args + more);
  }

  // Save Cad of the window on tab 1 (result) or 2 (sheet).
  void window_save(int tab, const QString& file) {
    form->TabControl1->setCurrentIndex(tab);
    DialogDriver d(file);
    (tab == 1 ? form->SaveCADResult : form->SaveCADSheet)->click();
    EXPECT_TRUE(d.seen.messages.isEmpty()) << d.seen.messages.join('|').toStdString();
  }

  QTemporaryDir dir;
  std::unique_ptr<TMainForm> form;
};

// The JSON keeps full precision: the doubles in it must equal the window's state exactly, not just
// as displayed.
TEST_P(WindowMatchTest, JsonHoldsTheNumbersTheWindowWorkedOut) {
  const CliResult r = cli_for_cone({"--json"});
  ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
  const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
  const CalculationState& s = form->state;
  const QJsonObject cone = json["cone"].toObject(), pattern = json["pattern"].toObject(),
                    sheet = json["sheet"].toObject();
  // Full precision: the very doubles of the window's state.
  EXPECT_EQ(cone["A"].toDouble(), s.dia_a);
  EXPECT_EQ(cone["B"].toDouble(), s.dia_b);
  EXPECT_EQ(cone["height"].toDouble(), s.cone_height);
  EXPECT_EQ(cone["angle"].toDouble(), s.cone_angle);
  EXPECT_EQ(cone["length"].toDouble(), s.side_length);
  EXPECT_EQ(cone["overlap"].toDouble(), s.overlap);
  EXPECT_EQ(pattern["large_radius"].toDouble(), s.large_radius);
  EXPECT_EQ(pattern["small_radius"].toDouble(), s.small_radius);
  EXPECT_EQ(pattern["angle"].toDouble(), s.flat_angle);
  EXPECT_EQ(pattern["inner_chord"].toDouble(), s.inner_chord);
  // As the Result tab shows them.
  EXPECT_EQ(form->format_number(pattern["width"].toDouble()), form->WidthX->text());
  EXPECT_EQ(form->format_number(pattern["height"].toDouble()), form->HeightY->text());
  EXPECT_EQ(form->format_number(pattern["large_radius"].toDouble()), form->LargeRadius->text());
  EXPECT_EQ(sheet["as_entered"].toObject()["count"].toInteger(), s.count_upright);
  EXPECT_EQ(sheet["turned"].toObject()["count"].toInteger(), s.count_turned);
  EXPECT_EQ(sheet["clearance_x"].toDouble(), s.x_clearance);
  EXPECT_EQ(sheet["clearance_y"].toDouble(), s.y_clearance);
  EXPECT_EQ(sheet["nesting"].toString(), form->best_nesting() ? "best" : "rows");
  EXPECT_EQ(pattern["pieces"].toInt(), s.pieces);
  // Only a cone with a plate has neutral diameters and a weight, in both the window and the JSON.
  if (s.plate.thickness > 0) {
    EXPECT_EQ(cone["neutral_A"].toDouble(), s.neutral_a);
    EXPECT_EQ(cone["neutral_B"].toDouble(), s.neutral_b);
    EXPECT_EQ(cone["thickness"].toDouble(), s.plate.thickness);
    EXPECT_EQ(json["weight"].toDouble(), s.weight_kg);
    EXPECT_EQ(form->WeightLabel->text(),
              "Weight: " + form->format_number(json["weight"].toDouble()) + " kg");
  }
}

// All three formats, result and sheet each, are written in one command-line run. They are then
// compared element by element with what Save CAD writes.
TEST_P(WindowMatchTest, CadFilesHoldTheEntitiesSaveCadWrites) {
  struct Format {
    const char *option, *sheet_option, *ext;
    CadFileType type;
  };
  const Format formats[] = {{"--dxf", "--sheet-dxf", "dxf", CadFileType::Dxf},
                            {"--igs", "--sheet-igs", "igs", CadFileType::Iges},
                            {"--cdl", "--sheet-cdl", "cdl", CadFileType::Cdl}};
  QStringList outputs;
  for (const Format& f : formats)
    outputs << f.option << dir.filePath(QString("cli-result.") + f.ext) << f.sheet_option
            << dir.filePath(QString("cli-sheet.") + f.ext);
  const CliResult r = cli_for_cone(outputs);
  ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
  for (const Format& f : formats) {
    SCOPED_TRACE(f.ext);
    for (const char* which : {"result", "sheet"}) {
      const QString window_file = dir.filePath(QString("window-%1.%2").arg(which, f.ext));
      // Tab 1 is the Result tab and tab 2 is the Sheet tab. The button clicked is the one matching
      // the tab.
      window_save(QString(which) == "result" ? 1 : 2, window_file);
      const auto window = elements_of(window_file, f.type);
      const auto ours = elements_of(dir.filePath(QString("cli-%1.%2").arg(which, f.ext)), f.type);
      // More than three elements, so two empty or failed reads cannot match each other.
      EXPECT_GT(window.size(), 3u) << which;
      EXPECT_TRUE(ours == window) << which << ": " << ours.size() << " against " << window.size();
    }
  }
}

TEST_P(WindowMatchTest, PdfHoldsTheTextPrintPrints) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty())
    GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
  const QString window_pdf = dir.filePath("window.pdf"), cli_pdf = dir.filePath("cli.pdf");
  // The window prints to a PDF file through the printer TCadPrinter is given, instead of a real
  // printer.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(window_pdf);
  TCadPrinter::Instance().SetPrinter(std::move(printer));
  QTimer accept;
  accept.setInterval(5);
  // MenuPrintClick opens a modal print dialog and waits. The timer, checking every 5 ms, accepts
  // it once it is the active modal widget, so printing goes ahead.
  QObject::connect(&accept, &QTimer::timeout, [] {
    if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) d->accept();
  });
  accept.start();
  form->MenuPrintClick();
  accept.stop();

  const CliResult r = cli_for_cone({"--pdf", cli_pdf});
  ASSERT_EQ(r.status, kExitOk) << r.err.toStdString();
  const QString window_text = run("pdftotext", {"-layout", window_pdf, "-"});
  const QString cli_text = run("pdftotext", {"-layout", cli_pdf, "-"});
  ASSERT_TRUE(window_text.contains("Large Radius: " + form->LargeRadius->text()));
  ASSERT_TRUE(window_text.contains("Tape from seam"));  // the marking table's pages too
  // -layout keeps the text's placement, so equal output means the same text in the same places on
  // the same pages.
  EXPECT_EQ(cli_text, window_text);
  const QString title = "Cone-" + form->PartNumber->text();
  // The PDF title is "Cone-" followed by the part number in the window's field.
  EXPECT_TRUE(run("pdfinfo", {cli_pdf}).contains(title));
}

INSTANTIATE_TEST_SUITE_P(Cones, WindowMatchTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
