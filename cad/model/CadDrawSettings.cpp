// TSettings: initial values, Assign and the validating properties.
#include "cad/model/CadDrawSettings.h"

#include <cmath>

namespace {

// Font sizes from 1 to 100 inclusive are kept; the setters store 10 for anything outside that
// range.
constexpr float kMinFontSize = 1;
constexpr float kMaxFontSize = 100;
constexpr float kFallbackFontSize = 10;
constexpr float kMinPenWidth = 1;
constexpr float kMaxPenWidth = 5;

constexpr double kInitialViewHeight = 10;
constexpr float kInitialPlotOrigin = 10;

bool FontSizeInRange(float Size) { return Size >= kMinFontSize && Size <= kMaxFontSize; }

}  // namespace

// Every layer starts visible. Each plot window 1 to 4 starts with origin 10, view height 10,
// xscale 1 and yscale -1; index 0 of each array is left alone.
TSettings::TSettings() {
  visible_layer.fill(true);
  for (int32_t w = 1; w <= kPlotWindowCount; ++w) {
    x_plot_origin[w] = kInitialPlotOrigin;
    y_plot_origin[w] = kInitialPlotOrigin;
    view_height[w] = kInitialViewHeight;
    xscale[w] = 1;
    yscale[w] = -1;
  }
  // Rows are the plane's x axis, y axis and normal. The top view is the identity, the front maps v
  // to model z with normal -y, and the side maps u to y and v to z with normal x. The isometric
  // window gets all-zero rows but is still marked defined.
  arc_view[1] = {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, true};
  arc_view[2] = {{{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}, true};
  arc_view[3] = {{{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}, true};
  arc_view[4] = {{}, true};
}

void TSettings::Assign(const TSettings& Source) {
  current_view = Source.current_view;
  pick_filter = Source.pick_filter;
  pick_tolerance = Source.pick_tolerance;
  // Transient flags (pick, intersection, abort, pan, type of pick) are reset rather than copied,
  // so no pick or drag in progress carries over.
  pick1 = false;
  intersection_element1 = false;
  intersection_element2 = false;
  current_layer = Source.current_layer;
  CurrentColor = Source.CurrentColor;
  abort2 = false;
  cdl_filename = Source.cdl_filename;

  // Only the Defined mark is copied; this object's plane rows stay as they were.
  for (int32_t w = 1; w <= kPlotWindowCount; ++w) arc_view[w].Defined = Source.arc_view[w].Defined;

  print_monochrome = Source.print_monochrome;
  current_plot_window = Source.current_plot_window;
  visible_layer = Source.visible_layer;

  for (int32_t w = 1; w <= kPlotWindowCount; ++w) {
    xscale[w] = Source.xscale[w];
    yscale[w] = Source.yscale[w];
    x_plot_origin[w] = Source.x_plot_origin[w];
    y_plot_origin[w] = Source.y_plot_origin[w];
    view_height[w] = Source.view_height[w];
    screen_center_x[w] = Source.screen_center_x[w];
    screen_center_y[w] = Source.screen_center_y[w];
    last_screen_center_x[w] = Source.last_screen_center_x[w];
    last_screen_center_y[w] = Source.last_screen_center_y[w];
  }

  view_x = Source.view_x;
  view_y = Source.view_y;
  view_z = Source.view_z;
  old_view_x = Source.old_view_x;
  old_view_y = Source.old_view_y;
  old_view_z = Source.old_view_z;
  mouse_pan = Source.mouse_pan;
  pan_flag = false;
  pick_flag = false;
  type_of_pick = 0;
  metric_machine = Source.metric_machine;
  draw_axis_flag = Source.draw_axis_flag;
  linearcs = Source.linearcs;
}

void TSettings::SetFontFamily(const std::string& Value) {
  FFontFamily = Value;
  if (!FontSizeInRange(FFontSize)) FFontSize = kFallbackFontSize;
  // The font object is rebuilt with its default family and size 12, not FFontSize.
  FFont = TCadFont{};
}

void TSettings::SetFontSize(float Value) {
  // Not a number fails both range comparisons, so it also gives 10; for example 150 gives 10.
  FFontSize = FontSizeInRange(Value) ? Value : kFallbackFontSize;
  FFont.Size = FFontSize;
}

void TSettings::SetPenWidth(float Value) {
  if (std::isnan(Value)) Value = kMinPenWidth;
  // For example 7 becomes 5 and 0.5 becomes 1.
  FPenWidth = std::fmin(std::fmax(Value, kMinPenWidth), kMaxPenWidth);
}
