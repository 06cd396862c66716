// Planar helpers: distance, direction, angle normalisation, arc ends and sweeps.
#include "cad/model/CadPlanar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/CadCalc.h"

namespace {
constexpr double kAxisNudge = 1E-7;
constexpr double kFullTurn = 360;
}  // namespace

double PlanarDistance(double x1, double y1, double x2, double y2) {
  // The calculator's distance follows the same rule, cut-off and NaN handling included.
  return TCadCalc::Distance(x1, y1, x2, y2);
}

// Inside the guard it defers to PlanarDistance, so both give the same number there; beyond it on
// either axis it switches to std::hypot. Example: (0,0) and (200000,0) give 200000 here, where
// PlanarDistance gives 0.
double TrueDistance(double x1, double y1, double x2, double y2) {
  const double dx = std::fabs(x1 - x2);
  const double dy = std::fabs(y1 - y2);
  // NaN is checked first because it fails every comparison below and would otherwise go on to
  // std::hypot.
  if (std::isnan(dx) || std::isnan(dy)) return std::numeric_limits<double>::infinity();
  if (dx <= kPlanarDistanceGuard && dy <= kPlanarDistanceGuard)
    return PlanarDistance(x1, y1, x2, y2);
  return std::hypot(dx, dy);
}

double PointAngle(double cx, double cy, double px, double py) {
  if (cx == px && cy == py) return 0;
  double dy = std::fabs(py - cy);
  // Example from (0,0) to (5,0): dy becomes 1E-7 and cy moves up by it, so t is about 1.1E-6
  // degrees. The flag below then holds, so the result is 360 - t, just under 360.
  const bool raisedY = dy == 0;
  if (raisedY) {
    dy = kAxisNudge;
    cy += kAxisNudge;
  }
  double dx = std::fabs(px - cx);
  const bool raisedX = dx == 0;
  if (raisedX) {
    dx = kAxisNudge;
    cx += kAxisNudge;
  }
  // t is the angle against the x axis worked out from absolute differences, so it lies within [0,
  // 90]; the branches below move it into its quadrant.
  const double t = std::atan(dy / dx) * kCadDegrees;
  // The flags keep the side the nudge stands for where it is too small to move a
  // large coordinate.
  const bool left = raisedX || px < cx;
  const bool below = raisedY || py < cy;
  double a = t;
  if (left && !below)
    a = 180 - t;
  else if (left && below)
    a = 180 + t;
  else if (below)
    a = kFullTurn - t;
  return NormalizeAngle(a);
}

double NormalizeAngle(double a) {
  // Same rule as the calculator's, which is exact for every double.
  return TCadCalc::FixAngle(a);
}

void ArcEndPoints(const TDArc& Arc, TDPoint& Start, TDPoint& End) {
  const double s = Arc.sa / kCadDegrees;
  const double e = Arc.ea / kCadDegrees;
  Start.x = Arc.Center.x + Arc.r * std::cos(s);
  Start.y = Arc.Center.y + Arc.r * std::sin(s);
  End.x = Arc.Center.x + Arc.r * std::cos(e);
  End.y = Arc.Center.y + Arc.r * std::sin(e);
}

double ArcSweep(int32_t Kind, double a, double b) {
  const bool clockwise = Kind == kArcClockwise;
  // Example: from 350 to 10, a > b, so counter-clockwise gives 360 - 340 = 20 and clockwise gives
  // 340.
  if (a < b) return clockwise ? kFullTurn - (b - a) : b - a;
  if (a > b) return clockwise ? a - b : kFullTurn - (a - b);
  return kFullTurn;
}

bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin,
                 double xmax, double ymax) {
  // The segment is x1 + t*dx for t in [0, 1]. Each rectangle edge either raises t0, where the line
  // enters, or lowers t1, where it leaves. Bounds that cross mean nothing of the segment is
  // inside.
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
  }
  // The new start is kept aside because the new end still needs the old x1 and y1. Example: (-5,5)
  // to (5,5) in [0,10] gives t0 = 0.5 and t1 = 1, so the result is (0,5) to (5,5).
  const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = nx1;
  y1 = ny1;
  return true;
}
