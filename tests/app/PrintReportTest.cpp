// The printed report: printed to a PDF file and read back with poppler's tools.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "app/MainForm.h"
#include "cad/widget/CadPrinter.h"
#include "cad/widget/TCadDraw.h"
#include "tests/app/AppTestSupport.h"

namespace {

// Starts the tool and returns what it wrote to standard output, decoded as UTF-8. It waits at most
// 60 seconds. A tool that cannot start or runs too long gives only the output that arrived, which
// may be empty, so the content checks fail instead of the test hanging.
QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The parts of a canvas view that printing has to leave unchanged: scales, view height, screen
// centre and plot origin. The defaulted == compares them member by member.
struct ViewState {
  double xscale, yscale, view_height, cx, cy;
  float xo, yo;
  bool operator==(const ViewState&) const = default;
};

// Reads index 1 of each settings array. The order inside the braces must follow the member order
// of ViewState, because the braces initialise the members by position.
ViewState view_of(TCadDraw* c) {
  const TSettings& s = c->CadSettings();
  return {s.xscale[1],          s.yscale[1],        s.view_height[1],  s.screen_center_x[1],
          s.screen_center_y[1], s.x_plot_origin[1], s.y_plot_origin[1]};
}

class PrintReportTest : public ::testing::Test {
 protected:
  // Each test gets a fresh application, a PDF printer writing into its own temporary folder, and a
  // window with part A-17, diameters 100 and 60 and height 30 typed in. The sheet size is left to
  // each test's calculate call.
  void SetUp() override {
    test_app();
    // When the tools are missing the test is skipped, not failed.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
        QStandardPaths::findExecutable("pdftoppm").isEmpty())
      GTEST_SKIP() << "poppler-utils (pdftotext, pdftoppm, pdfinfo) is not installed";
    ASSERT_TRUE(dir.isValid());
    pdf = dir.filePath("report.pdf");
    // The printer is given to the TCadPrinter instance before the window is built, so the window's
    // Print writes into pdf.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    TCadPrinter::Instance().SetPrinter(std::move(printer));
    form = std::make_unique<TMainForm>();
    form->show();
    form->PartNumber->setText("A-17");
    form->DiameterA->setText("100");
    form->DiameterB->setText("60");
    form->HeightF->setText("30");
  }

  // Runs Print, answering the print dialog with OK (or Cancel).
  void print(bool accept = true) {
    // MenuPrintClick blocks inside the modal dialog's event loop. A 5 ms timer ticking in that
    // loop finds the active QPrintDialog and accepts or rejects it. The timer dies when print
    // returns.
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()))
        accept ? d->accept() : d->reject();
    });
    timer.start();
    // Nothing may be recorded while printing. The recorded texts, joined with " | ", become the
    // failure message.
    MessageCatcher messages;
    form->MenuPrintClick();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
  }

  // Messages raised by Calculate are caught but not checked, so an empty sheet size does not stop
  // the test.
  void calculate(const char* sw, const char* sh) {
    form->SheetWidth->setText(sw);
    form->SheetHeight->setText(sh);
    MessageCatcher messages;
    form->CalcButton->click();
  }

  QTemporaryDir dir;
  QString pdf;
  std::unique_ptr<TMainForm> form;
};

TEST_F(PrintReportTest, PrintsTheGridBothDrawingsAndTheSheetLine) {
  calculate("1000", "2000");
  // Both views are captured before printing, and afterwards each canvas must match its captured
  // view exactly.
  const ViewState result_view = view_of(form->CadDraw1), sheet_view = view_of(form->CadDraw2);
  print();
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression("Title:\\s+Cone-A-17")));
  // simplified turns the spacing from -layout into single spaces, so each "label: value" pair
  // matches as one string however wide the columns were.
  const QString text = run("pdftotext", {"-layout", pdf, "-"}).simplified();
  // For A 100, B 60, H 30 the radii differ by 20. Angle is atan(30/20) = 56.3099° and Length is
  // sqrt(20² + 30²) = 36.0555. Large Radius is 36.0555 × 50 / 20 = 90.1388, Small Radius is
  // 90.1388 − 36.0555 = 54.0833, and Angle A is 360 × 50 / 90.1388 = 199.6921.
  for (const QString& cell :
       {QString("Cone Dimensions:"), QString("Diameter A: 100"), QString("Diameter B: 60"),
        QString("Height: 30"), QString("Angle: 56.3099"), QString("Length: 36.0555"),
        QString("Full Cone"), QString("Flat Pattern:"), QString("Part Number: A-17"),
        QString("Large Radius: 90.1388"), QString("Small Radius: 54.0833"),
        QString("Angle A: 199.6921"), QString("Width X: 180.2776"), QString("Height Y: 105.5526"),
        QString("Inner Cord: 106.5733")})
    EXPECT_TRUE(text.contains(cell)) << cell.toStdString();
  // Only the label is checked, because the date itself changes from run to run.
  EXPECT_TRUE(text.contains("Date: "));
  // The piece counts are read from the form's state, so this checks how they are printed, not how
  // many fit.
  const QString sheet = QString("Sheet:1000 X 2000 = %1 pcs. 2000 X 1000 = %2 pcs.")
                            .arg(form->state.count_upright)
                            .arg(form->state.count_turned);
  EXPECT_TRUE(text.contains(sheet)) << text.toStdString();
  EXPECT_EQ(view_of(form->CadDraw1), result_view);
  EXPECT_EQ(view_of(form->CadDraw2), sheet_view);

  // The drawings' strokes lie on the page below the text grid.
  const QString png = dir.filePath("page");
  // Renders the page at 40 dpi. -singlefile writes page.png without a page-number suffix.
  run("pdftoppm", {"-r", "40", "-png", "-singlefile", pdf, png});
  QImage page(png + ".png");
  ASSERT_FALSE(page.isNull());
  // Counts pixels darker than grey 128 from 8/50 of the page height downwards. More than 200 of
  // them show that the drawings were printed below the text.
  const int grid_bottom = page.height() * 8 / 50;  // rows 1-8 take well under a sixth
  int dark_below = 0;
  for (int y = grid_bottom; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) dark_below += qGray(page.pixel(x, y)) < 128;
  EXPECT_GT(dark_below, 200);
}

TEST_F(PrintReportTest, WithoutASheetSizeTheReportEndsAfterTheResultDrawing) {
  calculate("", "");
  print();
  // Without -layout the text still holds the last result line, and no "Sheet:" row may follow it.
  const QString text = run("pdftotext", {pdf, "-"});
  EXPECT_TRUE(text.contains("Inner Cord: 106.5733"));
  EXPECT_FALSE(text.contains("Sheet:"));
}

// On a square sheet the turned orientation is the same rectangle, so it is printed with 0 pieces.
TEST_F(PrintReportTest, ASquareSheetStillNamesBothOrientations) {
  calculate("1000", "1000");
  print();
  const QString text = run("pdftotext", {"-layout", pdf, "-"}).simplified();
  EXPECT_TRUE(text.contains(
      QString("Sheet:1000 X 1000 = %1 pcs. 1000 X 1000 = 0 pcs.").arg(form->state.count_upright)))
      << text.toStdString();
}

TEST_F(PrintReportTest, TheMarkingTableFollowsOnTheNextPages) {
  calculate("1000", "2000");
  form->ChordStep->setValue(10);  // 17 rows of chord offsets
  print();
  // \b stops a match on 20 or more pages; the report must be exactly two pages.
  EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\\b")));
  // -l 1 limits the text to page 1, which must not reach the marking table.
  const QString first = run("pdftotext", {"-l", "1", "-layout", pdf, "-"});
  EXPECT_FALSE(first.contains("Tape from seam"));
  const QString second = run("pdftotext", {"-f", "2", "-layout", pdf, "-"}).simplified();
  for (const QString& cell :
       {QString("Marking - Part Number: A-17"), QString("Station every 15.0 °"),
        QString("Tape from seam"), QString("To inner side")})
    EXPECT_TRUE(second.contains(cell)) << cell.toStdString();
  // Every row of both tables, as the tab shows it.
  for (QTableWidget* table : {form->MarkingTable, form->ChordTable}) {
    // More than 10 rows keeps the row check below from passing on a nearly empty table.
    ASSERT_GT(table->rowCount(), 10);
    for (int r = 0; r < table->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < table->columnCount(); ++c) cells << table->item(r, c)->text();
      // A row's cells joined by single spaces must appear on page 2, the spacing that simplified
      // leaves between printed columns.
      EXPECT_TRUE(second.contains(cells.join(' '))) << cells.join(' ').toStdString();
    }
  }
}

TEST_F(PrintReportTest, ACancelledDialogPrintsNothing) {
  calculate("1000", "2000");
  print(false);
  // A rejected dialog must not create the PDF at all.
  EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
