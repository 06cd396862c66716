// View transform: projection, rounding, scale and origin, view changes, pixel to model, extents,
// paint modes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/cad/model/CadModelTestSupport.h"

using cadmodel_test::Pixel;
using cadmodel_test::TFakeCanvas;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The comparison is exact because projected points are rounded to whole pixels.
void ExpectPixel(const TPointF& p, float x, float y) {
  EXPECT_EQ(p.X, x);
  EXPECT_EQ(p.Y, y);
}

// The view update sets the scale to half the picture height over view_height, so 150 / 10 = 15.
// The y scale is negative, so y grows upward. With centre 0 the origin is the picture centre (200,
// 150). Point (1, 1) then maps to (200 + 15, 150 - 15) = (215, 135). A view update alone does not
// repaint.
TEST(ViewTest, NewCanvasOf400By300PixelsAfterAViewUpdate) {
  TFakeCanvas canvas(400, 300);
  canvas.UpdateView(-1, 0);
  EXPECT_EQ(canvas.S().xscale[1], 15);
  EXPECT_EQ(canvas.S().yscale[1], -15);
  EXPECT_EQ(canvas.S().x_plot_origin[1], 200);
  EXPECT_EQ(canvas.S().y_plot_origin[1], 150);
  ExpectPixel(Pixel(canvas, 1, 1), 215, 135);
  EXPECT_EQ(canvas.RedrawCount, 0);
}

// The picture size is the control size times the screen scale, cut to whole pixels: 333 × 1.25 =
// 416.25 gives 416, and 201 × 1.25 = 251.25 gives 251. A screen scale of 0 or NaN acts as 1. A
// zero width stays 0 while the height is still scaled.
TEST(ViewTest, PictureSizeIsTheControlSizeTimesTheScreenScaleTruncated) {
  const struct {
    float width, height, scale;
    int32_t W, H;
  } cases[] = {{400, 300, 1, 400, 300},
               {400, 300, 1.5f, 600, 450},
               {333, 201, 1.25f, 416, 251},
               {400, 300, 0, 400, 300},
               {400, 300, std::numeric_limits<float>::quiet_NaN(), 400, 300},
               {0, 300, 2, 0, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "@" << c.scale);
    TFakeCanvas canvas(c.width, c.height, c.scale);
    EXPECT_EQ(canvas.GetPixelSize().Width, c.W);
    EXPECT_EQ(canvas.GetPixelSize().Height, c.H);
  }
  // At scale 1.5 the picture is 600 × 450 pixels, so the scale is 225 / 10 = 22.5 and the origin x
  // is 300.
  TFakeCanvas hidpi(400, 300, 1.5f);
  hidpi.UpdateView(-1, 0);
  EXPECT_EQ(hidpi.S().xscale[1], 22.5);
  EXPECT_EQ(hidpi.S().x_plot_origin[1], 300);

  // A collapsed control is scaled as a 4 x 4 picture.
  TFakeCanvas collapsed(0, 0);
  collapsed.UpdateView(-1, 0);
  EXPECT_EQ(collapsed.S().xscale[1], 0.2);
  EXPECT_EQ(collapsed.S().x_plot_origin[1], 2);
}

// With scale 1 and y flipped, x = 0.5 gives 10.5, which rounds to the even 10. y = 1.5 gives 10 -
// 1.5 = 8.5, which rounds to 8. x = -0.5 gives 9.5, which rounds to 10. y = 1.4 gives 8.6, which
// rounds to 9.
TEST(ViewTest, ProjectionRoundsHalfToEvenFromSinglePrecision) {
  // A new canvas maps at scale 1 with the origin at pixel (10, 10).
  TFakeCanvas canvas;
  const struct {
    double x, y;
    float px, py;
  } cases[] = {
      {0.5, 0.5, 10, 10},
      {1.5, 1.5, 12, 8},
      {2.5, -0.5, 12, 10},
      {-0.5, 1.4, 10, 9},
      // 2.5000001 is 2.5 in single precision, so it rounds down to the even 12.
      {2.5000001, 0, 12, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    ExpectPixel(Pixel(canvas, c.x, c.y), c.px, c.py);
  }
}

// The top view drops z and projects (x, y). The front view projects (x, z), and the side view
// projects (y, z). For the point (3, 7, 5) these pairs are (3, 7), (3, 5) and (7, 5).
TEST(ViewTest, StandardViewsShowTheirPlane) {
  TFakeCanvas canvas;
  canvas.MakePoint(0, 0, 0);  // a repaint computes the rotation only when there is a drawing
  const struct {
    TDView view;
    double u, v;
  } cases[] = {{vTOP, 3, 7}, {vFRONT, 3, 5}, {vSIDE, 7, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    canvas.SetView(c.view);
    ExpectPixel(Pixel(canvas, 3, 7, 5), canvas.ProjectFlat(c.u, c.v)->X,
                canvas.ProjectFlat(c.u, c.v)->Y);
  }

  // The isometric coefficients follow from the default angles view_x -70 and view_z -20. They are
  // built from the sine and cosine of 20 degrees: about 0.9397 and 0.3420, and their products
  // 0.1170 and 0.3214.
  canvas.SetView(vISO);
  const TSettings& s = canvas.S();
  EXPECT_NEAR(s.coff_ax, 0.9397, 1E-4);
  EXPECT_NEAR(s.coff_bx, 0.3420, 1E-4);
  EXPECT_NEAR(s.coff_cx, 0, 1E-12);
  EXPECT_NEAR(s.coff_ay, -0.1170, 1E-4);
  EXPECT_NEAR(s.coff_by, 0.3214, 1E-4);
  EXPECT_NEAR(s.coff_cy, 0.9397, 1E-4);
}

// Switching to the front window leaves window 2 at its own default scale 1 and origin 10.
// Returning to the top window finds window 1 still at the 15 from the earlier view update.
TEST(ViewTest, EachPlotWindowKeepsItsOwnZoom) {
  TFakeCanvas canvas;
  canvas.UpdateView(-1, 0);
  canvas.SetView(vFRONT);
  EXPECT_EQ(canvas.W(), 2);
  EXPECT_EQ(canvas.S().xscale[2], 1);
  EXPECT_EQ(canvas.S().x_plot_origin[2], 10);
  canvas.SetView(vTOP);
  EXPECT_EQ(canvas.S().xscale[1], 15);
}

// Each SetView and each rotation step fires OnChangeView with the sender and the new view. The
// fired list collects them in order.
TEST(ViewTest, IsometricViewRemembersTheMouseRotation) {
  TFakeCanvas canvas;
  std::vector<TDView> fired;
  canvas.OnChangeView = [&](TCadDrawModel& sender, TDView v) {
    EXPECT_EQ(&sender, &canvas);
    fired.push_back(v);
  };
  canvas.SetView(vISO);
  EXPECT_EQ(canvas.view(), vISO);
  EXPECT_EQ(canvas.S().view_x, -70);

  canvas.MouseDown(TMouseButton::mbLeft, ssAlt | ssLeft, 100, 100);
  // The drag is 16 pixels right and 8 down, at 8 pixels per degree. view_x goes from -70 to -69
  // and wraps to 291. view_y goes from 0 to 2. old_view_x follows the drag, and the drag shows one
  // preview instead of a repaint.
  canvas.MouseMove(ssAlt | ssLeft, 116, 108);  // 2 degrees about y, 1 about x
  const double vx = canvas.S().view_x, vy = canvas.S().view_y;
  EXPECT_DOUBLE_EQ(vx, 291);
  EXPECT_DOUBLE_EQ(vy, 2);
  EXPECT_EQ(canvas.S().old_view_x, vx);
  EXPECT_EQ(canvas.PreviewCount, 1);
  canvas.MouseUp(TMouseButton::mbLeft, ssAlt | ssLeft, 116, 108);

  // Leaving the isometric view and coming back restores the remembered angles. Choosing vISO while
  // already in it resets the default angles -70, 0 and -20.
  canvas.SetView(vTOP);
  EXPECT_EQ(canvas.S().view_x, 0);
  canvas.SetView(vISO);
  EXPECT_EQ(canvas.S().view_x, vx);
  EXPECT_EQ(canvas.S().view_y, vy);
  canvas.SetView(vISO);
  EXPECT_EQ(canvas.S().view_x, -70);
  EXPECT_EQ(canvas.S().view_y, 0);
  EXPECT_EQ(canvas.S().view_z, -20);
  EXPECT_EQ(canvas.S().old_view_x, -70);

  EXPECT_EQ(fired, (std::vector<TDView>{vISO, vISO, vTOP, vISO, vISO}));
  EXPECT_EQ(canvas.RedrawCount, 5);  // four view changes and the end of the rotation
}

// RotateView sets the three angles, selects the isometric window 4, fires one view change and
// repaints once. A NaN angle makes the whole call a no-op: view_x keeps 10 and no event fires.
TEST(ViewTest, RotateViewMakesTheIsometricWindowActive) {
  TFakeCanvas canvas;
  int changes = 0;
  canvas.OnChangeView = [&](TCadDrawModel&, TDView v) {
    EXPECT_EQ(v, vISO);
    ++changes;
  };
  canvas.RotateView(10, 20, 30);
  EXPECT_EQ(canvas.W(), 4);
  EXPECT_EQ(canvas.S().view_y, 20);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(canvas.RedrawCount, 1);
  canvas.RotateView(kNaN, 0, 0);
  EXPECT_EQ(canvas.S().view_x, 10);
  EXPECT_EQ(changes, 1);
}

// The pixel is cut to whole pixels first, so (215.9, 135.2) acts as (215, 135). That gives (15 /
// 15, 15 / 15) = (1, 1) in the window's plane, and the coordinate outside the plane is 0.
TEST(ViewTest, PixelToCoordInvertsTheStandardViews) {
  TFakeCanvas canvas;
  canvas.UpdateView(-1, 0);
  const struct {
    TDView view;
    double x, y, z;
  } cases[] = {{vTOP, 1, 1, 0}, {vFRONT, 1, 0, 1}, {vSIDE, 0, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    canvas.SetView(c.view);
    canvas.UpdateView(-1, 0);
    const TDPoint p = canvas.PixelToCoord(215.9f, 135.2f);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
    EXPECT_EQ(p.z, c.z);
  }
  // The isometric window uses the fixed mapping, not the rotation.
  canvas.SetView(vISO);
  canvas.UpdateView(-1, 0);
  const TDPoint p = canvas.PixelToCoord(215, 135);
  const TDPoint iso = TCadDrawModel::IsoProject(1, 1, 0);
  EXPECT_DOUBLE_EQ(p.x, -iso.y);
  EXPECT_DOUBLE_EQ(p.y, iso.x);
  EXPECT_EQ(p.z, 0);
}

// The expected x uses only the third argument, and the expected y uses only the first and third. z
// is always 0 here.
TEST(ViewTest, IsoProjectIsTheFixedIsometricMapping) {
  const TDPoint p = TCadDrawModel::IsoProject(1, 2, 3);
  EXPECT_NEAR(p.x, 0.70711 * 3, 1E-4);
  EXPECT_NEAR(p.y, 0.40825 * 1 + 0.81650 * 3, 1E-4);
  EXPECT_EQ(p.z, 0);
}

// SetViewSize stores half the size as view_height (50 gives 25), and ViewSize reads back twice
// that. The scale becomes 150 / 25 = 6. It fires a view change but no zoom, and repaints once.
TEST(ViewTest, ViewSizeChangesTheViewNotTheZoom) {
  TFakeCanvas canvas;
  int zooms = 0, changes = 0;
  canvas.OnZoom = [&](TCadDrawModel&, double, double, double) { ++zooms; };
  canvas.OnChangeView = [&](TCadDrawModel&, TDView) { ++changes; };
  canvas.SetViewSize(50);
  EXPECT_EQ(canvas.S().view_height[1], 25);
  EXPECT_EQ(canvas.ViewSize(), 50);
  EXPECT_EQ(canvas.S().xscale[1], 6);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(zooms, 0);
  EXPECT_EQ(canvas.RedrawCount, 1);
}

// SetCenterX stores the centre but leaves the origin at 200 until a view update runs.
TEST(ViewTest, CentreWritesWaitForTheNextViewUpdate) {
  TFakeCanvas canvas;
  canvas.UpdateView(-1, 0);
  canvas.SetCenterX(5);
  EXPECT_EQ(canvas.CenterX(), 5);
  EXPECT_EQ(canvas.S().x_plot_origin[1], 200);
  // ViewCenter sets both coordinates and updates the view: x origin 200 - 5 × 15 = 125 and y
  // origin 150 + 6 × 15 = 240.
  canvas.ViewCenter(5, 6);
  EXPECT_EQ(canvas.S().x_plot_origin[1], 125);
  EXPECT_EQ(canvas.S().y_plot_origin[1], 240);
  EXPECT_EQ(canvas.RedrawCount, 1);
  // A NaN in either argument drops the whole ViewCenter call, and an infinite centre is refused.
  // The centre stays (5, 6) and nothing repaints.
  canvas.ViewCenter(kNaN, 1);
  canvas.SetCenterY(kInf);
  EXPECT_EQ(canvas.CenterY(), 6);
  EXPECT_EQ(canvas.RedrawCount, 1);
}

// 150 is half the default fake canvas's picture height, so each new xscale is 150 over the
// resulting height. Mode -1 raises a height below the minimum to 0.04. No mode repaints.
TEST(ViewTest, SetScaleIsTheViewUpdateWithThatMode) {
  const struct {
    const char* name;
    double mode;
    double viewHeight, result;
  } cases[] = {{"-1 raises a small height", -1, 0.01, 0.04},
               {"3 doubles", 3, 10, 20},
               {"4 halves", 4, 10, 5},
               {"5 has no factor: unchanged", 5, 10, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCanvas canvas;
    canvas.S().view_height[1] = c.viewHeight;
    canvas.SetScale(c.mode);
    EXPECT_EQ(canvas.S().view_height[1], c.result);
    EXPECT_EQ(canvas.S().xscale[1], 150 / c.result);
    EXPECT_EQ(canvas.RedrawCount, 0);
  }
}

// The only element lies on a hidden layer, so nothing counts and the extents keep the inverted
// values min 9000 and max -9000.
TEST(ViewTest, SetExtentsCountsVisibleUndeletedElementsOnly) {
  TFakeCanvas canvas;
  canvas.S().current_layer = 3;
  canvas.MakeLine(-1, -2, 0, 3, 4, 0);
  canvas.S().visible_layer[3] = false;
  canvas.SetExtents();
  EXPECT_EQ(canvas.S().min_x, 9000);
  EXPECT_EQ(canvas.S().max_x, -9000);
  EXPECT_EQ(canvas.S().min_y, 9000);
  EXPECT_EQ(canvas.S().max_y, -9000);

  canvas.S().current_layer = 1;
  canvas.MakePoint(7, 8, 0);
  canvas.MakePoint(100, 100, 0);
  // Element 2 is the point at (100, 100). Once it is deleted, max_y comes from the point (7, 8)
  // alone.
  canvas.Elements()[2].SetDeleted(true);
  canvas.SetExtents();
  EXPECT_EQ(canvas.S().min_x, 7);
  EXPECT_EQ(canvas.S().max_y, 8);
}

// Non-finite inputs give an empty result instead of a pixel.
TEST(ViewTest, NothingNonFiniteLeavesTheProjection) {
  TFakeCanvas canvas;
  canvas.UpdateView(-1, 0);
  EXPECT_FALSE(canvas.ProjectPoint(kNaN, 0, 0));
  EXPECT_FALSE(canvas.ProjectPoint(0, kInf, 0));
  EXPECT_FALSE(canvas.ProjectFlat(0, -kInf));
  EXPECT_FALSE(canvas.PixelLength(kNaN));

  // Finite but far beyond the picture: finite, whole pixels that keep their side.
  ExpectPixel(Pixel(canvas, 1E300, -1E20), kPixelLimit, kPixelLimit);
  const TPointF far = Pixel(canvas, -1E9, 1E9);
  EXPECT_FLOAT_EQ(far.X, -1.5E10f);
  EXPECT_FLOAT_EQ(far.Y, -1.5E10f);
  EXPECT_EQ(canvas.PixelLength(1E300), kPixelLimit);
  // PixelLength scales a model length by the current 15 pixels per unit, so 2 gives 30.
  EXPECT_EQ(canvas.PixelLength(2), 30);
}

// A NaN or infinite height goes back to the default 10. A negative height is raised to the
// smallest height 0.04. A NaN or infinite centre becomes 0. Afterwards the scale is finite and
// points project again.
TEST(ViewTest, ViewUpdateRepairsDirectlyWrittenValues) {
  const struct {
    const char* name;
    double viewHeight, centre;
    double heightAfter, centreAfter;
  } cases[] = {
      {"NaN height", kNaN, 0, 10, 0},        {"infinite height", kInf, 0, 10, 0},
      {"negative height", -5, 0, 0.04, 0},   {"NaN centre", 10, kNaN, 10, 0},
      {"infinite centre", 10, -kInf, 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCanvas canvas;
    canvas.S().view_height[1] = c.viewHeight;
    canvas.S().screen_center_x[1] = c.centre;
    canvas.UpdateView(-1, 0);
    EXPECT_EQ(canvas.S().view_height[1], c.heightAfter);
    EXPECT_EQ(canvas.S().screen_center_x[1], c.centreAfter);
    EXPECT_TRUE(std::isfinite(canvas.S().xscale[1]));
    EXPECT_TRUE(canvas.ProjectPoint(1, 1, 0));
  }
  // A huge but finite centre keeps the origin finite, saturated far off the picture.
  TFakeCanvas canvas;
  canvas.S().screen_center_x[1] = 1E300;
  canvas.UpdateView(-1, 0);
  EXPECT_EQ(canvas.S().x_plot_origin[1], -kPixelLimit);
  EXPECT_TRUE(canvas.ProjectPoint(1, 1, 0));
}

// Window 7 is outside 1..kPlotWindowCount. Queries give vTOP, empty projections or 0, and the
// mutating calls leave every window's height at 10.
TEST(ViewTest, InvalidPlotWindowIsHarmless) {
  TFakeCanvas canvas;
  canvas.MakeLine(0, 0, 0, 1, 1, 0);
  canvas.S().current_plot_window = 7;
  EXPECT_EQ(canvas.view(), vTOP);
  EXPECT_FALSE(canvas.ProjectPoint(0, 0, 0));
  EXPECT_FALSE(canvas.PixelLength(1));
  EXPECT_EQ(canvas.CenterX(), 0);
  EXPECT_EQ(canvas.ViewSize(), 0);
  const TDPoint p = canvas.PixelToCoord(5, 5);
  EXPECT_EQ(p.x, 0);
  canvas.UpdateView(0, 0);
  canvas.ZoomAll();
  canvas.Pan(1, 1);
  canvas.MouseWheel(120);
  canvas.ComputeScale(7, 300);
  canvas.ZoomToBox(7, 400, 300, 0, 0, 10, 10);
  EXPECT_FALSE(canvas.FindNearest(0, 0, 0));
  for (int w = 1; w <= kPlotWindowCount; ++w) EXPECT_EQ(canvas.S().view_height[w], 10);
}

// Elements 0 to 5 are: a point on hidden layer 3, a layer-1 point with highlight 2, a layer-1
// point with highlight 5, a deleted layer-1 point, a point on layer 0, and a point on layer 300.
TEST(ViewTest, PaintModesSelectElements) {
  TFakeCanvas canvas;
  canvas.S().current_layer = 3;
  canvas.MakePoint(0, 0, 0);  // layer 3
  canvas.S().current_layer = 1;
  canvas.MakePoint(0, 0, 0);                // layer 1, group member
  canvas.MakePoint(0, 0, 0);                // layer 1, group copy
  canvas.MakePoint(0, 0, 0);                // layer 1, deleted
  TElement& odd = canvas.Elements().Add();  // layer 0
  odd.SetEtype(code(ElementType::Point));
  TElement& outside = canvas.Elements().Add();
  outside.SetEtype(code(ElementType::Point));
  outside.SetLayer(300);
  canvas.Elements()[1].SetHighlight(2);
  canvas.Elements()[2].SetHighlight(5);
  canvas.Elements()[3].SetDeleted(true);
  canvas.S().visible_layer[3] = false;

  // Mode 0 takes everything not deleted, even layers 3 and 300. Modes 1 and 4 also skip the hidden
  // layer and layer 300. Mode 2 takes only highlight 2, and mode 3 only highlight 5. Mode 12 takes
  // only the hidden-layer element, and mode 10 both highlighted elements. Modes 104, 5 and -1 take
  // nothing.
  const struct {
    int32_t mode;
    std::vector<bool> selected;
  } cases[] = {
      {0, {true, true, true, false, true, true}},
      {1, {false, true, true, false, true, false}},
      {4, {false, true, true, false, true, false}},
      {2, {false, true, false, false, false, false}},
      {3, {false, false, true, false, false, false}},
      {12, {true, false, false, false, false, false}},
      {10, {false, true, true, false, false, false}},
      {104, {false, false, false, false, false, false}},
      {5, {false, false, false, false, false, false}},
      {-1, {false, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    std::vector<bool> got;
    for (int32_t i = 0; i < canvas.Elements().Count(); ++i)
      got.push_back(canvas.PaintModeSelects(c.mode, canvas.Elements()[i]));
    EXPECT_EQ(got, c.selected);
  }
}

}  // namespace
