// Zoom operations, zoom box, pan, wheel, mouse rotation and resize of the canvas model.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/cad/model/CadModelTestSupport.h"

using cadmodel_test::Pixel;
using cadmodel_test::TFakeCanvas;

namespace {

// Non-finite values for the pan and zoom-factor tests, in double and single precision.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
constexpr float kInff = std::numeric_limits<float>::infinity();

// Holds the arguments of one OnZoom call: the new view size and the centre.
struct TZoomEventRecord {
  double Size, CenterX, CenterY;
};

// A 400 x 300 canvas that records its zoom events.
struct ZoomMouseTest : ::testing::Test {
  // canvas is declared before s, so the reference binds to an already constructed settings object.
  // The reference stays valid only while the canvas keeps that object.
  TFakeCanvas canvas{400, 300};
  TSettings& s = canvas.S();
  std::vector<TZoomEventRecord> zooms;
  std::vector<TDView> viewChanges;

  // Every zoom event and view change is recorded in order, so each test can count them.
  void SetUp() override {
    canvas.OnZoom = [this](TCadDrawModel&, double size, double cx, double cy) {
      zooms.push_back({size, cx, cy});
    };
    canvas.OnChangeView = [this](TCadDrawModel&, TDView v) { viewChanges.push_back(v); };
  }
  // The extents 0..100 by 0..50 fitted into the picture.
  void FitRectangle() {
    canvas.MakeLine(0, 0, 0, 100, 50, 0);
    canvas.SetExtents();
    canvas.ZoomAll();
  }
};

// Fitting puts the larger extent, 100, across 90% of the 300-pixel height, which is 270 pixels.
// That is 2.7 pixels per unit, so the half-height is 150 / 2.7, about 55.56. kFirstPassHeight
// divides the default height 10 by the same 2.7, about 3.70. ZoomAll leaves it as the last height.
constexpr double kFittedHeight = 100.0 / 270 * 150;
constexpr double kFirstPassHeight = 10.0 / (270.0 / 100);

// ZoomAll reports the new height and the extents' middle (50, 25) in one zoom event and repaints
// once.
TEST_F(ZoomMouseTest, ZoomAllFitsTheLargerExtentIntoNinetyPerCent) {
  FitRectangle();
  EXPECT_NEAR(s.view_height[1], kFittedHeight, 1E-9);
  EXPECT_EQ(s.screen_center_x[1], 50);
  EXPECT_EQ(s.screen_center_y[1], 25);
  ASSERT_EQ(zooms.size(), 1u);
  EXPECT_EQ(zooms[0].Size, s.view_height[1]);
  EXPECT_EQ(zooms[0].CenterX, 50);
  EXPECT_EQ(zooms[0].CenterY, 25);
  EXPECT_EQ(canvas.RedrawCount, 1);
  // The larger extent spans 270 of the 300 pixels.
  EXPECT_EQ(Pixel(canvas, 100, 0).X - Pixel(canvas, 0, 0).X, 270);
}

TEST_F(ZoomMouseTest, FitOfEmptyAndCollapsedDrawings) {
  const struct {
    const char* name;
    std::vector<double> line;  // empty: no element at all
    bool setExtents;
    double height, cx, cy;
  } cases[] = {
      {"no elements and no SetExtents: the box +-0.04", {}, false, 0.04 / 0.9, 0, 0},
      {"SetExtents without elements: -9000 to 9000", {}, true, 10000, 0, 0},
      {"a point off the origin is shown around itself", {50, 50, 50, 50}, true, 0.04 / 0.9, 50, 50},
      {"a horizontal line is fitted by its width", {0, 5, 100, 5}, true, kFittedHeight, 50, 5},
      {"a vertical line shows twice its height", {5, 0, 5, 100}, true, 100, 5, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCanvas fresh(400, 300);
    if (!c.line.empty()) fresh.MakeLine(c.line[0], c.line[1], 0, c.line[2], c.line[3], 0);
    if (c.setExtents) fresh.SetExtents();
    fresh.ZoomAll();
    EXPECT_NEAR(fresh.S().view_height[1], c.height, 1E-6 * c.height);
    EXPECT_NEAR(fresh.S().screen_center_x[1], c.cx, 1E-9);
    EXPECT_NEAR(fresh.S().screen_center_y[1], c.cy, 1E-9);
    if (!c.line.empty()) {
      const TPointF middle = Pixel(fresh, (c.line[0] + c.line[2]) / 2, (c.line[1] + c.line[3]) / 2);
      EXPECT_EQ(middle.X, 200);
      EXPECT_EQ(middle.Y, 150);
    }
  }
}

// ZoomLast exchanges the current and last views. The first call shows the first-pass height, and
// the second returns to the fitted one. Each call fires a zoom event, so there are three events
// counting ZoomAll.
TEST_F(ZoomMouseTest, ZoomLastAfterZoomAllShowsTheFirstPass) {
  FitRectangle();
  canvas.ZoomLast();
  EXPECT_NEAR(s.view_height[1], kFirstPassHeight, 1E-9);
  EXPECT_EQ(s.screen_center_x[1], 50);
  canvas.ZoomLast();
  EXPECT_NEAR(s.view_height[1], kFittedHeight, 1E-9);
  EXPECT_EQ(zooms.size(), 3u);
}

// The pan moves the centre to 60. ZoomDouble halves the height and records that new half height as
// the last height, so ZoomLast keeps the height while exchanging centre 60 with the stored 50.
TEST_F(ZoomMouseTest, ZoomDoubleThenZoomLastKeepsTheHeightAndRestoresTheCentre) {
  FitRectangle();
  canvas.Pan(10, 0);
  canvas.ZoomDouble();
  EXPECT_NEAR(s.view_height[1], kFittedHeight / 2, 1E-9);
  EXPECT_NEAR(s.last_view_height[1], kFittedHeight / 2, 1E-9);
  canvas.ZoomLast();
  EXPECT_NEAR(s.view_height[1], kFittedHeight / 2, 1E-9);
  EXPECT_EQ(s.screen_center_x[1], 50);
  EXPECT_EQ(s.last_screen_center_x[1], 60);
}

// In the table, a factor of -1 selects ZoomHalf instead of ZoomByFactor. ZoomByFactor divides the
// height and stores the new height as the last height: 2 gives 5 and 5. A factor of -2 gives -5,
// so the height is raised to 0.04 while the last height keeps -5. A factor of 0, NaN or infinity
// leaves everything unchanged, with no event and no repaint.
TEST_F(ZoomMouseTest, ZoomHalfAndZoomByFactor) {
  const struct {
    const char* name;
    float factor;  // 0 stands for ZoomHalf
    double height, lastHeight;
    int events;
  } cases[] = {
      {"half doubles the height, last untouched", -1, 20, 0, 1},
      {"factor 2", 2, 5, 5, 1},
      {"factor 0.5", 0.5f, 20, 20, 1},
      {"negative factor ends at the smallest height", -2, 0.04, -5, 1},
      {"factor 0 is ignored", 0, 10, 0, 0},
      {"NaN factor is ignored", kNaNf, 10, 0, 0},
      {"infinite factor is ignored", kInff, 10, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCanvas fresh(400, 300);
    int events = 0;
    fresh.OnZoom = [&](TCadDrawModel&, double, double, double) { ++events; };
    if (c.factor == -1)
      fresh.ZoomHalf();
    else
      fresh.ZoomByFactor(c.factor);
    EXPECT_EQ(fresh.S().view_height[1], c.height);
    EXPECT_EQ(fresh.S().last_view_height[1], c.lastHeight);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(fresh.RedrawCount, c.events);
  }
}

// The box is 100 × 50 pixels. 100 / 400 = 0.25 is larger than 50 / 300, so the width decides and
// the height becomes 10 × 0.25 = 2.5. The old height 10 is kept as the last height.
TEST_F(ZoomMouseTest, ZoomWindowBringsTheBoxCentreToThePictureCentre) {
  canvas.UpdateView(-1, 0);
  const TDPoint boxCentre = canvas.PixelToCoord(150, 75);
  canvas.ZoomWindow(100, 50, 200, 100);
  // The wider side of the box, 100 of 400 pixels, decides.
  EXPECT_EQ(s.view_height[1], 2.5);
  EXPECT_EQ(s.last_view_height[1], 10);
  const TPointF p = Pixel(canvas, boxCentre.x, boxCentre.y);
  EXPECT_EQ(p.X, 200);
  EXPECT_EQ(p.Y, 150);
  EXPECT_EQ(zooms.size(), 1u);
  EXPECT_EQ(canvas.RedrawCount, 1);

  // A box drawn the other way round gives the same view.
  TFakeCanvas reversed(400, 300);
  reversed.UpdateView(-1, 0);
  reversed.ZoomWindow(200, 100, 100, 50);
  EXPECT_EQ(reversed.S().view_height[1], 2.5);
  EXPECT_EQ(reversed.S().screen_center_x[1], s.screen_center_x[1]);
}

// A box with zero width or zero height leaves the view unchanged but still fires a zoom event and
// repaints. A control without width does nothing at all.
TEST_F(ZoomMouseTest, DegenerateZoomWindows) {
  const struct {
    const char* name;
    float width;
    int32_t x1, y1, x2, y2;
    int events;
  } cases[] = {
      {"equal x corners: view unchanged, still repainted and reported", 400, 10, 10, 10, 50, 1},
      {"equal y corners", 400, 10, 10, 50, 10, 1},
      {"a control without width ignores the call", 0, 10, 10, 50, 50, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCanvas fresh(c.width, 300);
    int events = 0;
    fresh.OnZoom = [&](TCadDrawModel&, double, double, double) { ++events; };
    fresh.ZoomWindow(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(fresh.S().view_height[1], 10);
    EXPECT_EQ(fresh.S().last_view_height[1], 0);
    EXPECT_EQ(fresh.S().xscale[1], 1);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(fresh.RedrawCount, c.events);
  }
  // ZoomToBox with a zero picture width or a negative picture height leaves the height at 10.
  canvas.ZoomToBox(1, 0, 300, 0, 0, 10, 10);
  canvas.ZoomToBox(1, 400, -3, 0, 0, 10, 10);
  EXPECT_EQ(s.view_height[1], 10);
}

// Pan moves the centre to (2, 3) and updates the view at scale 15. The x origin is 200 - 2 × 15 =
// 170 and the y origin is 150 + 3 × 15 = 195. It repaints once without a zoom event. A NaN offset
// is ignored.
TEST_F(ZoomMouseTest, PanMovesTheCentreAndRepaints) {
  canvas.Pan(2, 3);
  EXPECT_EQ(canvas.CenterX(), 2);
  EXPECT_EQ(canvas.CenterY(), 3);
  EXPECT_EQ(s.x_plot_origin[1], 170);
  EXPECT_EQ(s.y_plot_origin[1], 195);
  EXPECT_EQ(canvas.RedrawCount, 1);
  EXPECT_TRUE(zooms.empty());
  canvas.Pan(kNaN, 0);
  EXPECT_EQ(canvas.CenterX(), 2);
  EXPECT_EQ(canvas.RedrawCount, 1);

  // At a screen scale of 2 the pan scales to the picture like every view update.
  TFakeCanvas hidpi(200, 150, 2);
  hidpi.Pan(2, 3);
  EXPECT_EQ(hidpi.S().xscale[1], 15);
  EXPECT_EQ(hidpi.S().x_plot_origin[1], 170);
}

// MouseMove records the cursor at (300, 100). Each wheel step then rescales about that point, so
// its pixel stays within the one-pixel rounding. Forward steps multiply the height by 1.1 and
// backward steps by 0.9.
TEST_F(ZoomMouseTest, WheelKeepsThePointUnderTheMouseInEveryStandardView) {
  for (TDView v : {vTOP, vFRONT, vSIDE}) {
    SCOPED_TRACE(v);
    TFakeCanvas fresh(400, 300);
    fresh.MakePoint(0, 0, 0);
    fresh.SetView(v);
    fresh.UpdateView(-1, 0);
    fresh.MouseMove(0, 300, 100);
    const TDPoint under = fresh.PixelToCoord(300, 100);
    for (int32_t delta : {120, 120, -120}) {
      fresh.MouseWheel(delta);
      const TPointF p = Pixel(fresh, under.x, under.y, under.z);
      EXPECT_NEAR(p.X, 300, 1);
      EXPECT_NEAR(p.Y, 100, 1);
    }
    EXPECT_NEAR(fresh.S().view_height[fresh.W()], 10 * 1.1 * 1.1 * 0.9, 1E-9);
  }
}

// Three forward steps give 10 × 1.1³ = 13.31. Each step repaints, and none fires a zoom event. A
// delta of 0 scales by 0.9, like a backward step.
TEST_F(ZoomMouseTest, WheelForwardThreeTimesAndNoZoomEvent) {
  for (int i = 0; i < 3; ++i) canvas.MouseWheel(120);
  EXPECT_NEAR(s.view_height[1], 13.31, 1E-9);
  EXPECT_EQ(canvas.RedrawCount, 3);
  EXPECT_TRUE(zooms.empty());
  canvas.MouseWheel(0);
  EXPECT_NEAR(s.view_height[1], 13.31 * 0.9, 1E-9);
}

// The element count includes deleted elements. Above 1000 elements, the wheel shows a preview and
// leaves the zoom pending. MouseUp then repaints once and clears the pending state. At exactly
// 1000 the wheel repaints directly, and MouseUp adds no repaint.
TEST_F(ZoomMouseTest, WheelOverLargeDrawingsShowsThePreviewUntilMouseUp) {
  const struct {
    int elements;
    bool preview;
  } cases[] = {{1000, false}, {1001, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elements);
    TFakeCanvas fresh(400, 300);
    for (int i = 0; i < c.elements; ++i) fresh.MakePoint(i, 0, 0);
    fresh.Elements()[0].SetDeleted(true);  // deleted elements count too
    fresh.MouseWheel(120);
    EXPECT_EQ(fresh.PreviewCount, c.preview ? 1 : 0);
    EXPECT_EQ(fresh.RedrawCount, c.preview ? 0 : 1);
    EXPECT_EQ(fresh.WheelZoomPending(), c.preview);
    EXPECT_TRUE(fresh.MouseUp(TMouseButton::mbLeft, 0, 5, 5));
    EXPECT_EQ(fresh.RedrawCount, 1);
    EXPECT_FALSE(fresh.WheelZoomPending());
  }
}

// A pan needs mouse_pan and either the middle button alone or Ctrl with left and no other
// modifier. Panning carries the grabbed point by the drag of (+20, -10) and shows a preview.
// Mouse_x updates either way. MouseUp clears pan_flag and repaints only after a pan.
TEST_F(ZoomMouseTest, DragPansOnlyWithMiddleOrControlLeftWhileMousePanIsOn) {
  const struct {
    const char* name;
    TShiftState shift;
    bool mousePan;
    bool pans;
  } cases[] = {
      {"middle", ssMiddle, true, true},
      {"control and left", ssCtrl | ssLeft, true, true},
      {"control, shift and left", ssCtrl | ssShift | ssLeft, true, false},
      {"left alone", ssLeft, true, false},
      {"middle and left", ssMiddle | ssLeft, true, false},
      {"middle while MousePan is off", ssMiddle, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCanvas fresh(400, 300);
    fresh.UpdateView(-1, 0);
    fresh.S().mouse_pan = c.mousePan;
    const TDPoint grabbed = fresh.PixelToCoord(100, 100);
    fresh.MouseDown(TMouseButton::mbMiddle, c.shift, 100, 100);
    EXPECT_TRUE(fresh.MouseMove(c.shift, 120, 90));
    EXPECT_EQ(fresh.S().pan_flag, c.pans);
    EXPECT_EQ(fresh.PreviewCount, c.pans ? 1 : 0);
    EXPECT_EQ(fresh.S().Mouse_x, 120);
    const TPointF p = Pixel(fresh, grabbed.x, grabbed.y);
    EXPECT_EQ(p.X, c.pans ? 120 : 100);
    EXPECT_EQ(p.Y, c.pans ? 90 : 100);
    EXPECT_TRUE(fresh.MouseUp(TMouseButton::mbMiddle, c.shift, 120, 90));
    EXPECT_FALSE(fresh.S().pan_flag);
    EXPECT_EQ(fresh.RedrawCount, c.pans ? 1 : 0);
  }
}

// Both a move without buttons and a new mouse-down clear pan_flag, and neither repaints.
TEST_F(ZoomMouseTest, PlainMoveOrMouseDownEndsAPanWithoutRepaint) {
  canvas.MouseDown(TMouseButton::mbMiddle, ssMiddle, 100, 100);
  canvas.MouseMove(ssMiddle, 110, 100);
  ASSERT_TRUE(s.pan_flag);
  canvas.MouseMove(0, 111, 100);
  EXPECT_FALSE(s.pan_flag);
  canvas.MouseMove(ssMiddle, 120, 100);
  canvas.MouseDown(TMouseButton::mbLeft, ssLeft, 120, 100);
  EXPECT_FALSE(s.pan_flag);
  EXPECT_EQ(canvas.RedrawCount, 0);
}

// Dragging 80 pixels up lowers view_x by 10 degrees at 8 pixels per degree, wrapped into 0..360:
// top's 0 becomes 350 and iso's -70 becomes 280. The drag switches to that view's window and fires
// one view change. Only the iso case stores old_view_x. The top view shows no preview. MouseUp
// repaints once and clears the rotate flag.
TEST_F(ZoomMouseTest, AltDragRotatesAndReportsTheView) {
  const struct {
    TDView view;
    double viewX, viewY;
    int previews;
  } cases[] = {{vFRONT, 260, 0, 1}, {vTOP, 350, 0, 0}, {vSIDE, 260, 0, 1}, {vISO, 280, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    TFakeCanvas fresh(400, 300);
    fresh.MakePoint(0, 0, 0);
    fresh.SetView(c.view);
    std::vector<TDView> fired;
    fresh.OnChangeView = [&](TCadDrawModel&, TDView v) { fired.push_back(v); };
    fresh.MouseDown(TMouseButton::mbLeft, ssAlt | ssLeft, 200, 200);
    EXPECT_TRUE(fresh.MouseMove(ssAlt | ssLeft, 200, 120));  // 80 pixels up
    EXPECT_DOUBLE_EQ(fresh.S().view_x, c.viewX);
    EXPECT_DOUBLE_EQ(fresh.S().view_y, c.viewY);
    EXPECT_TRUE(fresh.S().dynamic_rotate_flag);
    EXPECT_EQ(fired, std::vector<TDView>{c.view});
    EXPECT_EQ(fresh.PreviewCount, c.previews);
    EXPECT_EQ(fresh.W(), static_cast<int32_t>(c.view) + 1);
    if (c.previews > 0) {
      EXPECT_NEAR(fresh.S().coff_cy, -std::sin(c.viewX / kCadDegrees), 1E-12);
    }
    if (c.view == vISO) {
      EXPECT_EQ(fresh.S().old_view_x, c.viewX);
    }
    const int before = fresh.RedrawCount;
    fresh.MouseUp(TMouseButton::mbLeft, ssAlt | ssLeft, 200, 120);
    EXPECT_EQ(fresh.RedrawCount, before + 1);
    EXPECT_FALSE(fresh.S().dynamic_rotate_flag);
  }
}

// PickZoomWindow arms the box and sets the cross cursor. MouseDown shows a 1-pixel box, and
// MouseMove resizes it, negatively for reversed corners, without zooming. MouseUp zooms to 2.5,
// disarms, hides the box and restores the default cursor. That is three box changes in all. At
// screen scale 2, Left stays in control units, while the zoom uses picture pixels, 100 of 400.
TEST_F(ZoomMouseTest, ZoomBoxDragZoomsToTheBox) {
  const struct {
    const char* name;
    float width, height, scale;
    float x1, y1, x2, y2;
  } cases[] = {
      {"left-top to right-bottom", 400, 300, 1, 100, 50, 200, 100},
      {"right-bottom to left-top", 400, 300, 1, 200, 100, 100, 50},
      {"screen scale 2: the box is measured in picture pixels", 200, 150, 2, 50, 25, 100, 50},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCanvas fresh(c.width, c.height, c.scale);
    fresh.UpdateView(-1, 0);
    int events = 0;
    fresh.OnZoom = [&](TCadDrawModel&, double, double, double) { ++events; };
    fresh.PickZoomWindow();
    EXPECT_TRUE(fresh.ZoomWindowArmed());
    EXPECT_EQ(fresh.Cursors, std::vector<TCadCursor>{TCadCursor::crCross});

    fresh.MouseDown(TMouseButton::mbLeft, ssLeft, c.x1, c.y1);
    EXPECT_TRUE(fresh.ZoomBox().Visible);
    EXPECT_EQ(fresh.ZoomBox().Left, c.x1);
    EXPECT_EQ(fresh.ZoomBox().Width, 1);
    EXPECT_FALSE(fresh.MouseMove(ssLeft, c.x2, c.y2));
    EXPECT_EQ(fresh.ZoomBox().Width, c.x2 - c.x1);
    EXPECT_EQ(fresh.ZoomBox().Height, c.y2 - c.y1);
    EXPECT_EQ(fresh.S().view_height[1], 10);

    EXPECT_FALSE(fresh.MouseUp(TMouseButton::mbLeft, ssLeft, c.x2, c.y2));
    EXPECT_FALSE(fresh.ZoomWindowArmed());
    EXPECT_FALSE(fresh.ZoomBox().Visible);
    EXPECT_EQ(fresh.Cursors.back(), TCadCursor::crDefault);
    EXPECT_EQ(fresh.ZoomBoxChanges, 3);
    EXPECT_EQ(fresh.S().view_height[1], 2.5);
    EXPECT_EQ(events, 1);
  }
}

// Without a mouse-down there is no box, so MouseUp only disarms the zoom box, with no zoom and no
// repaint.
TEST_F(ZoomMouseTest, ZoomBoxMouseUpWithoutMouseDownOnlyDisarms) {
  canvas.PickZoomWindow();
  EXPECT_FALSE(canvas.MouseUp(TMouseButton::mbLeft, 0, 300, 200));
  EXPECT_FALSE(canvas.ZoomWindowArmed());
  EXPECT_EQ(s.view_height[1], 10);
  EXPECT_TRUE(zooms.empty());
  EXPECT_EQ(canvas.RedrawCount, 0);
}

// An armed pick takes the mouse-up: MouseUp returns true and clears pick_flag, but pan_flag stays
// set and nothing repaints.
TEST_F(ZoomMouseTest, ArmedPickTakesTheMouseUpFromAPan) {
  canvas.Pick();
  canvas.MouseDown(TMouseButton::mbMiddle, ssMiddle, 100, 100);
  canvas.MouseMove(ssMiddle, 110, 100);
  EXPECT_TRUE(canvas.MouseUp(TMouseButton::mbMiddle, ssMiddle, 110, 100));
  EXPECT_FALSE(s.pick_flag);
  EXPECT_TRUE(s.pan_flag);
  EXPECT_EQ(canvas.RedrawCount, 0);
}

// Control coordinates are multiplied by the screen scale 2, so (10, 20) is stored as (20, 40) and
// 30.5 becomes 61.
TEST_F(ZoomMouseTest, MousePositionsAreKeptInPicturePixels) {
  TFakeCanvas hidpi(200, 150, 2);
  hidpi.MouseDown(TMouseButton::mbLeft, ssLeft, 10, 20);
  EXPECT_EQ(hidpi.S().Mouse_x, 20);
  EXPECT_EQ(hidpi.S().Mouse_y, 40);
  EXPECT_EQ(hidpi.S().begin_point.X, 20);
  EXPECT_EQ(hidpi.S().begin_point.Y, 40);
  hidpi.MouseUp(TMouseButton::mbLeft, ssLeft, 30.5f, 1);
  EXPECT_EQ(hidpi.S().end_point.X, 61);
  EXPECT_EQ(hidpi.S().end_point.Y, 2);
}

// Resized makes one bitmap at the picture size and fits the drawing with one zoom event. The
// fitted half-height 100 / (0.9H) × H / 2 is about 55.56 for any H.
TEST_F(ZoomMouseTest, ResizeGivesThePictureItsPixelsAndFitsTheDrawing) {
  const struct {
    float width, height, scale;
    int32_t W, H;
  } cases[] = {{400, 300, 1, 400, 300}, {400, 300, 1.5f, 600, 450}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    TFakeCanvas fresh(c.width, c.height, c.scale);
    fresh.MakeLine(0, 0, 0, 100, 50, 0);
    fresh.SetExtents();
    int events = 0;
    fresh.OnZoom = [&](TCadDrawModel&, double, double, double) { ++events; };
    fresh.Resized();
    ASSERT_EQ(fresh.BitmapSizes.size(), 1u);
    EXPECT_EQ(fresh.BitmapSizes[0].first, c.W);
    EXPECT_EQ(fresh.BitmapSizes[0].second, c.H);
    EXPECT_EQ(events, 1);
    // Within the rounding of the second pass's measurement to whole pixels.
    EXPECT_NEAR(fresh.S().view_height[1], 100.0 / (0.9 * c.H) * (c.H / 2.0), 0.01);
  }
  // A control without width gets no bitmap and no repaint.
  TFakeCanvas hidden(0, 300);
  hidden.Resized();
  EXPECT_TRUE(hidden.BitmapSizes.empty());
  EXPECT_EQ(hidden.RedrawCount, 0);
}

}  // namespace
