// Exact geometry of placed flat patterns for the sheet layouts: the true outline (the arcs
// stay arcs, the overlap strips included), the distance between two placed patterns computed
// in closed form from their arcs and segments (never sampled), and the clearance and
// containment rules that every layout must keep.
#pragma once

#include <array>

#include "cone/Nesting.h"

namespace nesting {

struct Point {
  double x = 0, y = 0;
};

// An axis-parallel box; empty boxes are not used.
struct Box {
  double left = 0, bottom = 0, right = 0, top = 0;
  double width() const { return right - left; }
  double height() const { return top - bottom; }
};

// A circular arc: centre, radius, start angle and counter-clockwise sweep (radians,
// 0 < sweep <= 2 pi).
struct Arc {
  Point centre;
  double radius = 0, start = 0, sweep = 0;
  Point from() const;
  Point to() const;
  // Whether the ray from the centre at `angle` (radians) passes through the arc.
  bool spans(double angle) const;
};

struct Segment {
  Point a, b;
};

// Closed-form distances between the primitives; 0 where they meet.
double distance(const Point& p, const Point& q);
double distance(const Point& p, const Segment& s);
double distance(const Point& p, const Arc& a);
double distance(const Segment& s, const Segment& t);
double distance(const Segment& s, const Arc& a);
double distance(const Arc& a, const Arc& b);

// The pattern in its own frame: the arcs' centre at the origin, the pattern upright
// (symmetric about the positive y axis). Each side edge is the line parallel to the radial
// edge at the direction `edge_angle` (and its mirror image), `side_offset` outside it: half
// the overlap, less half the weld gap (inside it), or 0 for the plain sector.
struct PatternShape {
  double small_radius = 0, large_radius = 0;
  double edge_angle = 0;  // radians: 90 degrees less half the sector angle
  double side_offset = 0;
  // A pattern the exact layouts can work with: positive radii, an outline that is one simple
  // closed curve (overlap strips that do not meet below the centre).
  bool valid() const;
};

// The true outline of the solved pattern, overlap strips included.
PatternShape pattern_shape(const PatternGeometry& g);

// The shape with every edge moved inwards by `amount` (the arcs' radii and the side offset
// change; the result is still made of arcs and segments).
PatternShape shrunk(const PatternShape& s, double amount);

// The area the pattern takes from the sheet: the annular sector with its overlap strips.
double pattern_area(const PatternShape& s);

// Where a pattern lies: its arcs' centre and its turn about that centre, counter-clockwise
// in degrees (the layouts use multiples of 90).
struct Placement {
  double x = 0, y = 0;
  double turn = 0;
};

// A placed outline: the outer arc, the inner arc and the two side edges.
struct Outline {
  Arc outer, inner;
  Segment right, left;
};

Outline placed_outline(const PatternShape& s, const Placement& p);
// The exact bounding box of an outline (arc extremes included), and of one arc.
Box bounding_box(const Outline& o);
Box arc_box(const Arc& a);
// The least distance between two outlines; 0 where they meet. Two patterns of one shape
// cannot lie one inside the other, so this is the distance between the patterns themselves.
double outline_distance(const Outline& a, const Outline& b);

// The clearances as the grid keeps them: X between patterns standing side by side and between
// a pattern and the sheet's right edge, Y between stacked patterns and between a pattern and
// the sheet's bottom edge. The left and top edges may be touched, as in the grid.
struct Clearances {
  double x = 0, y = 0;
};

// The checks every layout passes. Two patterns are apart when
//   - their widths lie at least X apart (side by side), or their heights at least Y apart;
//   - or they are turned alike and stand on one vertical (stacked, as the grid's rows) and
//     are at least Y apart;
//   - or they are at least max(X, Y) apart in any direction.
// The distances are exact; a pair closer than the clearance by no more than the tolerance
// (1E-6 of the large radius, the calculator's own accuracy) counts as apart. Touching is
// allowed where the clearance is 0, crossing is not: outlines that meet count as apart only
// when, shrunk by the tolerance, they no longer meet.
class PatternChecker {
 public:
  PatternChecker(const PatternShape& shape, Clearances clearances);
  // The same rules with `margin` more room everywhere: clearances between patterns and from
  // every sheet edge. The layout search works with twice the tolerance, so that what it finds
  // keeps the rules with room to spare rather than only within the tolerance.
  PatternChecker with_margin(double margin) const;

  const PatternShape& shape() const { return shape_; }
  Clearances clearances() const { return clearances_; }
  double tolerance() const { return tolerance_; }

  // The box of the pattern as placed (true outline).
  Box box(const Placement& p) const;
  // The pattern lies within the sheet [0, width] x [0, height] and keeps X from the right
  // edge and Y from the bottom edge.
  bool inside(const Placement& p, double sheet_width, double sheet_height) const;
  bool apart(const Placement& a, const Placement& b) const;
  // The distance between the two patterns' true outlines (0 where they meet).
  double distance(const Placement& a, const Placement& b) const;
  // Farthest a pattern's points lie from its arcs' centre: patterns whose centres stand more
  // than twice this plus the clearances apart are apart without a test.
  double reach() const { return reach_; }

 private:
  PatternShape shape_, inner_;
  Clearances clearances_;
  double tolerance_ = 0, reach_ = 0, margin_ = 0;
  // The distance between the outlines where it is under `enough`; where it is not, a value
  // of at least `enough` (not always the distance). 0 where they meet.
  double piecewise_distance(const Placement& a, const Placement& b, double enough) const;
  // The outline as placed, from the outlines turned by multiples of 90 degrees kept below.
  Outline outline(const PatternShape& s, const std::array<Outline, 4>& turned,
                  const Placement& p) const;

  // Boxes and outlines (true and shrunk) of the pattern turned by 0, 90, 180 and 270 degrees
  // about its arcs' centre, at the origin.
  std::array<Box, 4> boxes_;
  std::array<Outline, 4> outlines_, inner_outlines_;
  // Boxes of the four pieces (outer arc, inner arc, right and left edge) of each turned
  // outline: pieces whose boxes lie farther apart than needed are not measured.
  std::array<std::array<Box, 4>, 4> piece_boxes_;
};

}  // namespace nesting
