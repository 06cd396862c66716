// Canvas settings: initial values, validating properties, Assign and the canvas properties over
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cad/model/CadDrawSettings.h"
#include "tests/cad/model/CadModelTestSupport.h"

using cadmodel_test::TFakeCanvas;

namespace {

// Non-finite inputs for the setter tests: each setter below turns them into a bound or the default
// instead of storing them.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(SettingsTest, NewSettingsHoldTheInitialValues) {
  const TSettings s;
  EXPECT_EQ(s.current_plot_window, 1);
  // The per-window arrays are indexed by window number from 1 to kPlotWindowCount inclusive, so
  // index 0 is never checked here.
  for (int w = 1; w <= kPlotWindowCount; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(s.view_height[w], 10);
    EXPECT_EQ(s.xscale[w], 1);
    EXPECT_EQ(s.yscale[w], -1);
    EXPECT_EQ(s.x_plot_origin[w], 10);
    EXPECT_EQ(s.y_plot_origin[w], 10);
    EXPECT_EQ(s.screen_center_x[w], 0);
    EXPECT_EQ(s.last_view_height[w], 0);
    // Every window starts out Defined, including window 4, whose rows are all zero (see the last
    // check).
    EXPECT_TRUE(s.arc_view[w].Defined);
  }
  EXPECT_EQ(s.pick_tolerance, 6);
  // CurrentColor and the colour of Draw_Pen start out as two different values, so neither is
  // derived from the other.
  EXPECT_EQ(s.CurrentColor, 0xFF32CD32u);
  EXPECT_EQ(s.FontFamily(), "Tahoma");
  EXPECT_EQ(s.FontSize(), 10);
  EXPECT_EQ(s.PenWidth(), 1);
  EXPECT_TRUE(s.mouse_pan);
  EXPECT_EQ(s.current_layer, 1);
  EXPECT_EQ(s.current_view, 1);
  EXPECT_EQ(s.redraw_mode, 1);
  EXPECT_EQ(s.ChainTolerance, 0.0001);
  EXPECT_EQ(s.print_stroke_width, 1);
  EXPECT_EQ(s.cad_type, 0);
  EXPECT_EQ(s.view_x, -70);
  EXPECT_EQ(s.view_z, -20);
  EXPECT_EQ(s.old_view_x, -70);
  EXPECT_EQ(s.old_view_z, -20);
  EXPECT_EQ(s.Draw_Pen.Color, 0xFF00FF00u);
  EXPECT_EQ(s.solid_brush.Color, 0xFF00FFFFu);
  EXPECT_FALSE(s.cdlinfile.is_open());
  // Every layer starts out visible.
  for (bool visible : s.visible_layer) EXPECT_TRUE(visible);

  using Rows = std::array<std::array<double, 3>, 3>;
  // Windows 1 to 3 hold the plane matrices of the top, front and side windows, which SetView
  // selects as windows 1, 2 and 3. The isometric window 4 keeps all-zero rows.
  EXPECT_EQ(s.arc_view[1].Rows, (Rows{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}));
  EXPECT_EQ(s.arc_view[2].Rows, (Rows{{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}));
  EXPECT_EQ(s.arc_view[3].Rows, (Rows{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}));
  EXPECT_EQ(s.arc_view[4].Rows, Rows{});
}

// Values below 1 go to 1 and values above 5 go to 5, so 0.5 stores 1 and 7 stores 5. Values inside
// the range, such as 2.5, are kept exactly. NaN lands on the lower bound 1, like -3 and -inf.
TEST(SettingsTest, PenWidthIsClampedToOneToFive) {
  const struct {
    float written, stored;
  } cases[] = {{0.5f, 1}, {7, 5},    {5, 5},     {1, 1},   {2.5f, 2.5f},
               {-3, 1},   {kInf, 5}, {-kInf, 1}, {kNaN, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    TSettings s;
    s.SetPenWidth(c.written);
    EXPECT_EQ(s.PenWidth(), c.stored);
  }
}

// Out-of-range sizes are replaced by 10 rather than clamped, so 101 stores 10, not 100. Both ends
// are inclusive: 1 and 100 are kept, while 0.99 becomes 10. The font object's Size follows the
// stored value.
TEST(SettingsTest, FontSizeOutsideOneToHundredBecomesTen) {
  const struct {
    float written, stored;
  } cases[] = {{0, 10}, {101, 10}, {100, 100}, {1, 1}, {0.99f, 10}, {kInf, 10}, {kNaN, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    TSettings s;
    s.SetFontSize(c.written);
    EXPECT_EQ(s.FontSize(), c.stored);
    EXPECT_EQ(s.Font().Size, c.stored);
  }
}

TEST(SettingsTest, FontFamilyResetsAnOutOfRangeSizeAndTheFontObject) {
  TSettings s;
  s.SetFontSize(20);
  // Writing the field directly skips the range check in SetFontSize, which leaves an out-of-range
  // size for SetFontFamily to find.
  s.FFontSize = 250;
  s.SetFontFamily("Courier");
  EXPECT_EQ(s.FontFamily(), "Courier");
  EXPECT_EQ(s.FontSize(), 10);
  // A new default font: neither the name nor the earlier size is applied to it.
  EXPECT_EQ(s.Font().Family, "");
  EXPECT_EQ(s.Font().Size, TCadFont{}.Size);

  // An in-range size such as 40 survives a change of family.
  s.SetFontSize(40);
  s.SetFontFamily("Arial");
  EXPECT_EQ(s.FontSize(), 40);
}

// The source differs from the defaults in both copied and uncopied fields, so the checks after
// Assign show which group each field belongs to.
TEST(SettingsTest, AssignCopiesViewLayerAndPickStateOnly) {
  TSettings src;
  src.current_view = 2;
  src.pick_filter = 8;
  src.pick_tolerance = 9;
  src.current_layer = 7;
  src.CurrentColor = 0xFF0000FF;
  src.cdl_filename = "flange";
  src.arc_view[4].Defined = false;
  // This changes the source's plane matrix, but the check further down shows the destination keeps
  // its default rows even though the Defined flag is copied.
  src.arc_view[1].Rows[0] = {5, 5, 5};
  src.print_monochrome = true;
  src.current_plot_window = 3;
  src.visible_layer[12] = false;
  for (int w = 1; w <= kPlotWindowCount; ++w) {
    src.xscale[w] = 2.0 * w;
    src.yscale[w] = -2.0 * w;
    src.x_plot_origin[w] = 30.0f + w;
    src.y_plot_origin[w] = 40.0f + w;
    src.view_height[w] = 50.0 + w;
    src.screen_center_x[w] = 60.0 + w;
    src.screen_center_y[w] = 70.0 + w;
    src.last_screen_center_x[w] = 80.0 + w;
    src.last_screen_center_y[w] = 90.0 + w;
    // The source's previous heights are not carried over: the destination keeps its own 17 in
    // window 2 and 0 in window 1.
    src.last_view_height[w] = 99;
  }
  src.view_x = 1, src.view_y = 2, src.view_z = 3;
  src.old_view_x = 4, src.old_view_y = 5, src.old_view_z = 6;
  src.mouse_pan = false;
  src.metric_machine = true;
  src.draw_axis_flag = true;
  src.linearcs = true;
  src.min_x = -5, src.max_x = 5;
  // The pen width, font size, brush, cad type, line type, chain tolerance and rotate flag set from
  // here on are not copied, as the last group of checks shows.
  src.SetPenWidth(4);
  src.SetFontSize(30);
  src.solid_brush.Color = 0xFF123456;
  src.cad_type = 3;
  src.current_linetype = 4;
  src.ChainTolerance = 0.5;
  src.dynamic_rotate_flag = true;

  TSettings dst;
  // Transient pick, pan and intersection state is set on the destination so the checks after
  // Assign can show it ends up cleared.
  dst.pick1 = dst.intersection_element1 = dst.intersection_element2 = true;
  dst.abort2 = dst.pan_flag = dst.pick_flag = true;
  dst.type_of_pick = 11;
  dst.last_view_height[2] = 17;
  dst.min_x = 1, dst.max_x = 2;
  dst.Assign(src);

  EXPECT_EQ(dst.current_view, 2);
  EXPECT_EQ(dst.pick_filter, 8);
  EXPECT_EQ(dst.pick_tolerance, 9);
  EXPECT_EQ(dst.current_layer, 7);
  EXPECT_EQ(dst.CurrentColor, 0xFF0000FFu);
  EXPECT_EQ(dst.cdl_filename, "flange");
  EXPECT_FALSE(dst.arc_view[4].Defined);
  EXPECT_TRUE(dst.print_monochrome);
  EXPECT_EQ(dst.current_plot_window, 3);
  EXPECT_EQ(dst.visible_layer, src.visible_layer);
  for (int w = 1; w <= kPlotWindowCount; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(dst.xscale[w], src.xscale[w]);
    EXPECT_EQ(dst.yscale[w], src.yscale[w]);
    EXPECT_EQ(dst.x_plot_origin[w], src.x_plot_origin[w]);
    EXPECT_EQ(dst.y_plot_origin[w], src.y_plot_origin[w]);
    EXPECT_EQ(dst.view_height[w], src.view_height[w]);
    EXPECT_EQ(dst.screen_center_x[w], src.screen_center_x[w]);
    EXPECT_EQ(dst.screen_center_y[w], src.screen_center_y[w]);
    EXPECT_EQ(dst.last_screen_center_x[w], src.last_screen_center_x[w]);
    EXPECT_EQ(dst.last_screen_center_y[w], src.last_screen_center_y[w]);
  }
  EXPECT_EQ(dst.view_y, 2);
  EXPECT_EQ(dst.old_view_z, 6);
  EXPECT_FALSE(dst.mouse_pan);
  EXPECT_TRUE(dst.metric_machine);
  EXPECT_TRUE(dst.draw_axis_flag);
  EXPECT_TRUE(dst.linearcs);

  // These flags were true in the destination before Assign and end up false, so Assign does not
  // keep them from the destination.
  EXPECT_FALSE(dst.pick1 || dst.intersection_element1 || dst.intersection_element2);
  EXPECT_FALSE(dst.abort2 || dst.pan_flag || dst.pick_flag);
  EXPECT_EQ(dst.type_of_pick, 0);

  // Kept: previous heights, extents, plane matrices, fonts, pens, brushes and the rest.
  EXPECT_EQ(dst.last_view_height[2], 17);
  EXPECT_EQ(dst.last_view_height[1], 0);
  EXPECT_EQ(dst.min_x, 1);
  EXPECT_EQ(dst.max_x, 2);
  EXPECT_EQ(dst.arc_view[1].Rows, TSettings{}.arc_view[1].Rows);
  EXPECT_EQ(dst.PenWidth(), 1);
  EXPECT_EQ(dst.FontSize(), 10);
  EXPECT_EQ(dst.solid_brush.Color, 0xFF00FFFFu);
  EXPECT_EQ(dst.cad_type, 0);
  EXPECT_EQ(dst.current_linetype, 0);
  EXPECT_EQ(dst.ChainTolerance, 0.0001);
  EXPECT_FALSE(dst.dynamic_rotate_flag);
}

// The canvas setter maps anything outside 1..3 to 1. The settings object itself starts with
// cad_type 0 (see the defaults test), which lies outside that range.
TEST(SettingsTest, CadTypeOutsideOneToThreeIsStoredAsOne) {
  const struct {
    int32_t written, stored;
  } cases[] = {{0, 1}, {4, 1}, {3, 3}, {2, 2}, {1, 1}, {-7, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    TFakeCanvas canvas;
    canvas.SetCadType(c.written);
    EXPECT_EQ(canvas.CadType(), c.stored);
  }
}

// The draw colour starts at the settings' CurrentColor default, and the background colour starts
// at 0.
TEST(SettingsTest, CanvasPropertiesWriteTheSettingsAndRepaintWhereTheyShow) {
  TFakeCanvas canvas;
  EXPECT_EQ(canvas.DrawColor(), 0xFF32CD32u);
  EXPECT_EQ(canvas.BackgroundColor(), 0u);

  canvas.SetDrawColor(0xFF112233);
  EXPECT_EQ(canvas.S().CurrentColor, 0xFF112233u);
  // Setting the draw colour does not repaint.
  EXPECT_EQ(canvas.RedrawCount, 0);

  canvas.SetMousePan(false);
  EXPECT_FALSE(canvas.S().mouse_pan);
  canvas.SetShowAxis(true);
  EXPECT_TRUE(canvas.S().draw_axis_flag);
  canvas.SetBackgroundColor(0xFF000000);
  EXPECT_EQ(canvas.BackgroundColor(), 0xFF000000u);
  // Each of the mouse-pan, axis and background setters repaints once, so the count is 3.
  EXPECT_EQ(canvas.RedrawCount, 3);

  canvas.S().clipboard_on = true;
  // ClipboardOn reads the settings field, so a direct write to the field shows up at once.
  EXPECT_TRUE(canvas.ClipboardOn());
}

// SetCadSettings takes ownership of a new settings object. A null pointer is ignored, and the
// previous object stays in use.
TEST(SettingsTest, SettingsObjectCanBeReplacedButNotRemoved) {
  TFakeCanvas canvas;
  auto replacement = std::make_unique<TSettings>();
  replacement->pick_tolerance = 3;
  canvas.SetCadSettings(std::move(replacement));
  EXPECT_EQ(canvas.S().pick_tolerance, 3);
  canvas.SetCadSettings(nullptr);
  EXPECT_EQ(canvas.S().pick_tolerance, 3);
}

}  // namespace
