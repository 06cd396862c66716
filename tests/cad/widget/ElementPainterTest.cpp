// Painting a canvas model's elements onto a page device with no widget anywhere: a PDF
// writer and an image.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "cad/model/HeadlessCanvas.h"
#include "cad/widget/ElementPainter.h"
#include "tests/cad/widget/CadWidgetTestSupport.h"

namespace {

// A line along the bottom and a half circle above it, fitted to an 800 x 600 view.
void make_drawing(HeadlessCanvas& canvas) {
  canvas.CadSettings().CurrentColor = TAlphaColors::White;
  canvas.MakeLine(-50, 0, 0, 50, 0, 0);
  canvas.MakeArc(1, 0, 0, 0, 50, 0, 180);
  canvas.SetExtents();
  canvas.ZoomAll();
}

TEST(ElementPainter, PaintsAModelOntoAnImageWithoutAWidget) {
  widget_test_app();
  HeadlessCanvas canvas(800, 600);
  make_drawing(canvas);
  QImage page(800, 600, QImage::Format_ARGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    ElementPainter(canvas, painter, PageStyle{false, 2}).paint(canvas.Elements());
  }
  EXPECT_TRUE(QApplication::allWidgets().isEmpty());
  // White strokes print black: the line's middle, the arc's top, and nothing far off.
  auto dark_near = [&](double x, double y) {
    const auto p = canvas.ProjectPoint(x, y, 0);
    if (!p) return false;
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (qGray(page.pixel(static_cast<int>(p->X) + dx, static_cast<int>(p->Y) + dy)) < 64)
          return true;
    return false;
  };
  EXPECT_TRUE(dark_near(0, 0));
  EXPECT_TRUE(dark_near(0, 50));
  EXPECT_TRUE(dark_near(-50 * 0.7071, 50 * 0.7071));
  EXPECT_FALSE(dark_near(0, 25));
}

TEST(ElementPainter, PaintsAModelIntoAPdfWithoutAWidget) {
  widget_test_app();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath("drawing.pdf");
  HeadlessCanvas canvas(800, 600);
  make_drawing(canvas);
  {
    QPdfWriter writer(pdf);
    QPainter painter(&writer);
    ElementPainter(canvas, painter, PageStyle{true, 3}).paint(canvas.Elements());
  }
  EXPECT_TRUE(QApplication::allWidgets().isEmpty());
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_GT(bytes.size(), 500);
}

}  // namespace
