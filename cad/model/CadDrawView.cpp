// TCadDrawModel: view rotation, projection, scale and origin, view update, extents and view
// changes.
#include <algorithm>
#include <cmath>

#include "cad/model/CadDrawModel.h"
#include "cad/model/CadRounding.h"

using cadmodel::RoundHalfEven;
using cadmodel::ToSingle;
using cadmodel::TruncToInt;

namespace {

// Half-height that HoldViewLimits restores when a window's view height is not finite.
constexpr double kInitialViewHeight = 10;
// Smallest picture side used for scaling, so that a collapsed control divides by nothing.
constexpr int32_t kMinPictureSide = 4;
// The fit leaves this share of the smaller picture side as margin.
constexpr double kFitMargin = 0.1;

// Degrees; IsoProject divides each by kCadDegrees before taking its sine.
constexpr double kIsoA = 54.7356;
constexpr double kIsoB = 60;
constexpr double kIsoC = 30;

struct TAngles {
  double x, y, z;
};
// Indexed by plot window number, so row 0 only pads; SetStandardAngles copies a row into view_x,
// view_y and view_z.
constexpr TAngles kStandardAngles[kPlotWindowCount + 1] = {
    {0, 0, 0}, {0, 0, 0}, {-90, 0, 0}, {-90, 0, -90}, {-70, 0, -20}};

// Clamps to plus or minus kPixelLimit before narrowing to float; NaN fails both tests and passes
// through unchanged.
float ToPixelValue(double v) {
  if (v > kPixelLimit) return kPixelLimit;
  if (v < -kPixelLimit) return -kPixelLimit;
  return static_cast<float>(v);
}

}  // namespace

// Fills coff_* with Rx(view_x)·Ry(view_y)·Rz(view_z), row by row, so a point turns about z, then
// y, then x; it must run after the angles change and before ProjectPoint uses them.
void TCadDrawModel::ComputeCoefficients() {
  TSettings& s = *FSettings;
  const double X = s.view_x / kCadDegrees;
  const double Y = s.view_y / kCadDegrees;
  const double Z = s.view_z / kCadDegrees;
  const double sx = std::sin(X), cx = std::cos(X);
  const double sy = std::sin(Y), cy = std::cos(Y);
  const double sz = std::sin(Z), cz = std::cos(Z);
  s.coff_ax = cy * cz;
  s.coff_bx = -cy * sz;
  s.coff_cx = sy;
  s.coff_ay = sx * sy * cz + cx * sz;
  s.coff_by = -sx * sy * sz + cx * cz;
  s.coff_cy = -sx * cy;
  s.coff_az = -cx * sy * cz + sx * sz;
  s.coff_bz = cx * sy * sz + sx * cz;
  s.coff_cz = cx * cy;
}

// For example, xscale 20, origin 160 and Xp 1.5 give 190, rounded half to even; a non-finite
// result gives no point.
std::optional<TPointF> TCadDrawModel::ToPixel(int32_t w, float Xp, float Yp) const {
  const TSettings& s = *FSettings;
  const double px = RoundHalfEven(Xp * s.xscale[w] + s.x_plot_origin[w]);
  const double py = RoundHalfEven(Yp * s.yscale[w] + s.y_plot_origin[w]);
  if (!std::isfinite(px) || !std::isfinite(py)) return std::nullopt;
  return TPointF{ToPixelValue(px), ToPixelValue(py)};
}

// Window 1 drops z and the rotation; every other valid window uses the first two coefficient rows.
std::optional<TPointF> TCadDrawModel::ProjectPoint(double x, double y, double z) const {
  const TSettings& s = *FSettings;
  const int32_t w = s.current_plot_window;
  if (!ValidPlotWindow(w)) return std::nullopt;
  if (w == 1) return ToPixel(w, ToSingle(x), ToSingle(y));
  return ToPixel(w, ToSingle(s.coff_ax * x + s.coff_bx * y + s.coff_cx * z),
                 ToSingle(s.coff_ay * x + s.coff_by * y + s.coff_cy * z));
}

// Never rotates, whatever the window.
std::optional<TPointF> TCadDrawModel::ProjectFlat(double x, double y) const {
  const int32_t w = FSettings->current_plot_window;
  if (!ValidPlotWindow(w)) return std::nullopt;
  return ToPixel(w, ToSingle(x), ToSingle(y));
}

// Uses only xscale: 2.5 units at 20 pixels per unit give 50.
std::optional<float> TCadDrawModel::PixelLength(double Length) const {
  const int32_t w = FSettings->current_plot_window;
  if (!ValidPlotWindow(w)) return std::nullopt;
  const double v = RoundHalfEven(Length * FSettings->xscale[w]);
  if (!std::isfinite(v)) return std::nullopt;
  return ToPixelValue(v);
}

// Negative heights are raised to kMinViewHeight too; there is no upper limit.
void TCadDrawModel::HoldViewLimits(int32_t w) {
  double& vh = FSettings->view_height[w];
  if (!std::isfinite(vh))
    vh = kInitialViewHeight;
  else if (vh < kMinViewHeight)
    vh = kMinViewHeight;
}

// view_height units span half of h: h 400 and height 10 give xscale 20 and yscale -20, negative
// because pixel rows grow downward. A bad window or h keeps the old scale.
void TCadDrawModel::ComputeScale(int32_t w, float h) {
  if (!ValidPlotWindow(w) || !std::isfinite(h) || !(h > 0)) return;
  HoldViewLimits(w);
  TSettings& s = *FSettings;
  s.xscale[w] = (h / 2.0) / s.view_height[w];
  s.yscale[w] = -s.xscale[w];
}

// Puts the window's centre on the middle pixel of a W x H picture.
void TCadDrawModel::PlaceOrigin(int32_t w, int32_t W, int32_t H) {
  // W 401, centre x 2 and xscale 20 give origin 200 - 40 = 160, and ToPixel then maps 2 to 200;
  // non-finite centres become 0 first.
  TSettings& s = *FSettings;
  if (!std::isfinite(s.screen_center_x[w])) s.screen_center_x[w] = 0;
  if (!std::isfinite(s.screen_center_y[w])) s.screen_center_y[w] = 0;
  // The picture's middle is a whole pixel: the integer halves are meant.
  // NOLINTNEXTLINE(bugprone-integer-division)
  s.x_plot_origin[w] = ToPixelValue(W / 2 - RoundHalfEven(s.screen_center_x[w] * s.xscale[w]));
  // NOLINTNEXTLINE(bugprone-integer-division)
  s.y_plot_origin[w] = ToPixelValue(H / 2 - RoundHalfEven(s.screen_center_y[w] * s.yscale[w]));
}

// Measures the extents in pixels at the window's present scale and sets the height that
// makes the larger of them fill the smaller picture side less a margin. ZoomAll runs it
// twice, since the first measurement is taken at the old scale.
void TCadDrawModel::FitExtents(int32_t w, int32_t W, int32_t H) {
  // Kept for UpdateView mode 2, the ZoomLast swap.
  TSettings& s = *FSettings;
  s.last_view_height[w] = s.view_height[w];
  s.last_screen_center_x[w] = s.screen_center_x[w];
  s.last_screen_center_y[w] = s.screen_center_y[w];

  const auto column = [&](double v) { return RoundHalfEven(v * s.xscale[w] + s.x_plot_origin[w]); };
  const auto row = [&](double v) { return RoundHalfEven(v * s.yscale[w] + s.y_plot_origin[w]); };
  const double dx = std::fabs(column(s.min_x) - column(s.max_x));
  const double dy = std::fabs(row(s.min_y) - row(s.max_y));
  // For example, 800 x 600 gives m 600, margin 60 and usable 540.
  const double m = std::min(W, H);
  const double usable = m - RoundHalfEven(kFitMargin * m);

  // Height 10 with dx 270 and usable 540 becomes 5, doubling the scale so that dx fills 540
  // pixels.
  if (dx != 0 && dy != 0) {
    s.view_height[w] = s.view_height[w] / (usable / std::max(dx, dy));
  } else {
    // With no width or no height in pixels, a model height of at least kMinViewHeight becomes the
    // half-height, so the drawing spans half the picture height.
    const double height = s.max_y - s.min_y;
    if (height >= kMinViewHeight) {
      s.view_height[w] = height;
    } else if (dx != 0) {
      // A drawing without height (a horizontal line) is fitted by its width rather than
      // shrunk to the smallest view away from it.
      s.view_height[w] = s.view_height[w] / (usable / dx);
    } else {
      // A point, or a drawing smaller than a pixel: the smallest view around its middle.
      const double midX = s.min_x + (s.max_x - s.min_x) / 2;
      const double midY = s.min_y + (s.max_y - s.min_y) / 2;
      s.view_height[w] = kMinViewHeight;
      s.min_x = midX - kMinViewHeight;
      s.max_x = midX + kMinViewHeight;
      s.min_y = midY - kMinViewHeight;
      s.max_y = midY + kMinViewHeight;
    }
  }
  if (s.view_height[w] < kMinViewHeight) s.view_height[w] = kMinViewHeight;

  // The middle of the extents, which the point case above may have replaced.
  s.screen_center_x[w] = s.min_x + (s.max_x - s.min_x) / 2;
  s.screen_center_y[w] = s.min_y + (s.max_y - s.min_y) / 2;
  // In window 4 the middle passes through IsoProject with z 0 before it becomes the centre.
  if (w == 4) {
    const TDPoint iso = IsoProject(s.screen_center_x[w], s.screen_center_y[w], 0);
    s.screen_center_x[w] = iso.x;
    s.screen_center_y[w] = iso.y;
  }
}

// Mode 0 fits the extents, 2 swaps with the last view, 3 doubles the half-height, 4 halves it and
// 5 divides it by factor; any other value, such as -1, only recomputes scale and origin.
void TCadDrawModel::UpdateView(double mode, float factor) {
  TSettings& s = *FSettings;
  const int32_t w = s.current_plot_window;
  if (!ValidPlotWindow(w)) return;
  const TPixelSize size = GetPixelSize();
  const int32_t W = std::max(size.Width, kMinPictureSide);
  const int32_t H = std::max(size.Height, kMinPictureSide);

  if (mode == 0) {
    FitExtents(w, W, H);
  } else if (mode == 2) {
    // A swap, so a second mode 2 undoes the first.
    std::swap(s.view_height[w], s.last_view_height[w]);
    std::swap(s.screen_center_x[w], s.last_screen_center_x[w]);
    std::swap(s.screen_center_y[w], s.last_screen_center_y[w]);
  } else if (mode == 3) {
    s.view_height[w] = 2 * s.view_height[w];
  } else if (mode == 4) {
    s.view_height[w] = s.view_height[w] / 2;
    // last_view_height follows, so a later mode 2 swaps only the centres.
    s.last_view_height[w] = s.view_height[w];
  } else if (mode == 5) {
    // A zero or non-finite factor changes nothing, but the view is still recomputed.
    if (factor != 0 && std::isfinite(factor)) {
      s.view_height[w] = s.view_height[w] / factor;
      s.last_view_height[w] = s.view_height[w];
    }
  }
  // Order matters: the scale uses the held height, and PlaceOrigin reads the new scale.
  HoldViewLimits(w);
  ComputeScale(w, static_cast<float>(H));
  PlaceOrigin(w, W, H);
}

// The inverse of ToPixel without rounding; the caller checks the window, and the scales must be
// non-zero.
TDPoint TCadDrawModel::PixelToProjected(int32_t w, int32_t px, int32_t py) const {
  const TSettings& s = *FSettings;
  return TDPoint{(px - static_cast<double>(s.x_plot_origin[w])) / s.xscale[w],
                 (py - static_cast<double>(s.y_plot_origin[w])) / s.yscale[w], 0};
}

// Window 1 gives x and y, 2 gives x and z, 3 gives y and z, and 4 goes through IsoProject and
// takes (-y, x); an invalid window gives the zero point.
TDPoint TCadDrawModel::PixelToModel(int32_t w, int32_t px, int32_t py) const {
  if (!ValidPlotWindow(w)) return TDPoint{};
  const TDPoint m = PixelToProjected(w, px, py);
  switch (w) {
    case 1: return TDPoint{m.x, m.y, 0};
    case 2: return TDPoint{m.x, 0, m.y};
    case 3: return TDPoint{0, m.x, m.y};
    default: {
      const TDPoint iso = IsoProject(m.x, m.y, 0);
      return TDPoint{-iso.y, iso.x, 0};
    }
  }
}

// Float pixels truncate toward zero.
TDPoint TCadDrawModel::PixelToCoord(float x, float Y) const {
  return PixelToModel(FSettings->current_plot_window, TruncToInt(x), TruncToInt(Y));
}

TDPoint TCadDrawModel::IsoProject(double p, double q, double r) {
  const double a = kIsoA / kCadDegrees;
  const double b = kIsoB / kCadDegrees;
  const double c = kIsoC / kCadDegrees;
  return TDPoint{std::sin(a) * (p + q) * std::sin(b), (std::sin(c) * (q - p) + r) * std::sin(a), 0};
}

void TCadDrawModel::SetExtents() { RecomputeExtents(*FElements, *FSettings); }

// The coefficients are not recomputed here.
void TCadDrawModel::SetStandardAngles(int32_t w) {
  if (!ValidPlotWindow(w)) return;
  TSettings& s = *FSettings;
  s.view_x = kStandardAngles[w].x;
  s.view_y = kStandardAngles[w].y;
  s.view_z = kStandardAngles[w].z;
}

TDView TCadDrawModel::view() const {
  const int32_t w = FSettings->current_plot_window;
  return ValidPlotWindow(w) ? static_cast<TDView>(w - 1) : vTOP;
}

void TCadDrawModel::SetView(TDView V) {
  if (V < vTOP || V > vISO) return;
  TSettings& s = *FSettings;
  // In window 4 the standard iso angles are reset and remembered in old_view_*; from another
  // window the remembered angles return.
  if (V == vISO) {
    if (s.current_plot_window == 4) {
      SetStandardAngles(4);
      s.old_view_x = s.view_x;
      s.old_view_y = s.view_y;
      s.old_view_z = s.view_z;
    } else {
      s.view_x = s.old_view_x;
      s.view_y = s.old_view_y;
      s.view_z = s.old_view_z;
    }
  }
  // Window numbers run one above the TDView values.
  s.current_plot_window = static_cast<int32_t>(V) + 1;
  if (V != vISO) SetStandardAngles(s.current_plot_window);
  DoChangeView();
  Redraw();
}

// Any rotation moves to window 4; old_view_* stays as it was.
void TCadDrawModel::RotateView(double x, double Y, double Z) {
  if (!std::isfinite(x) || !std::isfinite(Y) || !std::isfinite(Z)) return;
  TSettings& s = *FSettings;
  s.view_x = x;
  s.view_y = Y;
  s.view_z = Z;
  s.current_plot_window = 4;
  DoChangeView();
  Redraw();
}

double TCadDrawModel::CenterX() const {
  const int32_t w = FSettings->current_plot_window;
  return ValidPlotWindow(w) ? FSettings->screen_center_x[w] : 0;
}

double TCadDrawModel::CenterY() const {
  const int32_t w = FSettings->current_plot_window;
  return ValidPlotWindow(w) ? FSettings->screen_center_y[w] : 0;
}

// Stores the value only; the origin moves at the next UpdateView.
void TCadDrawModel::SetCenterX(double Value) {
  const int32_t w = FSettings->current_plot_window;
  if (ValidPlotWindow(w) && std::isfinite(Value)) FSettings->screen_center_x[w] = Value;
}

void TCadDrawModel::SetCenterY(double Value) {
  const int32_t w = FSettings->current_plot_window;
  if (ValidPlotWindow(w) && std::isfinite(Value)) FSettings->screen_center_y[w] = Value;
}

void TCadDrawModel::ViewCenter(double x, double Y) {
  if (!std::isfinite(x) || !std::isfinite(Y)) return;
  SetCenterX(x);
  SetCenterY(Y);
  // Mode -1 keeps the height and only moves the origin.
  UpdateView(-1, 0);
  Redraw();
}

// Twice the stored half-height.
double TCadDrawModel::ViewSize() const {
  const int32_t w = FSettings->current_plot_window;
  return ValidPlotWindow(w) ? 2 * FSettings->view_height[w] : 0;
}

void TCadDrawModel::SetViewSize(double Value) {
  const int32_t w = FSettings->current_plot_window;
  if (!ValidPlotWindow(w) || !std::isfinite(Value)) return;
  // UpdateView raises a small or negative size to kMinViewHeight.
  FSettings->view_height[w] = Value / 2;
  UpdateView(-1, 0);
  DoChangeView();
  Redraw();
}

// x is the UpdateView mode, so 0 fits the extents; no redraw follows.
void TCadDrawModel::SetScale(double x) { UpdateView(x, 0); }

void TCadDrawModel::NewOrigin(double x, double Y, double Z) {
  if (!std::isfinite(x) || !std::isfinite(Y) || !std::isfinite(Z)) return;
  // Moves every element through ShiftAllElements; the view is left as it is.
  ShiftAllElements(x, Y, Z);
  Redraw();
}

// 400 x 300 at scale 1.5 gives 600 x 450.
TPixelSize TCadDrawModel::GetPixelSize() const {
  const TControlSize size = ControlSize();
  const double scale = PictureScale();
  return TPixelSize{TruncToInt(static_cast<double>(size.Width) * scale),
                    TruncToInt(static_cast<double>(size.Height) * scale)};
}
