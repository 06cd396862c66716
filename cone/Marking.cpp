// Stations, chord offsets and roll lines for marking a pattern out by hand.
#include "cone/Marking.h"

#include <algorithm>
#include <cmath>

#include "cone/ConeSolver.h"
#include "cone/FlatPattern.h"
#include "cone/NumberFormat.h"

namespace {

double rad(double degrees) { return degrees / kAppDegrees; }
double deg(double radians) { return radians * kAppDegrees; }

// Angles around the cone closer than this count as equal (a station on the far edge).
constexpr double kAngleTolerance = 1e-9;

// The drawing's point at `radius` on the ray `pattern_angle` degrees from the seam line.
TDPoint on_ray(const PieceOutline& piece, double radius, double pattern_angle) {
  const double a = rad(90 + piece.sector / 2 - pattern_angle);
  return TDPoint{radius * std::cos(a), radius * std::sin(a), 0};
}

// Degrees around the cone of each station: every step from 0, and the far edge.
std::vector<double> station_angles(double around, double step) {
  std::vector<double> angles;
  if (!(step > 0) || !(around > 0)) return angles;
  for (int k = 0;; ++k) {
    const double a = k * step;
    if (a >= around - kAngleTolerance * around) break;
    angles.push_back(a);
  }
  angles.push_back(around);
  return angles;
}

}  // namespace

double PieceOutline::outer_half_span() const {
  return deg(std::atan2(outer_corner.x, outer_corner.y));
}

double PieceOutline::inner_half_span() const {
  return deg(std::atan2(inner_corner.x, inner_corner.y));
}

bool PieceOutline::contains(double x, double y) const {
  const double rho = std::hypot(x, y);
  const double eps = 1e-9 * outer_radius;
  if (rho < inner_radius - eps || rho > outer_radius + eps) return false;
  // Angle from +Y, mirrored onto the right-hand half.
  const double ax = std::fabs(x);
  const bool in_sector = deg(std::atan2(ax, y)) <= sector / 2 + 1e-12;
  if (edge_offset == 0) return in_sector;
  // Measured from the seam line: along it from the apex, and square to it, outwards.
  const double h = rad(sector / 2);
  const double along = ax * std::sin(h) + y * std::cos(h);
  const double beyond = ax * std::cos(h) - y * std::sin(h);
  // An overlap adds a strip beyond the seam line; a weld gap takes one off inside it.
  if (edge_offset > 0) return in_sector || (along > 0 && beyond <= edge_offset + eps);
  return in_sector && !(along > 0 && beyond > edge_offset + eps);
}

PieceOutline piece_outline(const CalculationState& st) {
  PieceOutline p;
  p.outer_radius = st.large_radius;
  p.inner_radius = st.small_radius;
  p.sector = st.flat_angle;
  // The whole cone's pattern spans 360 sin(half apex) degrees; a piece is its share.
  const double whole = 360 * std::sin(st.half_apex);
  p.around = whole > 0 ? 360 * st.flat_angle / whole : 0;
  // The full cone and the half: snap the rounding of the division away.
  for (double exact : {360.0, 180.0})
    if (std::fabs(p.around - exact) < 1e-9 * exact) p.around = exact;
  p.edge_offset = st.edge_offset();
  const PatternCorners c = dimension_corners(st);
  p.outer_corner = TDPoint{c.x1, c.y1, 0};
  p.inner_corner = TDPoint{c.x2, c.y2, 0};
  return p;
}

std::vector<MarkStation> marking_stations(const PieceOutline& piece, double step) {
  std::vector<MarkStation> stations;
  const double R = piece.outer_radius, r = piece.inner_radius, cy = piece.chord_y();
  const TDPoint seam = on_ray(piece, R, 0);
  int number = 0;
  for (double around : station_angles(piece.around, step)) {
    MarkStation s;
    s.number = number++;
    s.around = around;
    s.pattern_angle = piece.sector * around / piece.around;
    s.arc_length = R * rad(s.pattern_angle);
    const TDPoint o = on_ray(piece, R, s.pattern_angle), i = on_ray(piece, r, s.pattern_angle);
    s.outer = MarkPoint{o.x, o.y - cy};
    s.inner = MarkPoint{i.x, i.y - cy};
    s.tape = std::hypot(o.x - seam.x, o.y - seam.y);
    stations.push_back(s);
  }
  return stations;
}

bool chord_offsets(const PieceOutline& piece, double step, std::vector<ChordOffset>& offsets,
                   std::string& message) {
  offsets.clear();
  const double half = piece.chord_length() / 2;
  if (!(step > 0) || !std::isfinite(step)) {
    message = "The chord step must be more than 0";
    return false;
  }
  if (!(half > 0)) {
    message = "The pattern has no outer chord";
    return false;
  }
  const double steps = std::floor(half / step * (1 + 1e-12));
  if (2 * steps + 3 > kMaxChordOffsets) {
    message = "A chord step of " + format_number(step) + " gives more than " +
              std::to_string(kMaxChordOffsets) + " offsets along a chord of " +
              format_number(2 * half) + ": choose a larger step";
    return false;
  }
  std::vector<double> xs;
  const int n = static_cast<int>(steps);
  xs.push_back(-half);
  for (int k = -n; k <= n; ++k) {
    const double x = k * step;
    if (std::fabs(std::fabs(x) - half) > 1e-9 * half) xs.push_back(x);
  }
  xs.push_back(half);

  const double R = piece.outer_radius, r = piece.inner_radius, cy = piece.chord_y();
  const TDPoint ic = piece.inner_corner, oc = piece.outer_corner;
  for (double x : xs) {
    const double ax = std::min(std::fabs(x), R);
    ChordOffset c;
    c.x = x;
    const double top = std::sqrt(std::max(0.0, R * R - ax * ax));
    c.outer = top - cy;
    // The first boundary below the outer arc: the inner arc where it reaches, otherwise the
    // straight edge (the overlap edge when there is an overlap).
    double best = -INFINITY;
    InnerBoundary kind = InnerBoundary::Arc;
    const double eps = 1e-9 * R;
    if (ax <= r && deg(std::asin(ax / r)) <= piece.inner_half_span() + 1e-9) {
      best = std::sqrt(std::max(0.0, r * r - ax * ax));
    }
    const double lo = std::min(ic.x, oc.x), hi = std::max(ic.x, oc.x);
    if (ax >= lo - eps && ax <= hi + eps) {
      const double y =
          hi - lo > eps ? ic.y + (oc.y - ic.y) * (ax - ic.x) / (oc.x - ic.x) : std::max(ic.y, oc.y);
      if (y <= top + eps && y > best) {
        best = y;
        kind = InnerBoundary::StraightEdge;
      }
    }
    if (!std::isfinite(best)) {  // cannot happen on a chord of the piece; stay on the chord
      best = cy;
      kind = InnerBoundary::StraightEdge;
    }
    c.inner = best - cy;
    c.inner_kind = kind;
    offsets.push_back(c);
  }
  return true;
}

std::vector<TDLine> roll_lines(const PieceOutline& piece, double step) {
  std::vector<TDLine> lines;
  for (double around : station_angles(piece.around, step)) {
    if (around <= 0 || around >= piece.around) continue;
    const double a = piece.sector * around / piece.around;
    lines.push_back(
        TDLine{on_ray(piece, piece.inner_radius, a), on_ray(piece, piece.outer_radius, a)});
  }
  return lines;
}
