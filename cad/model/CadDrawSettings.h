// TSettings: every piece of canvas state other than the elements, with its initial values.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "geom/CadDrawTypes.h"

// Plot windows: 1 top, 2 front, 3 side, 4 isometric.
inline constexpr int32_t kPlotWindowCount = 4;

// Per-window values are indexed by the plot window number 1 to 4 exactly as written;
// element 0 exists only so that the numbers need no shifting and is never used.
template <class T>
using TPlotArray = std::array<T, kPlotWindowCount + 1>;

inline constexpr bool ValidPlotWindow(int32_t w) { return w >= 1 && w <= kPlotWindowCount; }

// Layers 0 to 254, indexed by the layer number.
inline constexpr int32_t kLayerCount = 255;

// A font as plain values; the widget turns it into a platform font.
// An empty family stands for the platform's default family.
struct TCadFont {
  std::string Family;
  float Size = 12;
};

enum class TBrushKind { None, Solid };

// A brush as plain values; the widget turns it into a platform brush.
struct TCadBrush {
  TBrushKind Kind = TBrushKind::Solid;
  TAlphaColor Color = 0;
};

// The plane of a numbered element view: row 0 is the plane's x axis in model
// coordinates, row 1 its y axis, row 2 its normal; (u, v, w) in the plane is the model
// point u * row 0 + v * row 1 + w * row 2. Defined marks the view for the CDL format.
struct TPlaneRecord {
  std::array<std::array<double, 3>, 3> Rows{};
  bool Defined = false;
};

// Fields are public and are written directly by the application and the canvas; only the
// FontFamily, FontSize and PenWidth properties validate. Settings have an identity (one per
// canvas, an open file handle), so they are not copied: Assign copies the view state.
class TSettings {
 public:
  TSettings();
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;

  // Copies the view, layer and pick state of Source; fonts, brushes, pens, extents,
  // coefficients, mouse positions, print and file fields keep this object's values.
  void Assign(const TSettings& Source);

  const std::string& FontFamily() const { return FFontFamily; }
  // Also puts an out-of-range font size back to 10 and starts a new default font
  // object, which does not take the name.
  void SetFontFamily(const std::string& Value);
  float FontSize() const { return FFontSize; }
  // A size outside 1 to 100, or not a number, is stored as 10.
  void SetFontSize(float Value);
  float PenWidth() const { return FPenWidth; }
  // Clamped to 1 to 5; not a number gives 1.
  void SetPenWidth(float Value);
  const TCadFont& Font() const { return FFont; }

  // ---- view, per plot window (1 top, 2 front, 3 side, 4 isometric) ----
  int32_t current_plot_window = 1;
  TPlotArray<float> x_plot_origin{};
  TPlotArray<float> y_plot_origin{};
  TPlotArray<double> screen_center_x{};
  TPlotArray<double> screen_center_y{};
  TPlotArray<double> last_screen_center_x{};
  TPlotArray<double> last_screen_center_y{};
  TPlotArray<double> view_height{};
  TPlotArray<double> last_view_height{};
  TPlotArray<double> xscale{};
  TPlotArray<double> yscale{};
  TPlotArray<TPlaneRecord> arc_view{};
  // The isometric rotation and the one before a rotate drag.
  double view_x = -70, view_y = 0, view_z = -20;
  double old_view_x = -70, old_view_y = 0, old_view_z = -20;
  double coff_ax = 0, coff_bx = 0, coff_cx = 0;
  double coff_ay = 0, coff_by = 0, coff_cy = 0;
  double coff_az = 0, coff_bz = 0, coff_cz = 0;
  // Drawing extents.
  double min_x = 0, min_y = 0, min_z = 0, max_x = 0, max_y = 0, max_z = 0;
  bool draw_axis_flag = false;
  int32_t redraw_mode = 1;

  // ---- style: what new elements get, and how strokes look ----
  TAlphaColor CurrentColor = 0xFF32CD32;
  int32_t current_linetype = 0;
  int32_t current_layer = 1;
  int32_t current_view = 1;
  std::array<bool, kLayerCount> visible_layer{};
  // Whether the layer is one of the canvas's and shown.
  bool LayerVisible(int32_t layer) const {
    return layer >= 0 && layer < kLayerCount && visible_layer[static_cast<size_t>(layer)];
  }
  std::string FFontFamily = "Tahoma";
  TCadFont FFont;  // kept for the component's user; nothing on screen is drawn with it
  float FFontSize = 10;
  float FPenWidth = 1;
  TCadBrush Draw_Pen{TBrushKind::Solid, 0xFF00FF00};
  TCadBrush solid_brush{TBrushKind::Solid, 0xFF00FFFF};
  bool anti_alias = false;
  bool linearcs = false;
  bool flash_flag = false;
  bool clipboard_on = false;

  // ---- picking ----
  bool pick_flag = false;
  int32_t type_of_pick = 0;
  int32_t pick_filter = 0;
  double pick_tolerance = 6;
  bool pick1 = false;
  bool intersection_element1 = false;
  bool intersection_element2 = false;
  double ChainTolerance = 0.0001;

  // ---- mouse (picture pixels) ----
  bool mouse_pan = true;
  float Mouse_x = 0;
  float Mouse_y = 0;
  TPointF begin_point;
  TPointF end_point;
  bool pan_flag = false;
  bool dynamic_rotate_flag = false;

  // ---- files ----
  int32_t cad_type = 0;
  std::string cdl_filename;
  std::ifstream cdlinfile;
  bool merge_cad = false;
  bool abort2 = false;
  bool metric_machine = false;  // the files' unit: millimetres, else inches
  // DXF files start with a HEADER section (version, units, extents); without it they hold
  // the entities alone.
  bool dxf_header = false;

  // ---- print ----
  bool print_on = false;  // set while a page is painted
  bool print_monochrome = false;
  float print_stroke_width = 1;
};
