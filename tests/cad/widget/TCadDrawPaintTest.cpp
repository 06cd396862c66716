// Canvas rendering checked on the offscreen picture with pixel probes.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "tests/cad/widget/CadWidgetTestSupport.h"

namespace {

// Opaque ARGB values, compared directly with the picture's pixels.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// Each test starts with no elements on a black background, so counting kBlack counts the pixels
// nothing was painted on.
class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    widget_test_app();
    canvas = std::make_unique<TCadDraw>();
    canvas->resize(400, 300);
    canvas->show();
    QApplication::processEvents();
    canvas->SetBackgroundColor(kBlack);
  }

  // Fits a 100 x 100 square of model space into the view.
  void fit() {
    canvas->CadSettings().view_height[1] = 60;
    canvas->CadSettings().screen_center_x[1] = 50;
    canvas->CadSettings().screen_center_y[1] = 50;
    canvas->SetScale(-1);
    // The probes read Picture directly, so fitting ends with a Redraw.
    canvas->Redraw();
  }

  // The colour, linetype and layer go through the current settings, which the new element takes
  // and which stay set for later MakeLine calls; the returned index can be used with Elements().
  int line(double x1, double y1, double x2, double y2, TAlphaColor colour, int32_t linetype = 0,
           int32_t layer = 1) {
    canvas->CadSettings().CurrentColor = colour;
    canvas->CadSettings().current_linetype = linetype;
    canvas->CadSettings().current_layer = layer;
    return canvas->MakeLine(x1, y1, 0, x2, y2, 0);
  }

  // The colours along the horizontal model line y from x = 10 to 90, one per pixel.
  std::vector<QRgb> row(double y) {
    const auto a = canvas->ProjectPoint(10, y, 0), b = canvas->ProjectPoint(90, y, 0);
    std::vector<QRgb> out;
    // Two pixels are dropped at each end so the line's ends and the rounding of the projected x
    // stay out of the sample.
    for (int x = static_cast<int>(a->X) + 2; x < static_cast<int>(b->X) - 2; ++x)
      out.push_back(canvas->Picture().pixel(x, static_cast<int>(a->Y)));
    return out;
  }

  std::unique_ptr<TCadDraw> canvas;
};

TEST_F(PaintTest, ALineIsPaintedInItsColourOverTheBackground) {
  line(10, 50, 90, 50, 0xFFFF0000);
  fit();
  EXPECT_EQ(pixel_at(*canvas, 50, 50), 0xFFFF0000u);
  // Twenty units off the line, well outside its stroke.
  EXPECT_EQ(pixel_at(*canvas, 50, 70), kBlack);
  EXPECT_EQ(canvas->Picture().size(), QSize(400, 300));
}

TEST_F(PaintTest, HiddenLayersAndErasedElementsLeaveTheBackground) {
  line(10, 50, 90, 50, kWhite, 0, 3);
  const int erased = line(10, 20, 90, 20, kWhite);
  canvas->Elements()[erased].SetHighlight(code(HighlightState::Erasing));
  canvas->CadSettings().visible_layer[3] = false;
  fit();
  // Only the hidden layer's line and the erased line exist, so every one of the 400 x 300 pixels
  // stays black.
  EXPECT_EQ(count_pixels(canvas->Picture(), kBlack), 400 * 300);
  canvas->CadSettings().visible_layer[3] = true;
  canvas->Redraw();
  EXPECT_EQ(pixel_at(*canvas, 50, 50), kWhite);
}

TEST_F(PaintTest, DashPatternsLeaveGapsAndUnknownLinetypesKeepThePrevious) {
  line(10, 80, 90, 80, kWhite, 0);
  line(10, 60, 90, 60, kWhite, 2);
  line(10, 40, 90, 40, kWhite, 3);
  line(10, 20, 90, 20, kWhite, 5);  // drawn right after the dash-dot line
  fit();
  // The share of the row whose grey value is above 200.
  auto share_lit = [](const std::vector<QRgb>& px) {
    int lit = 0;
    for (QRgb c : px) lit += qGray(c) > 200;
    return static_cast<double>(lit) / static_cast<double>(px.size());
  };
  EXPECT_GT(share_lit(row(80)), 0.99);
  const double dotted = share_lit(row(60));
  // The solid line is almost fully lit; linetype 2 leaves about half the row dark and linetype 3 a
  // smaller part.
  EXPECT_GT(dotted, 0.35);
  EXPECT_LT(dotted, 0.65);
  const double dash_dot = share_lit(row(40));
  EXPECT_GT(dash_dot, 0.55);
  EXPECT_LT(dash_dot, 0.8);
  // Linetype 5 repeats the dash-dot line's pattern pixel for pixel, because it is drawn right
  // after it.
  EXPECT_EQ(row(20), row(40));
}

TEST_F(PaintTest, ArcsRunCounterClockwiseFromStartToEnd) {
  canvas->CadSettings().CurrentColor = kWhite;
  // Centre (50, 50), radius 40, from 0 to 90 degrees.
  canvas->MakeArc(1, 50, 50, 0, 40, 0, 90);
  fit();
  // d puts a probe at 45 degrees on the circle; the probes at 135 and -45 degrees lie on the same
  // circle outside the arc, so an arc drawn clockwise would light them.
  const double d = 40 / std::sqrt(2.0);
  for (bool stroked : {false, true}) {
    SCOPED_TRACE(stroked ? "stroked" : "native");
    // Native and stroked arcs must both run the same way.
    canvas->CadSettings().linearcs = stroked;
    canvas->Redraw();
    EXPECT_TRUE(lit_near(*canvas, 50 + d, 50 + d));
    EXPECT_TRUE(lit_near(*canvas, 90, 50.5));
    EXPECT_TRUE(lit_near(*canvas, 50, 90));
    EXPECT_FALSE(lit_near(*canvas, 50 - d, 50 + d));
    EXPECT_FALSE(lit_near(*canvas, 50 + d, 50 - d));
  }
}

TEST_F(PaintTest, PaintModesSelectWhatARedrawPaints) {
  line(10, 50, 90, 50, kWhite);
  const int member = line(10, 20, 90, 20, kWhite);
  canvas->Elements()[member].SetHighlight(code(HighlightState::Group));
  fit();
  // Mode 2 paints only the group member, in red, and lasts one Redraw: the next Redraw paints the
  // plain line again.
  canvas->CadSettings().redraw_mode = 2;
  canvas->Redraw();
  EXPECT_EQ(pixel_at(*canvas, 50, 50), kBlack);
  EXPECT_EQ(pixel_at(*canvas, 50, 20), 0xFFFF0000u);  // group members paint red
  canvas->Redraw();
  EXPECT_EQ(pixel_at(*canvas, 50, 50), kWhite);
  canvas->DrawLayer(95);
  canvas->CadSettings().visible_layer[1] = false;
  canvas->Redraw();
  // DrawLayer paints layer 1 even though it was just hidden, so the line shows again.
  canvas->DrawLayer(1);
  EXPECT_EQ(pixel_at(*canvas, 50, 50), kWhite);
}

TEST_F(PaintTest, NonFiniteCoordinatesAreNeverPainted) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  line(10, 50, 90, 50, kWhite);
  fit();
  // Elements are added straight to the list and filled field by field, so nothing checks their
  // coordinates on the way in; both are red so that any pixel they paint shows up in the count.
  TElement& bad = canvas->Elements().Add();
  bad.SetEtype(code(ElementType::Line));
  bad.SetLayer(1);
  bad.SetLineColor(0xFFFF0000);
  bad.SetCoord(1, nan);
  bad.SetCoord(4, inf);
  TElement& far = canvas->Elements().Add();
  far.SetEtype(code(ElementType::Arc));
  far.SetLayer(1);
  far.SetLineColor(0xFFFF0000);
  far.SetCoord(4, 1e300);
  far.SetCoord(6, 90);
  far.SetView(1);
  canvas->Redraw();
  // The finite line beside them still paints.
  EXPECT_EQ(pixel_at(*canvas, 50, 50), kWhite);
  EXPECT_EQ(count_pixels(canvas->Picture(), 0xFFFF0000), 0);
}

TEST_F(PaintTest, RectanglesSetTheFillThatTextsAndDiscsUse) {
  canvas->SetBackgroundColor(kBlack);
  // Filled in blue; after fitting, the centre is blue and the picture's fill colour has become
  // that blue.
  canvas->MakeRectangle(50, 50, 20, 20, 0xFF0000FF, 0xFF0000FF);
  fit();
  EXPECT_EQ(pixel_at(*canvas, 50, 50), 0xFF0000FFu);
  EXPECT_EQ(canvas->PictureFillColor(), 0xFF0000FFu);
  // A filled circle drawn between BeginDraw and EndDraw takes the fill the rectangle left.
  canvas->BeginDraw();
  canvas->DrawCircle(20, 20, 0, 5, true);
  canvas->EndDraw();
  EXPECT_EQ(pixel_at(*canvas, 20, 20), 0xFF0000FFu);
}

TEST_F(PaintTest, AxisAppearsOnlyWithElements) {
  canvas->SetShowAxis(true);
  // With no elements the red axis is not drawn.
  EXPECT_EQ(count_pixels(canvas->Picture(), 0xFFFF0000), 0);
  line(10, 50, 20, 50, kWhite);
  fit();
  // Model point (0, 30) lies on the y axis, inside the fitted view.
  EXPECT_EQ(pixel_at(*canvas, 0, 30), 0xFFFF0000u);
}

}  // namespace

namespace {

TEST(CanvasBackground, TheWidgetIsOpaqueOnlyWhileItsBackgroundIs) {
  widget_test_app();
  TCadDraw canvas;
  canvas.resize(200, 100);
  canvas.show();
  QApplication::processEvents();
  canvas.Redraw();
  // Never given a background: the picture is transparent, so what lies beneath must show
  // through and be repainted by Qt, or old strokes would stay on screen after a pan.
  EXPECT_FALSE(canvas.testAttribute(Qt::WA_OpaquePaintEvent));
  canvas.SetBackgroundColor(0xFF000000);
  // Once the background is opaque the widget paints every pixel itself, so Qt need not paint
  // beneath it.
  EXPECT_TRUE(canvas.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST(CanvasLayers, PaintingALayerBeyondEveryLayerModePaintsNothing) {
  widget_test_app();
  TCadDraw canvas;
  canvas.resize(200, 100);
  canvas.SetBackgroundColor(0xFF000000);
  canvas.MakeLine(0, 0, 0, 10, 10, 0);
  canvas.SetExtents();
  canvas.ZoomAll();
  canvas.ClearPicture();
  // Both extremes of int32_t lie beyond every layer mode; after ClearPicture the picture must
  // still be all background.
  for (int32_t layer : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()})
    canvas.DrawLayer(layer);
  EXPECT_EQ(count_pixels(canvas.Picture(), 0xFF000000),
            canvas.Picture().width() * canvas.Picture().height());
}

}  // namespace
