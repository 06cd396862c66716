// Arcs as strokes.
#include "cad/model/ArcStroke.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/model/CadPlanar.h"

// The points come from the helper `at` evaluated at n+1 evenly spaced angles, where n follows the
// arc's on-screen length.
std::vector<TDPoint> arc_stroke_points(const TSettings& s, double cx, double cy, double cz,
                                       double r, double start_angle, double end_angle,
                                       int32_t view) {
  // `at` turns a radian angle into a point on the circle; views 1 to 4 multiply the x-y circle
  // point, as a row vector, by that view's arc_view matrix.
  auto at = [&](double t, TDPoint& out) {
    const double ct = std::cos(t), st = std::sin(t);
    switch (view) {
      case -1: out = {cx + r * ct, cy + r * st, cz}; return true;
      case -2: out = {cx + r * ct, cy, cz + r * st}; return true;
      case -3: out = {cx, cy + r * ct, cz + r * st}; return true;
      case 1:
      case 2:
      case 3:
      case 4: {
        const auto& m = s.arc_view[view].Rows;
        const double px = cx + r * ct, py = cy + r * st, pz = cz;
        out = {px * m[0][0] + py * m[1][0] + pz * m[2][0],
               px * m[0][1] + py * m[1][1] + pz * m[2][1],
               px * m[0][2] + py * m[1][2] + pz * m[2][2]};
        return true;
      }
      default: return false;
    }
  };
  std::vector<TDPoint> points;
  TDPoint from;
  // An unknown view ends here with no points, so the later calls to `at` need no check.
  if (!at(start_angle / kCadDegrees, from)) return points;
  const double sweep = ArcSweep(kArcCounterClockwise, start_angle, end_angle);
  const int32_t w = ValidPlotWindow(s.current_plot_window) ? s.current_plot_window : 1;
  double segments = 1;
  // Arc length times the window's x scale: r 100, sweep 90, xscale 1 gives about 157.1, trunc 157,
  // /10, 15 strokes.
  if (sweep > 0)
    segments = std::fabs(2 * std::numbers::pi * r) / (360 / std::fabs(sweep)) * s.xscale[w];
  // Held to 10..360 before converting, so huge or undefined lengths cannot overflow.
  int32_t n = 10;
  // A negative or NaN length fails both tests and keeps 10.
  if (segments >= 3600)
    n = 360;
  else if (segments >= 0)
    n = std::clamp(static_cast<int32_t>(std::trunc(segments)) / 10, 10, 360);
  // n strokes need n+1 points, the start included.
  points.reserve(static_cast<size_t>(n) + 1);
  points.push_back(from);
  for (int32_t i = 1; i <= n; ++i) {
    TDPoint to;
    at((start_angle + i * sweep / n) / kCadDegrees, to);
    points.push_back(to);
  }
  return points;
}
