// Printing a canvas to a PDF printer: documents, scaling, result and the restored view.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "cad/widget/CadPrinter.h"
#include "tests/cad/widget/CadWidgetTestSupport.h"

namespace {

class PrintTest : public ::testing::Test {
 protected:
  // The singleton is given a high-resolution PDF printer writing into the temporary directory
  // before the canvas is built, so each test's output lands in its own file.
  void SetUp() override {
    widget_test_app();
    ASSERT_TRUE(dir.isValid());
    pdf = dir.filePath("out.pdf");
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    TCadPrinter::Instance().SetPrinter(std::move(printer));
    canvas = std::make_unique<TCadDraw>();
    canvas->resize(400, 300);
    canvas->show();
    QApplication::processEvents();
    canvas->SetBackgroundColor(0xFF000000);
    canvas->MakeLine(0, 0, 0, 100, 50, 0);
    canvas->MakeArc(1, 50, 25, 0, 20, 0, 180);
    canvas->SetExtents();
    canvas->ZoomAll();
  }

  // The directory, and the PDF in it, last as long as the fixture.
  QTemporaryDir dir;
  QString pdf;
  std::unique_ptr<TCadDraw> canvas;
};

TEST_F(PrintTest, OwnDocumentIsBegunAndEnded) {
  // With no arguments PrintCad opens and closes its own document.
  canvas->PrintCad();
  EXPECT_FALSE(TCadPrinter::Instance().Printing());
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5).startsWith("%PDF"));
  EXPECT_FALSE(canvas->CadSettings().print_on);
}

TEST_F(PrintTest, IntoTheCallersDocumentAtAScaleWithTheViewPutBack) {
  TSettings& s = canvas->CadSettings();
  const double xs = s.xscale[1], ys = s.yscale[1];
  const float xo = s.x_plot_origin[1], yo = s.y_plot_origin[1];
  TCadPrinter& printer = TCadPrinter::Instance();
  ASSERT_TRUE(printer.BeginDoc());
  // The canvas is printed at 0.7 of the page width, so one canvas pixel becomes f page units and
  // the 300 pixel height ends at 200 + 300 f, for example 200 + 300 * 7 = 2300 on a page 4000
  // wide.
  const double f = printer.PageWidth() / 400.0 * 0.7;
  const int32_t y_end = canvas->PrintCad(TPointF{100, 200}, 0.7f);
  EXPECT_TRUE(printer.Printing());  // the caller's document stays open
  printer.EndDoc();
  EXPECT_EQ(y_end, static_cast<int32_t>(std::trunc(200 + 300 * f)));
  // Printing sets its own scale and plot origin for the page; every one must be back exactly as it
  // was.
  EXPECT_EQ(s.xscale[1], xs);
  EXPECT_EQ(s.yscale[1], ys);
  EXPECT_EQ(s.x_plot_origin[1], xo);
  EXPECT_EQ(s.y_plot_origin[1], yo);
  EXPECT_FALSE(s.print_on);
}

TEST_F(PrintTest, ACanvasWithoutWidthPrintsNothingAndGoesOn) {
  TCadPrinter& printer = TCadPrinter::Instance();
  ASSERT_TRUE(printer.BeginDoc());
  // A width of 0 prints nothing and returns the starting y, 250.
  EXPECT_EQ(canvas->PrintElements(canvas->Elements(), TPointF{10, 250}, 0, 0.7f), 250);
  printer.EndDoc();
}

TEST_F(PrintTest, BitmapIsScaledToTheShorterPageSide) {
  TCadPrinter& printer = TCadPrinter::Instance();
  ASSERT_TRUE(printer.BeginDoc());
  const int side = std::min(printer.PageWidth(), printer.PageHeight());
  const int32_t y_end = canvas->PrintBMP(TPointF{0, 100}, 0);
  printer.EndDoc();
  // The 400 x 300 bitmap takes the shorter page side as its width, so it ends three quarters of
  // that side below y = 100; for a side of 4000 that is 3100.
  EXPECT_EQ(y_end, static_cast<int32_t>(std::trunc(side * 300.0 / 400.0) + 100));
}

TEST_F(PrintTest, DashedLinetypesPrintDashed) {
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
    GTEST_SKIP() << "poppler-utils (pdftoppm) is not installed";
  canvas->Elements().Clear();
  TSettings& s = canvas->CadSettings();
  // Linetype 1 for the solid line at y = 40 and 22 for the dashed one at y = 10; the wide print
  // stroke gives each line enough inked rows to find.
  s.current_linetype = 1;
  canvas->MakeLine(0, 40, 0, 100, 40, 0);
  s.current_linetype = 22;  // dashed, as the application draws it
  canvas->MakeLine(0, 10, 0, 100, 10, 0);
  canvas->SetExtents();
  canvas->ZoomAll();
  s.print_stroke_width = 10;
  canvas->PrintCad();
  QProcess render;
  // pdftoppm renders the page at 300 dpi into page.png, the name that -singlefile gives.
  render.start("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, dir.filePath("page")});
  ASSERT_TRUE(render.waitForFinished(60000));
  const QImage page(dir.filePath("page.png"));
  ASSERT_FALSE(page.isNull());
  // The longest dark run and the number of runs of each row with ink: the solid line is one
  // long run, the dashed one many short ones.
  int solid_rows = 0, dashed_rows = 0;
  for (int y = 0; y < page.height(); ++y) {
    int runs = 0, longest = 0, run = 0;
    for (int x = 0; x < page.width(); ++x) {
      if (qGray(page.pixel(x, y)) < 128) {
        // A run is counted when its first dark pixel is met, that is while the run length is still
        // 0.
        runs += run == 0;
        longest = std::max(longest, ++run);
      } else {
        run = 0;
      }
    }
    // A solid row has a run longer than a third of the page; a dashed row has more than ten runs,
    // none of 20 pixels or more.
    solid_rows += longest > page.width() / 3;
    dashed_rows += runs > 10 && longest < 20;
  }
  EXPECT_GT(solid_rows, 0);
  EXPECT_GT(dashed_rows, 0);
}

}  // namespace
