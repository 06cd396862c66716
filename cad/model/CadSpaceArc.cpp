// Arcs in any plane of space: transformation and placing into the canvas's elements.
#include "cad/model/CadSpaceArc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/model/CadConstruction.h"
#include "cad/model/CadPlanar.h"

namespace {

double dot(const TDPoint& a, const TDPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(const TDPoint& a) { return std::sqrt(dot(a, a)); }

// Directions and lengths closer than this (relative) count as equal.
constexpr double kRelativeTolerance = 1E-9;

}  // namespace

TDPoint SpaceTransform::turn(const TDPoint& d) const {
  const double v[3] = {d.x, d.y, d.z};
  double out[3];
  // Only the 3x3 part is applied, so directions such as the arc axes are turned and scaled but
  // never shifted.
  for (int r = 0; r < 3; ++r) out[r] = rows[r][0] * v[0] + rows[r][1] * v[1] + rows[r][2] * v[2];
  return TDPoint{out[0], out[1], out[2]};
}

TDPoint SpaceTransform::apply(const TDPoint& p) const {
  const TDPoint t = turn(p);
  return TDPoint{t.x + shift[0], t.y + shift[1], t.z + shift[2]};
}

SpaceTransform SpaceTransform::then(const SpaceTransform& outer) const {
  SpaceTransform m;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c)
      m.rows[r][c] = outer.rows[r][0] * rows[0][c] + outer.rows[r][1] * rows[1][c] +
                     outer.rows[r][2] * rows[2][c];
    // The inner shift is carried through the outer rows, then the outer shift is added. Example:
    // an inner shift (1,0,0) followed by identity rows with shift (0,2,0) gives (1,2,0).
    m.shift[r] = outer.rows[r][0] * shift[0] + outer.rows[r][1] * shift[1] +
                 outer.rows[r][2] * shift[2] + outer.shift[r];
  }
  return m;
}

SpaceArc SpaceArc::transformed(const SpaceTransform& map) const {
  // The axes go through the linear part only, so any scaling in the map shows in their lengths;
  // the start and end angles are kept as they are.
  return SpaceArc{map.apply(centre), map.turn(x_axis), map.turn(y_axis), start, end};
}

void add_space_arc(TElements& elements, TSettings& settings, const SpaceArc& arc, TAlphaColor color,
                   int32_t linetype, int32_t layer) {
  const TTextOrHighlight normal = intptr_t{0};
  const TDPoint &u = arc.x_axis, &v = arc.y_axis, &c = arc.centre;
  const double ru = length(u), rv = length(v);
  // Zero, NaN or infinite axis lengths add nothing; !(x > 0) also catches NaN.
  if (!(ru > 0) || !(rv > 0) || !std::isfinite(ru) || !std::isfinite(rv)) return;
  const double from = NormalizeAngle(arc.start);
  const double sweep = ArcSweep(kArcCounterClockwise, from, NormalizeAngle(arc.end));
  const double tolerance = kRelativeTolerance * std::max(ru, rv);
  // The arc counts as round when both axes have the same length and stand square to each other,
  // within a tolerance relative to the longer axis.
  const bool round = std::fabs(ru - rv) <= tolerance && std::fabs(dot(u, v)) <= tolerance * rv;
  const bool flat = std::fabs(u.z) <= tolerance && std::fabs(v.z) <= tolerance;
  if (round && flat) {
    // The in-plane x axis stands at `turn`; y runs a quarter turn on from it (seen from
    // above) or back (seen from below, where the sweep runs the other way).
    const double turn = std::atan2(u.y, u.x) * kCadDegrees;
    // The z of u x v is positive when the axes run counter-clockwise seen from +z. Example: u =
    // (r,0,0), v = (0,-r,0), from 0 and sweep 90 give sa = -90, so the arc is added from 270 to 0,
    // the same points seen from above.
    const bool from_above = u.x * v.y - u.y * v.x > 0;
    const double sa = from_above ? turn + from : turn - from - sweep;
    AddElement(elements, settings, code(ElementType::Arc), color, c.x, c.y, c.z, ru,
               NormalizeAngle(sa), NormalizeAngle(sa + sweep), 0, linetype, layer, normal,
               code(ElementView::Top), ExtentsUpdate::Later);
    return;
  }
  const double radius = std::max(ru, rv);
  const double chord_error = std::max(1E-3, 1E-4 * radius);
  // step is the angle whose chord strays chord_error from the curve, from r(1 - cos(step/2)) =
  // error. Example: radius 100 gives error 0.01 and a step of about 0.028 radians, 223 lines for a
  // full turn. Radii up to 0.001 use quarter turns.
  const double step =
      chord_error >= radius ? std::numbers::pi / 2 : 2 * std::acos(1 - chord_error / radius);
  const double sweep_rad = sweep / kCadDegrees;
  // The arc always gets at least one line and at most kMaxArcSegments, so a very large arc may
  // stray further than chord_error.
  const int32_t n =
      static_cast<int32_t>(std::clamp(std::ceil(sweep_rad / step), 1.0, double{kMaxArcSegments}));
  const auto at = [&](int32_t k) {
    const double t = (from + sweep * k / n) / kCadDegrees;
    const double ct = std::cos(t), st = std::sin(t);
    return TDPoint{c.x + ct * u.x + st * v.x, c.y + ct * u.y + st * v.y, c.z + ct * u.z + st * v.z};
  };
  TDPoint a = at(0);
  for (int32_t k = 1; k <= n; ++k) {
    const TDPoint b = at(k);
    AddElement(elements, settings, code(ElementType::Line), color, a.x, a.y, a.z, b.x, b.y, b.z, 0,
               linetype, layer, normal, code(ElementView::Top), ExtentsUpdate::Later);
    a = b;
  }
}
