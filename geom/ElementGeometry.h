// Reading an element's six coordinate slots as the geometry its type stores, in one place.
//
//   point, text, image, ...  slots 1-3: the position
//   line, witness line       slots 1-3 and 4-6: the two ends
//   leader                   slots 1-2 and 3-4: the two ends in x and y (no z)
//   arc                      slots 1-3 the centre, 4 the radius, 5 and 6 the start and end
//                            angles in degrees, counter-clockwise
//   circle                   slots 1-3 the centre, 4 the radius
#pragma once

#include <cmath>

#include "geom/CadCodes.h"
#include "geom/CadDrawTypes.h"
#include "geom/CadElements.h"

// The element's position: the point itself, a line's first end, an arc's or circle's centre.
inline TDPoint element_point(const TElement& e) { return {e.Coord(1), e.Coord(2), e.Coord(3)}; }

// The two ends of a line, witness line or leader.
inline TDLine element_line(const TElement& e) {
  if (e.Type() == ElementType::Leader)
    return {{e.Coord(1), e.Coord(2), 0}, {e.Coord(3), e.Coord(4), 0}};
  return {{e.Coord(1), e.Coord(2), e.Coord(3)}, {e.Coord(4), e.Coord(5), e.Coord(6)}};
}

// An arc, or a circle as the arc of its slots.
inline TDArc element_arc(const TElement& e) {
  return {{e.Coord(1), e.Coord(2), e.Coord(3)}, e.Coord(4), e.Coord(5), e.Coord(6)};
}

// The point at angle `radians` on the circle of an arc or circle, at the centre's z.
inline TDPoint element_circle_point(const TElement& e, double radians) {
  const TDArc a = element_arc(e);
  return {a.Center.x + a.r * std::cos(radians), a.Center.y + a.r * std::sin(radians), a.Center.z};
}
