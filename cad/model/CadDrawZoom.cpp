// TCadDrawModel: zoom operations, zoom box, pan, wheel, mouse handling and resize.
#include <cmath>

#include "cad/model/CadDrawModel.h"
#include "cad/model/CadRounding.h"

using cadmodel::RoundHalfEven;
using cadmodel::TruncToInt;

namespace {

// Factors for view_height: a positive wheel delta enlarges it by a tenth (zooms out), and any
// other delta shrinks it; 1.1 × 0.9 = 0.99, so one notch each way does not quite cancel.
constexpr double kWheelOut = 1.1;
constexpr double kWheelIn = 0.9;
// Pixels of mouse travel per degree of rotation.
constexpr double kPixelsPerDegree = 8;

}  // namespace

void TCadDrawModel::ZoomAll() {
  UpdateView(0, 0);
  UpdateView(0, 0);
  Redraw();
  DoZoom();
}

// Mode 4 halves the view height, so the drawing looks twice as large; ZoomHalf uses mode 3.
void TCadDrawModel::ZoomDouble() {
  UpdateView(4, 0);
  Redraw();
  DoZoom();
}

void TCadDrawModel::ZoomHalf() {
  UpdateView(3, 0);
  Redraw();
  DoZoom();
}

// Mode 2 swaps with the stored view, so a second call returns.
void TCadDrawModel::ZoomLast() {
  UpdateView(2, 0);
  Redraw();
  DoZoom();
}

// Divides the view height, so factor 2 zooms in like ZoomDouble.
void TCadDrawModel::ZoomByFactor(float factor) {
  if (factor == 0 || !std::isfinite(factor)) return;
  UpdateView(5, factor);
  Redraw();
  DoZoom();
}

void TCadDrawModel::ZoomToBox(int32_t w, int32_t W, int32_t H, int32_t x1, int32_t y1, int32_t x2,
                              int32_t y2) {
  // A box or picture without area is ignored.
  if (!ValidPlotWindow(w) || x1 == x2 || y1 == y2 || W <= 0 || H <= 0) return;
  TSettings& s = *FSettings;
  s.last_view_height[w] = s.view_height[w];
  s.last_screen_center_x[w] = s.screen_center_x[w];
  s.last_screen_center_y[w] = s.screen_center_y[w];

  // Wide integers: the corners may lie anywhere in the 32-bit range.
  const double dx = std::fabs(static_cast<double>(x1) - x2);
  const double dy = std::fabs(static_cast<double>(y1) - y2);
  // The box's relatively longer side decides: an 800 x 600 picture and a 200 x 100 box divide the
  // height by 800 / 200 = 4.
  if (dy < dx)
    s.view_height[w] = s.view_height[w] / (W / dx);
  else
    s.view_height[w] = s.view_height[w] / (H / dy);
  if (s.view_height[w] < kMinViewHeight) s.view_height[w] = kMinViewHeight;

  // The centre moves by the box middle's offset from the picture middle at the old scale, which is
  // why ComputeScale comes after: cx 500, W 800 and xscale 20 add 5 units.
  const double cx = RoundHalfEven((static_cast<double>(x2) - x1) / 2 + x1);
  const double cy = RoundHalfEven((static_cast<double>(y2) - y1) / 2 + y1);
  // The picture's middle is a whole pixel: the integer halves are meant.
  s.screen_center_x[w] += (cx - W / 2) / s.xscale[w];  // NOLINT(bugprone-integer-division)
  s.screen_center_y[w] += (cy - H / 2) / s.yscale[w];  // NOLINT(bugprone-integer-division)

  ComputeScale(w, static_cast<float>(H));
  PlaceOrigin(w, W, H);
}

void TCadDrawModel::ZoomWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const TPixelSize size = GetPixelSize();
  if (size.Width <= 0 || size.Height <= 0) return;
  ZoomToBox(FSettings->current_plot_window, size.Width, size.Height, x1, y1, x2, y2);
  Redraw();
  DoZoom();
}

// Arms the box: MouseDown places it, MouseMove with the left button sizes it, and MouseUp zooms to
// it.
void TCadDrawModel::PickZoomWindow() {
  FZoomWindow = true;
  FZoomBoxPlaced = false;
  SetCanvasCursor(TCadCursor::crCross);
}

// Scale and origin follow the picture's pixels, as in every view update, so that a pan
// and the next zoom agree at any screen scale.
void TCadDrawModel::Pan(double x, double Y) {
  const int32_t w = FSettings->current_plot_window;
  if (!ValidPlotWindow(w) || !std::isfinite(x) || !std::isfinite(Y)) return;
  // x and Y are in projected units, not pixels.
  FSettings->screen_center_x[w] += x;
  FSettings->screen_center_y[w] += Y;
  UpdateView(-1, 0);
  Redraw();
}

void TCadDrawModel::MouseDown(TMouseButton, TShiftState, float X, float Y) {
  TSettings& s = *FSettings;
  s.pan_flag = false;
  if (FZoomWindow) {
    // The box is kept in control coordinates, while Mouse_x and Mouse_y are in picture pixels
    // (times PictureScale).
    FZoomBox = TZoomBox{true, X, Y, 1, 1};
    FZoomBoxPlaced = true;
    ZoomBoxChanged();
  }
  const float scale = PictureScale();
  s.Mouse_x = X * scale;
  s.Mouse_y = Y * scale;
  s.begin_point = TPointF{s.Mouse_x, s.Mouse_y};
}

void TCadDrawModel::MousePanStep(float X, float Y) {
  TSettings& s = *FSettings;
  const int32_t w = s.current_plot_window;
  if (!ValidPlotWindow(w)) return;
  // Dragging 40 pixels right at xscale 20 moves the centre 2 units left, so the drawing follows
  // the mouse.
  const double dx = s.Mouse_x - std::trunc(X);
  const double dy = s.Mouse_y - std::trunc(Y);
  s.screen_center_x[w] += dx / s.xscale[w];
  s.screen_center_y[w] += dy / s.yscale[w];
  UpdateView(-1, 0);
  s.pan_flag = true;
  DrawFastPreview();
}

void TCadDrawModel::MouseRotateStep(float X, float Y) {
  TSettings& s = *FSettings;
  s.dynamic_rotate_flag = true;
  // Vertical travel turns view_x and horizontal travel turns view_y: 16 pixels up lower view_x by
  // 2 degrees.
  s.view_x = NormalizeAngle(s.view_x - (s.Mouse_y - Y) / kPixelsPerDegree);
  s.view_y = NormalizeAngle(s.view_y - (s.Mouse_x - X) / kPixelsPerDegree);
  // Kept so that SetView(vISO) from another window restores these angles.
  if (s.current_plot_window == 4) {
    s.old_view_x = s.view_x;
    s.old_view_y = s.view_y;
    s.old_view_z = s.view_z;
  }
  // The top view does not use the rotation, so its picture does not change.
  if (s.current_plot_window != 1) {
    ComputeCoefficients();
    DrawFastPreview();
  }
  DoChangeView();
}

bool TCadDrawModel::MouseMove(TShiftState Shift, float X, float Y) {
  TSettings& s = *FSettings;
  const float scale = PictureScale();
  const float px = X * scale;
  const float py = Y * scale;

  // Shift must equal the combination exactly; box sizing returns false, and everything else
  // returns true.
  if (FZoomWindow && Shift == ssLeft) {
    s.Mouse_x = px;
    s.Mouse_y = py;
    FZoomBox.Width = X - FZoomBox.Left;
    FZoomBox.Height = Y - FZoomBox.Top;
    ZoomBoxChanged();
    return false;
  }
  if ((Shift == ssMiddle || Shift == (ssCtrl | ssLeft)) && s.mouse_pan)
    MousePanStep(px, py);
  else if (Shift == (ssAlt | ssLeft))
    MouseRotateStep(px, py);
  else
    s.pan_flag = false;
  // Stored after the step, which measures from the previous position.
  s.Mouse_x = px;
  s.Mouse_y = py;
  return true;
}

bool TCadDrawModel::MouseUp(TMouseButton, TShiftState, float X, float Y) {
  TSettings& s = *FSettings;
  const float scale = PictureScale();
  s.end_point = TPointF{X * scale, Y * scale};

  if (FZoomWindow) {
    FZoomWindow = false;
    SetCanvasCursor(TCadCursor::crDefault);
    FZoomBox.Visible = false;
    ZoomBoxChanged();
    if (FZoomBoxPlaced) {
      FZoomBoxPlaced = false;
      const TZoomBox& b = FZoomBox;
      // ZoomToBox takes absolute sizes, so a box dragged up or left works too.
      ZoomWindow(TruncToInt(b.Left * scale), TruncToInt(b.Top * scale),
                 TruncToInt((b.Left + b.Width) * scale), TruncToInt((b.Top + b.Height) * scale));
    }
    return false;
  }

  // A pending pick wins over the redraw after a pan or rotation.
  if (s.pick_flag) {
    s.pick_flag = false;
    PickAt(s.pick_filter, TruncToInt(s.end_point.X), TruncToInt(s.end_point.Y));
  } else if (s.dynamic_rotate_flag || s.pan_flag) {
    s.dynamic_rotate_flag = false;
    s.pan_flag = false;
    Redraw();
  }
  // Wheel previews get their full redraw on the next button release.
  EndWheelZoom();
  return true;
}

void TCadDrawModel::EndWheelZoom() {
  if (!FWheelZoomFlag) return;
  FWheelZoomFlag = false;
  Redraw();
}

// Zooms about the projected point under the mouse, so that it stays under the mouse in
// every window.
void TCadDrawModel::MouseWheel(int32_t WheelDelta) {
  TSettings& s = *FSettings;
  const int32_t w = s.current_plot_window;
  if (!ValidPlotWindow(w)) return;
  const TDPoint p = PixelToProjected(w, TruncToInt(s.Mouse_x), TruncToInt(s.Mouse_y));
  const double k = WheelDelta > 0 ? kWheelOut : kWheelIn;
  // p.x 10, centre 0 and k 1.1 give centre -1, so p keeps its pixel while the height grows by k.
  s.screen_center_x[w] = p.x + (s.screen_center_x[w] - p.x) * k;
  s.screen_center_y[w] = p.y + (s.screen_center_y[w] - p.y) * k;
  s.view_height[w] = s.view_height[w] * k;
  UpdateView(-1, 0);
  // Above kWheelPreviewThreshold elements only a fast preview is drawn; EndWheelZoom redraws
  // later.
  if (FElements->Count() <= kWheelPreviewThreshold) {
    Redraw();
  } else {
    FWheelZoomFlag = true;
    DrawFastPreview();
  }
}

void TCadDrawModel::Resized() {
  const TPixelSize size = GetPixelSize();
  if (size.Width <= 0 || size.Height <= 0) return;
  SetBitmapSize(size.Width, size.Height);
  // Fits the extents into the new size.
  ZoomAll();
}
