// Exact geometry of placed flat patterns.
#include "cone/NestingGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "cone/ConeSolver.h"

namespace nesting {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
// Relative size under which a distance or angle counts as nothing in the primitives' tests.
constexpr double kAngleSlack = 1e-13;
// The checks' tolerance, relative to the large radius: the calculator's own accuracy.
constexpr double kRelativeTolerance = 1e-6;

// Maps any angle into [0, 2π); std::fmod keeps the sign of its first argument, so -π/2 comes out
// as -π/2 and the correction lifts it to 3π/2.
double wrap(double a) {
  double r = std::fmod(a, kTwoPi);
  if (r < 0) r += kTwoPi;
  return r;
}

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(double k, Point a) { return {k * a.x, k * a.y}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
double norm(Point a) { return std::hypot(a.x, a.y); }

// A turn in degrees as a number of quarter turns, 0 to 3; -1 when it is no whole number of
// quarter turns.
int quarter_turns(double degrees) {
  // Only exact multiples count, so 45 gives 0.5 and so -1, which sends callers to the general
  // path.
  const double q = degrees / 90;
  if (q != std::nearbyint(q)) return -1;
  // The double fmod also folds negative turns: -90 gives q = -1, fmod(-1, 4) = -1, plus 4 is 3, so
  // three quarter turns.
  return static_cast<int>(std::fmod(std::fmod(q, 4) + 4, 4));
}

// Cosine and sine of a turn in degrees; exact for multiples of 90 degrees.
Point turn_vector(double degrees) {
  // Exact unit vectors keep quarter-turned corners free of the tiny residue that std::cos(π/2)
  // leaves, so they agree with the cached outlines PatternChecker builds for the same turns.
  if (const int quarters = quarter_turns(degrees); quarters >= 0) {
    switch (quarters) {
      case 0: return {1, 0};
      case 1: return {0, 1};
      case 2: return {-1, 0};
      default: return {0, -1};
    }
  }
  const double a = degrees * kPi / 180;
  return {std::cos(a), std::sin(a)};
}

Point rotate(Point p, Point cs) { return {p.x * cs.x - p.y * cs.y, p.x * cs.y + p.y * cs.x}; }

// The right-hand corner of the shape on the circle of radius rho, in its own frame.
Point corner(const PatternShape& s, double rho) {
  // The corner lies on a line parallel to the edge direction u, shifted by w along the unit normal
  // n; since u and n are perpendicular unit vectors, d*u + w*n has length rho. With edge_angle 0
  // and w 0 it is (rho, 0); when |w| exceeds rho, d clamps to 0.
  const double w = s.side_offset;
  const double d = std::sqrt(std::max(0.0, rho * rho - w * w));
  const Point u{std::cos(s.edge_angle), std::sin(s.edge_angle)};
  const Point n{u.y, -u.x};  // outwards, away from the pattern
  return d * u + w * n;
}

// Only a proper crossing counts: collinear segments or an end touching the other give false here,
// and the endpoint distances in distance(Segment, Segment) then return 0 for a touch.
bool segments_cross(const Segment& s, const Segment& t) {
  const Point r = s.b - s.a, q = t.b - t.a;
  const double o1 = cross(r, t.a - s.a), o2 = cross(r, t.b - s.a);
  const double o3 = cross(q, s.a - t.a), o4 = cross(q, s.b - t.a);
  return ((o1 < 0 && o2 > 0) || (o1 > 0 && o2 < 0)) && ((o3 < 0 && o4 > 0) || (o3 > 0 && o4 < 0));
}

double angle_of(Point v) { return std::atan2(v.y, v.x); }

Box segment_box(const Segment& s) {
  return Box{std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::max(s.a.x, s.b.x),
             std::max(s.a.y, s.b.y)};
}

// The distance between two boxes (0 where they overlap).
double box_distance(const Box& a, const Box& b) {
  // Each axis gap is the larger of the two one-sided gaps, or 0 where the boxes overlap on that
  // axis.
  const double dx = std::max({0.0, b.left - a.right, a.left - b.right});
  const double dy = std::max({0.0, b.bottom - a.top, a.bottom - b.top});
  return std::hypot(dx, dy);
}

Box shifted(const Box& b, double x, double y) {
  return Box{b.left + x, b.bottom + y, b.right + x, b.top + y};
}

}  // namespace

// Feeds the arc in as both arcs of an outline, with its chord as both sides, so bounding_box's
// axis-extreme logic is reused; the chord's ends are the arc's own ends and add nothing beyond it.
Box arc_box(const Arc& a) {
  Outline o;
  o.outer = a;
  o.inner = a;
  o.right = o.left = Segment{a.from(), a.to()};
  return bounding_box(o);
}

Point Arc::from() const {
  return {centre.x + radius * std::cos(start), centre.y + radius * std::sin(start)};
}

Point Arc::to() const {
  const double e = start + sweep;
  return {centre.x + radius * std::cos(e), centre.y + radius * std::sin(e)};
}

// The arc runs counter-clockwise from start through sweep; a direction just short of start (d near
// 2π) is taken as start itself, and a full circle spans every direction.
bool Arc::spans(double angle) const {
  if (sweep >= kTwoPi - kAngleSlack) return true;
  const double d = wrap(angle - start);
  return d <= sweep + kAngleSlack || d >= kTwoPi - kAngleSlack;
}

double distance(const Point& p, const Point& q) { return norm(p - q); }

double distance(const Point& p, const Segment& s) {
  const Point d = s.b - s.a;
  const double len2 = dot(d, d);
  if (len2 == 0) return distance(p, s.a);
  // Projects p onto the segment's line and clamps the parameter, so points beyond an end measure
  // to that end.
  const double t = std::clamp(dot(p - s.a, d) / len2, 0.0, 1.0);
  return distance(p, s.a + t * d);
}

double distance(const Point& p, const Arc& a) {
  const Point v = p - a.centre;
  const double l = norm(v);
  // From the centre every point of the arc is one radius away.
  if (l == 0) return a.radius;
  if (a.spans(angle_of(v))) return std::fabs(l - a.radius);
  // Outside the arc's directions the nearest point is one of its two ends.
  return std::min(distance(p, a.from()), distance(p, a.to()));
}

double distance(const Segment& s, const Segment& t) {
  if (segments_cross(s, t)) return 0;
  return std::min({distance(s.a, t), distance(s.b, t), distance(t.a, s), distance(t.b, s)});
}

double distance(const Segment& s, const Arc& a) {
  // The least distance is at an end point of one of them, where they meet, or on their
  // common normal (the perpendicular from the arc's centre to the segment).
  double best =
      std::min({distance(s.a, a), distance(s.b, a), distance(a.from(), s), distance(a.to(), s)});
  const Point d = s.b - s.a, f = s.a - a.centre;
  const double A = dot(d, d);
  // A zero-length segment is a point, already covered by the endpoint distances.
  if (A == 0) return best;
  // Solves |f + t d|² = radius² for t; a root in [0, 1] whose direction lies on the arc is a point
  // where the two meet.
  const double B = 2 * dot(f, d), C = dot(f, f) - a.radius * a.radius;
  const double disc = B * B - 4 * A * C;
  if (disc >= 0) {
    const double root = std::sqrt(disc);
    for (double t : {(-B - root) / (2 * A), (-B + root) / (2 * A)})
      if (t >= 0 && t <= 1 && a.spans(angle_of(f + t * d))) return 0;
  }
  // Interior feet only; a foot at an end is already in the endpoint distances.
  const double t0 = -dot(f, d) / A;
  if (t0 > 0 && t0 < 1) {
    const Point v = f + t0 * d;  // from the centre to the foot of the perpendicular
    const double l = norm(v);
    if (l > 0) {
      if (a.spans(angle_of(v))) best = std::min(best, std::fabs(l - a.radius));
      // The circle's point opposite the foot is also on the perpendicular; it is a real distance
      // between the two shapes, so taking it can only keep best at or above the true least
      // distance.
      if (a.spans(angle_of(-1 * v))) best = std::min(best, l + a.radius);
    }
  }
  return best;
}

double distance(const Arc& a, const Arc& b) {
  double best = std::min(
      {distance(a.from(), b), distance(a.to(), b), distance(b.from(), a), distance(b.to(), a)});
  const Point D = b.centre - a.centre;
  const double l = norm(D);
  // The concentric test is relative to the radii. A direction counts as shared below when either
  // arc spans the other's start.
  if (l <= kAngleSlack * (a.radius + b.radius)) {
    // Concentric: the radial gap wherever the two share a direction.
    if (a.spans(b.start) || b.spans(a.start)) best = std::min(best, std::fabs(a.radius - b.radius));
    return best;
  }
  const Point u = (1 / l) * D;
  if (l <= a.radius + b.radius && l >= std::fabs(a.radius - b.radius)) {
    // along is the distance from a's centre to the line through both intersection points, and h is
    // half their spacing; with radii 5 and 5 and centres 6 apart, along = 3 and h = 4.
    const double along = (l * l + a.radius * a.radius - b.radius * b.radius) / (2 * l);
    const double h = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
    const Point base = a.centre + along * u, perp{-u.y, u.x};
    for (double sgn : {-1.0, 1.0}) {
      const Point q = base + (sgn * h) * perp;
      if (a.spans(angle_of(q - a.centre)) && b.spans(angle_of(q - b.centre))) return 0;
    }
  }
  // The common normals lie on the line through both centres.
  for (double sa : {-1.0, 1.0})
    for (double sb : {-1.0, 1.0}) {
      const Point ua = sa * u, ub = sb * u;
      if (!a.spans(angle_of(ua)) || !b.spans(angle_of(ub))) continue;
      best = std::min(best, distance(a.centre + a.radius * ua, b.centre + b.radius * ub));
    }
  return best;
}

bool PatternShape::valid() const {
  const double r = small_radius, R = large_radius, w = side_offset;
  if (!(std::isfinite(r) && std::isfinite(R) && std::isfinite(edge_angle) && std::isfinite(w)))
    return false;
  // |w| below r keeps the square root in corner positive on both circles, so neither corner
  // collapses onto the edge's normal.
  if (!(r > 0 && R > r)) return false;
  if (!(edge_angle > -kPi / 2 && edge_angle < kPi / 2)) return false;
  if (!(std::fabs(w) < r)) return false;
  // The side edges stay right (and their mirror images left) of the centre line: the overlap
  // strips do not meet below the centre.
  return corner(*this, r).x > 0 && corner(*this, R).x > 0;
}

PatternShape pattern_shape(const PatternGeometry& g) {
  PatternShape s;
  s.small_radius = g.small_radius;
  s.large_radius = g.large_radius;
  // The edge's direction in radians from +X; a flat angle of 120 degrees gives 30 degrees, 180
  // gives 0.
  s.edge_angle = (90 - g.flat_angle / 2) / kAppDegrees;
  s.side_offset = g.edge_offset;
  return s;
}

// Moves every boundary inwards by amount: the inner arc out, the outer arc in, and each side edge
// towards the centre line, since side_offset measures outwards.
PatternShape shrunk(const PatternShape& s, double amount) {
  PatternShape t = s;
  t.small_radius += amount;
  t.large_radius -= amount;
  t.side_offset -= amount;
  return t;
}

double pattern_area(const PatternShape& s) {
  if (!s.valid()) return 0;
  const double R = s.large_radius, r = s.small_radius;
  const Point po = corner(s, R), pi = corner(s, r);
  const double phi_o = angle_of(po), phi_i = angle_of(pi);
  // Outer sector less inner sector, both between the corners' directions, plus the cross term,
  // which is twice the signed area of the apex–inner–outer triangle, once for each side edge.
  return 0.5 * R * R * (kPi - 2 * phi_o) - 0.5 * r * r * (kPi - 2 * phi_i) +
         (pi.x * po.y - po.x * pi.y);
}

Outline placed_outline(const PatternShape& s, const Placement& p) {
  const Point po = corner(s, s.large_radius), pi = corner(s, s.small_radius);
  const Point cs = turn_vector(p.turn), at{p.x, p.y};
  const double turn = p.turn * kPi / 180;
  const double phi_o = angle_of(po), phi_i = angle_of(pi);
  Outline o;
  // Both arcs start at the right-hand corner and sweep counter-clockwise to its mirror image; the
  // turn is added to their angles in radians, while the segments are rotated with turn_vector.
  o.outer = Arc{at, s.large_radius, phi_o + turn, kPi - 2 * phi_o};
  o.inner = Arc{at, s.small_radius, phi_i + turn, kPi - 2 * phi_i};
  o.right = Segment{at + rotate(pi, cs), at + rotate(po, cs)};
  o.left = Segment{at + rotate({-pi.x, pi.y}, cs), at + rotate({-po.x, po.y}, cs)};
  return o;
}

Box bounding_box(const Outline& o) {
  Box b{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  auto add = [&b](Point p) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.bottom = std::min(b.bottom, p.y);
    b.top = std::max(b.top, p.y);
  };
  for (const Arc* a : {&o.outer, &o.inner}) {
    add(a->from());
    add(a->to());
    // An arc's box also reaches the circle's extreme point on each axis direction that the arc
    // spans.
    const Point axes[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int k = 0; k < 4; ++k)
      if (a->spans(k * kPi / 2)) add(a->centre + a->radius * axes[k]);
  }
  for (const Segment* s : {&o.right, &o.left}) {
    add(s->a);
    add(s->b);
  }
  return b;
}

double outline_distance(const Outline& a, const Outline& b) {
  double best = std::numeric_limits<double>::infinity();
  const Arc* arcs_a[2] = {&a.outer, &a.inner};
  const Arc* arcs_b[2] = {&b.outer, &b.inner};
  const Segment* segs_a[2] = {&a.right, &a.left};
  const Segment* segs_b[2] = {&b.right, &b.left};
  for (const Arc* p : arcs_a) {
    for (const Arc* q : arcs_b) best = std::min(best, distance(*p, *q));
    for (const Segment* q : segs_b) best = std::min(best, distance(*q, *p));
    // A distance of 0 means the outlines touch or cross, and nothing can be smaller, so the
    // remaining pairs are skipped.
    if (best == 0) return 0;
  }
  for (const Segment* p : segs_a) {
    for (const Arc* q : arcs_b) best = std::min(best, distance(*p, *q));
    for (const Segment* q : segs_b) best = std::min(best, distance(*p, *q));
    if (best == 0) return 0;
  }
  return best;
}

PatternChecker::PatternChecker(const PatternShape& shape, Clearances clearances)
    : shape_(shape), inner_(shape), clearances_(clearances) {
  // The tolerance has a floor of 1E-6: a large radius of 500 gives 5E-4, one of 0.2 gives 1E-6.
  tolerance_ = kRelativeTolerance * std::max(1.0, shape.large_radius);
  const PatternShape inner = shrunk(shape, tolerance_);
  // When shrinking by the tolerance leaves no valid shape, inner_ stays the full shape.
  if (inner.valid()) inner_ = inner;
  reach_ = shape.large_radius;
  for (int k = 0; k < 4; ++k) {
    outlines_[k] = placed_outline(shape_, {0, 0, 90.0 * k});
    inner_outlines_[k] = placed_outline(inner_, {0, 0, 90.0 * k});
    boxes_[k] = bounding_box(outlines_[k]);
    const Outline& o = outlines_[k];
    // Order outer, inner, right, left, matching the indices piecewise_distance uses: 0 and 1 arcs,
    // 2 and 3 segments.
    piece_boxes_[k] = {arc_box(o.outer), arc_box(o.inner), segment_box(o.right),
                       segment_box(o.left)};
  }
}

Outline PatternChecker::outline(const PatternShape& s, const std::array<Outline, 4>& turned,
                                const Placement& p) const {
  const int quarters = quarter_turns(p.turn);
  if (quarters < 0) return placed_outline(s, p);
  // Cached outlines stand at the origin, so setting the arc centres and adding the placement to
  // the segment ends moves them into place.
  Outline o = turned[quarters];
  const Point at{p.x, p.y};
  o.outer.centre = at;
  o.inner.centre = at;
  for (Segment* g : {&o.right, &o.left}) {
    g->a = g->a + at;
    g->b = g->b + at;
  }
  return o;
}

PatternChecker PatternChecker::with_margin(double margin) const {
  PatternChecker c = *this;
  c.margin_ = margin;
  return c;
}

Box PatternChecker::box(const Placement& p) const {
  if (const int quarters = quarter_turns(p.turn); quarters >= 0)
    return shifted(boxes_[quarters], p.x, p.y);
  return bounding_box(placed_outline(shape_, p));
}

bool PatternChecker::inside(const Placement& p, double sheet_width, double sheet_height) const {
  const Box b = box(p);
  // A positive margin tightens both this test and apart; the tolerance slackens them by the
  // calculator's accuracy.
  const double t = tolerance_ - margin_;
  // The pattern must stay x clearance left of the right edge and y clearance above the bottom; the
  // left and top edges need no clearance.
  return b.left >= -t && b.right <= sheet_width - clearances_.x + t &&
         b.bottom >= clearances_.y - t && b.top <= sheet_height + t;
}

bool PatternChecker::apart(const Placement& a, const Placement& b) const {
  const Box ba = box(a), bb = box(b);
  const double t = tolerance_ - margin_, X = clearances_.x, Y = clearances_.y;
  const double x_gap = std::max(bb.left - ba.right, ba.left - bb.right);
  const double y_gap = std::max(bb.bottom - ba.top, ba.bottom - bb.top);
  // Boxes already separated by the clearance along one axis cannot hold outlines any closer.
  if (x_gap >= X - t || y_gap >= Y - t) return true;
  double need = std::max(X, Y);
  // std::remainder folds the difference into [-180, 180], so turns of 0 and 360 count as equal.
  const double turn_diff = std::remainder(a.turn - b.turn, 360.0);
  // Two patterns in the same column with the same turn need only the vertical clearance.
  if (std::fabs(turn_diff) < 1e-9 && std::fabs(a.x - b.x) <= tolerance_) need = Y;
  need += margin_;
  const double box_gap = std::hypot(std::max(0.0, x_gap), std::max(0.0, y_gap));
  if (box_gap > 0 && box_gap >= need) return true;
  // Passing need less the tolerance as enough lets pruned pairs report a box gap that is a lower
  // bound at or above it, which settles the comparison below just as the exact distance would.
  const double d = piecewise_distance(a, b, std::max(need - tolerance_, 0.0));
  if (d > 0) return d >= need - tolerance_;
  // The outlines meet: touching, or crossing. Only where no clearance is needed may they
  // touch, which the outlines shrunk by the tolerance tell: they no longer meet.
  if (need > tolerance_) return false;
  return outline_distance(outline(inner_, inner_outlines_, a),
                          outline(inner_, inner_outlines_, b)) > 0;
}

double PatternChecker::piecewise_distance(const Placement& a, const Placement& b,
                                          double enough) const {
  const int qa = quarter_turns(a.turn), qb = quarter_turns(b.turn);
  // Turns other than quarter turns have no cached piece boxes, so the whole outlines are measured.
  if (qa < 0 || qb < 0)
    return outline_distance(outline(shape_, outlines_, a), outline(shape_, outlines_, b));
  const std::array<Box, 4>& ba = piece_boxes_[qa];
  const std::array<Box, 4>& bb = piece_boxes_[qb];
  const Outline oa = outline(shape_, outlines_, a), ob = outline(shape_, outlines_, b);
  const Arc* arcs_a[2] = {&oa.outer, &oa.inner};
  const Arc* arcs_b[2] = {&ob.outer, &ob.inner};
  const Segment* segs_a[2] = {&oa.right, &oa.left};
  const Segment* segs_b[2] = {&ob.right, &ob.left};
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      // Pieces whose boxes lie farther apart than `enough` (and apart at all) cannot bring
      // the distance under it, nor meet.
      const double gap = box_distance(shifted(ba[i], a.x, a.y), shifted(bb[j], b.x, b.y));
      // Such a pair contributes its box gap rather than an exact distance, so a result at or above
      // enough may be a lower bound.
      if (gap > 0 && gap >= enough) {
        best = std::min(best, gap);
        continue;
      }
      double d = 0;
      if (i < 2 && j < 2)
        d = nesting::distance(*arcs_a[i], *arcs_b[j]);
      else if (i < 2)
        d = nesting::distance(*segs_b[j - 2], *arcs_a[i]);
      else if (j < 2)
        d = nesting::distance(*segs_a[i - 2], *arcs_b[j]);
      else
        d = nesting::distance(*segs_a[i - 2], *segs_b[j - 2]);
      if (d == 0) return 0;
      best = std::min(best, d);
    }
  return best;
}

double PatternChecker::distance(const Placement& a, const Placement& b) const {
  // Unlike piecewise_distance, no pruning: always the exact least distance, 0 when the outlines
  // meet.
  return outline_distance(outline(shape_, outlines_, a), outline(shape_, outlines_, b));
}

}  // namespace nesting
