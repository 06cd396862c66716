// Cone solver: completes A, B and height from the chosen inputs, then the flat pattern.
#include "cone/ConeSolver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/model/CadConstruction.h"
#include "calc/CadCalc.h"

namespace {

enum class Inputs { None, HAB, AngAB, AngAH, AngBH, AngAL, AngBL, HAL, HBL, ABL };

bool all_finite(std::initializer_list<double> v) {
  for (double x : v)
    if (!std::isfinite(x)) return false;
  return true;
}

// The radial distance between the wall's ends: slant length times cos(base angle),
// taken through the calculator as the point at that angle on a circle.
double radial_run(TCadCalc& calc, double length, double angle_deg) {
  TDPoint p;
  calc.PointArcAngle(TDArc{TDPoint{}, length, 0, 0}, angle_deg, p);
  return p.x;
}

// The diameters of the surface the pattern is laid out on. In a plane square to the axis the
// wall is T / sin(base angle) wide; the neutral surface lies K of it from the inside face,
// the measured one 0 (inside), 1/2 (mean) or 1 (outside) of it.
bool neutral_diameters(CalculationState& st, std::string& message) {
  const PlateInput& p = st.plate;
  if (!(p.thickness >= 0) || !(p.weld_gap >= 0) || !(p.density >= 0) ||
      !(p.neutral_factor >= 0 && p.neutral_factor <= 1)) {
    message = cone_messages::kBadPlate;
    return false;
  }
  st.neutral_a = st.dia_a;
  st.neutral_b = st.dia_b;
  st.weight_kg = 0;
  if (p.thickness == 0) return true;
  const double measured = p.measured_at == MeasuredAt::Outside  ? 1
                          : p.measured_at == MeasuredAt::Inside ? 0
                                                                : 0.5;
  const double wall = p.thickness / std::sin(st.cone_angle / kAppDegrees);
  const double shift = 2 * (p.neutral_factor - measured) * wall;
  st.neutral_a = st.dia_a + shift;
  st.neutral_b = st.dia_b + shift;
  if (!(st.neutral_b > 0) || !(p.thickness < st.side_length) || !std::isfinite(shift)) {
    message = cone_messages::kPlateTooThick;
    return false;
  }
  return true;
}

}  // namespace

bool solve_cone(CalculationState& st, bool half_cone, TCadCalc& calc, std::string& message) {
  const bool a = st.dia_a > 0, b = st.dia_b > 0, h = st.cone_height > 0, an = st.cone_angle > 0,
             l = st.side_length > 0;
  const int count = a + b + h + an + l;
  st.used_dia_a = st.used_dia_b = st.used_height = st.used_angle = st.used_length = false;

  if (st.dia_a < st.dia_b && a && b) {
    message = cone_messages::kDiaAOrder;
    return false;
  }
  if (st.cone_angle >= 90) {
    message = cone_messages::kAngleTooBig;
    return false;
  }

  Inputs in = Inputs::None;
  if (h && a && b)
    in = Inputs::HAB;
  else if (an && a && b)
    in = Inputs::AngAB;
  else if (an && a && h)
    in = Inputs::AngAH;
  else if (an && b && h)
    in = Inputs::AngBH;
  else if (an && a && l)
    in = Inputs::AngAL;
  else if (an && b && l)
    in = Inputs::AngBL;
  else if (h && a && l)
    in = Inputs::HAL;
  else if (h && b && l)
    in = Inputs::HBL;
  else if (a && b && l)
    in = Inputs::ABL;

  switch (in) {
    case Inputs::HAB: st.used_height = st.used_dia_a = st.used_dia_b = true; break;
    case Inputs::AngAB: st.used_angle = st.used_dia_a = st.used_dia_b = true; break;
    case Inputs::AngAH: st.used_angle = st.used_dia_a = st.used_height = true; break;
    case Inputs::AngBH: st.used_angle = st.used_dia_b = st.used_height = true; break;
    case Inputs::AngAL: st.used_angle = st.used_dia_a = st.used_length = true; break;
    case Inputs::AngBL: st.used_angle = st.used_dia_b = st.used_length = true; break;
    case Inputs::HAL: st.used_height = st.used_dia_a = st.used_length = true; break;
    case Inputs::HBL: st.used_height = st.used_dia_b = st.used_length = true; break;
    case Inputs::ABL: st.used_dia_a = st.used_dia_b = st.used_length = true; break;
    case Inputs::None: break;
  }

  if ((st.dia_a <= 0 && st.dia_b <= 0) || count <= 2) {
    message = cone_messages::kNeedDims;
    return false;
  }

  const double rad = st.cone_angle / kAppDegrees;
  const double cot = std::cos(rad) / std::sin(rad);
  switch (in) {
    case Inputs::HAB: break;
    case Inputs::AngAB: st.cone_height = (st.dia_a - st.dia_b) / 2 * std::tan(rad); break;
    case Inputs::AngAH: st.dia_b = st.dia_a - 2 * st.cone_height * cot; break;
    case Inputs::AngBH: st.dia_a = st.dia_b + 2 * st.cone_height * cot; break;
    case Inputs::AngAL:
      st.dia_b = st.dia_a - 2 * radial_run(calc, st.side_length, st.cone_angle);
      st.cone_height = (st.dia_a - st.dia_b) / 2 * std::tan(rad);
      break;
    case Inputs::AngBL:
      st.dia_a = st.dia_b + 2 * radial_run(calc, st.side_length, st.cone_angle);
      st.cone_height = (st.dia_a - st.dia_b) / 2 * std::tan(rad);
      break;
    case Inputs::HAL:
    case Inputs::HBL:
      // The arcsine has no value when the wall is not longer than the height.
      if (st.cone_height >= st.side_length) {
        message = cone_messages::kHeightNotLess;
        return false;
      }
      st.cone_angle = std::asin(st.cone_height / st.side_length) * kAppDegrees;
      if (in == Inputs::HAL)
        st.dia_b = st.dia_a - 2 * radial_run(calc, st.side_length, st.cone_angle);
      else
        st.dia_a = st.dia_b + 2 * radial_run(calc, st.side_length, st.cone_angle);
      break;
    case Inputs::ABL: {
      const double d = (st.dia_a - st.dia_b) / 2;
      const double q = st.side_length * st.side_length - d * d;
      if (!std::isfinite(q)) {
        message = cone_messages::kOutOfRange;
        return false;
      }
      if (q <= 0) {
        message = cone_messages::kLengthShort;
        return false;
      }
      st.cone_height = std::sqrt(q);
      break;
    }
    case Inputs::None: break;
  }
  if (!all_finite({st.dia_a, st.dia_b, st.cone_height, st.cone_angle})) {
    message = cone_messages::kOutOfRange;
    return false;
  }

  if (st.dia_b > 0 && st.dia_a > 0 && st.cone_height > 0) {
    if (st.dia_b >= st.dia_a) {
      message = cone_messages::kDiaBLarger;
      return false;
    }
    const double run = (st.dia_a - st.dia_b) / 2;
    st.cone_angle = (std::numbers::pi / 2 - std::atan(run / st.cone_height)) * kAppDegrees;
    st.side_length = std::sqrt(run * run + st.cone_height * st.cone_height);
  } else {
    message = cone_messages::kNotEnough;
    if (st.dia_a <= 0 && !st.used_dia_a) message = cone_messages::kCalcDiaA;
    if (st.dia_b <= 0 && !st.used_dia_b) message = cone_messages::kCalcDiaB;
    return false;
  }

  const double H = st.cone_height;
  st.half_apex = std::atan((st.dia_a - st.dia_b) * 0.5 / H);
  if (std::sin(st.half_apex) == 0 || std::cos(st.half_apex) == 0) {
    message = cone_messages::kFlatAngle;
    return false;
  }
  if (!neutral_diameters(st, message)) return false;
  const double A = st.neutral_a, B = st.neutral_b;
  st.large_radius = A / (2 * std::sin(st.half_apex));
  // Directly, not as the large radius less the slant, which cancels for extreme ratios.
  st.small_radius = B / (2 * std::sin(st.half_apex));
  st.pieces = half_cone ? 2 : std::clamp(st.plate.pieces, 1, kMaxPieces);
  const double whole = 2 * std::numbers::pi * std::sin(st.half_apex);
  double flat = whole / st.pieces;
  if (st.plate.thickness > 0) {
    // The neutral surface's area (the whole cone) times the thickness; mm³ to dm³.
    const double area =
        whole / 2 * (st.large_radius * st.large_radius - st.small_radius * st.small_radius);
    st.weight_kg = area * st.plate.thickness * st.plate.density * 1e-6;
  }
  st.width_x = 2 * st.large_radius * std::sin(flat / 2);
  st.flat_angle = flat * kAppDegrees;

  const double start_deg = 90 - st.flat_angle / 2;
  st.inner_chord = 2 * st.small_radius * std::cos(start_deg / kAppDegrees);

  const double offset = st.edge_offset();
  if (offset != 0) {
    // The straight edge: the seam line moved parallel to itself, outwards by an overlap's
    // strip, inwards by half a weld gap; its corners are where it meets the two arcs.
    const TDPoint origin{};
    TDLine l0, l1;
    calc.LinePointAngle(origin, start_deg, 1, l0);
    TDPoint po, pk;
    calc.PointArcAngle(TDArc{origin, st.large_radius, 0, 0}, start_deg, po);
    const double side = offset > 0 ? start_deg - 90 : start_deg + 90;
    calc.PointArcAngle(TDArc{po, std::fabs(offset), 0, 0}, TCadCalc::FixAngle(side), pk);
    calc.LineOffset(l0, std::fabs(offset), pk, l1);
    calc.PointLineArc(l1, TDArc{origin, st.large_radius, 0, 0}, pk, st.outer_overlap_point);
    calc.PointLineArc(l1, TDArc{origin, st.small_radius, 0, 0}, pk, st.inner_overlap_point);
    st.inner_chord = 2 * st.inner_overlap_point.x;
    // The edge must meet the inner arc, and the two edges must not reach across the middle
    // (overlap strips over a half circle grow towards each other, a gap's edges close in on
    // a narrow piece): a piece that overlaps itself or has no width cannot be cut.
    if (std::fabs(offset) >= st.small_radius || !(st.inner_overlap_point.x > 0) ||
        !(st.outer_overlap_point.x > 0)) {
      message = offset > 0 ? cone_messages::kOverlapTooLarge : cone_messages::kGapTooLarge;
      return false;
    }
  }

  if (!all_finite({st.dia_a, st.dia_b, st.cone_height, st.cone_angle, st.side_length, st.half_apex,
                   st.large_radius, st.small_radius, st.flat_angle, st.width_x, st.inner_chord,
                   st.outer_overlap_point.x, st.outer_overlap_point.y, st.inner_overlap_point.x,
                   st.inner_overlap_point.y})) {
    message = cone_messages::kOutOfRange;
    return false;
  }
  // The drawing reaches about 2.4 large radii from the arcs' centre (its dimensions); a cone
  // beyond the canvas's coordinates would leave the drawing and every file empty.
  if (3 * st.large_radius > kMaxElementCoord) {
    message = cone_messages::kOutOfRange;
    return false;
  }
  return true;
}
