// Planar helpers shared by construction, the view, picking and the file formats.
#pragma once

#include <cstdint>

#include "geom/CadDrawTypes.h"

// Degrees per radian as the canvas converts (the calculator uses a shorter factor).
inline constexpr double kCadDegrees = 57.2957795131;

// Beyond this difference on either axis PlanarDistance reports 0.
inline constexpr double kPlanarDistanceGuard = 100000;

// Plane distance; 0 when x or y differ by more than kPlanarDistanceGuard, for equal
// points and when a coordinate is not a number. File formats rely on that 0.
double PlanarDistance(double x1, double y1, double x2, double y2);

// Plane distance for comparisons: equal to PlanarDistance inside its guard, the true
// distance beyond it (where PlanarDistance would call far points coincident), and
// infinite when a coordinate is not a number.
double TrueDistance(double x1, double y1, double x2, double y2);

// Direction of (px, py) seen from (cx, cy) in degrees, [0, 360); 0 for equal points.
// An exact 0 difference on an axis counts as 1E-7, so axis directions are a hair off
// 0, 90, 180 and 270 (the x axis to the right reads just under 360).
double PointAngle(double cx, double cy, double px, double py);

// Brings an angle into [0, 360) as repeated steps of 360 would; ends for every double,
// and infinities and NaN give 0. A tiny negative angle gives exactly 360.
double NormalizeAngle(double a);

// x and y of the arc's start and end; z of both points is left as it was.
void ArcEndPoints(const TDArc& Arc, TDPoint& Start, TDPoint& End);

inline constexpr int32_t kArcClockwise = 2;
inline constexpr int32_t kArcCounterClockwise = 3;

// Sweep in degrees from a to b: counter-clockwise for kArcCounterClockwise, clockwise
// for kArcClockwise (any other kind counts as counter-clockwise); 360 when a equals b.
double ArcSweep(int32_t Kind, double a, double b);

// Calls add(x, y) with each point where the arc of centre (cx, cy) and radius r, running
// counter-clockwise from `from` (in [0, 360)) by `sweep` degrees, crosses an axis through its
// centre: with its end points, the arc's bounding box.
template <class Add>
void ForEachArcAxisCrossing(double cx, double cy, double r, double from, double sweep, Add add) {
  const double dx[] = {r, 0, -r, 0}, dy[] = {0, r, 0, -r};
  for (int quarter = 0; quarter < 4; ++quarter) {
    double axis = 90.0 * quarter - from;
    if (axis < 0) axis += 360;
    if (axis <= sweep) add(cx + dx[quarter], cy + dy[quarter]);
  }
}

// Liang-Barsky clip of a segment to a rectangle; false when nothing is left.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin,
                 double xmax, double ymax);
