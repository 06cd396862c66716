// Arcs and points anywhere in space, as IGES transformation matrices and DXF block inserts
// leave them, and how they enter a drawing of the canvas.
#pragma once

#include <cstdint>

#include "cad/model/CadDrawSettings.h"
#include "geom/CadDrawTypes.h"
#include "geom/CadElements.h"

// An affine map of space: p -> Rows * p + Shift, as IGES entity 124 holds it.
struct SpaceTransform {
  double rows[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double shift[3] = {0, 0, 0};

  TDPoint apply(const TDPoint& p) const;
  // The linear part alone, for directions.
  TDPoint turn(const TDPoint& d) const;
  // This map followed by `outer`.
  SpaceTransform then(const SpaceTransform& outer) const;
};

// The curve centre + cos(t) * x_axis + sin(t) * y_axis for t from `start` counter-clockwise
// to `end` (degrees; equal angles give the whole curve). For a circular arc the axes are
// square to each other and as long as the radius; a map may make it an ellipse.
struct SpaceArc {
  TDPoint centre, x_axis, y_axis;
  double start = 0, end = 360;

  SpaceArc transformed(const SpaceTransform& map) const;
};

// An arc drawn as lines takes at most this many.
inline constexpr int32_t kMaxArcSegments = 1024;

// Adds the arc as the canvas holds it: an arc of the top view when it is round and its plane
// lies parallel to the XY plane (one seen from below turned over into it), otherwise lines
// along it that stay within a ten-thousandth of its radius, and at least 0.001, of the
// curve. The drawing's extents are left to the reader, which recomputes them once it has read
// every element.
void add_space_arc(TElements& elements, TSettings& settings, const SpaceArc& arc, TAlphaColor color,
                   int32_t linetype, int32_t layer);
