// TCadCalc: arc constructions (by centre, through points, tangent, fillets, three lines).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "calc/CadCalc.h"

namespace {

// Compares x and y exactly and ignores z, so points that differ only in height count as the same.
bool SameXY(const TDPoint& a, const TDPoint& b) { return a.x == b.x && a.y == b.y; }

// GetAngle's direction in radians and without the final normalisation.
double DirectionRadians(const TDPoint& From, const TDPoint& To) {
  // Uses the same nudge as GetAngle. A zero difference becomes 1E-7 and the start coordinate moves
  // with it, while the flags keep the quadrant. For example, (5,0) toward (0,0) gives pi plus
  // about 2E-8.
  constexpr double kAxisNudge = 1E-7;
  constexpr double kPi = std::numbers::pi;
  double x1 = From.x;
  double y1 = From.y;
  if (x1 == To.x && y1 == To.y) return 0;
  double dy = std::fabs(To.y - y1);
  const bool raisedY = dy == 0;
  if (raisedY) {
    dy = kAxisNudge;
    y1 += kAxisNudge;
  }
  double dx = std::fabs(To.x - x1);
  const bool raisedX = dx == 0;
  if (raisedX) {
    dx = kAxisNudge;
    x1 += kAxisNudge;
  }
  double a = std::atan(dy / dx);
  const bool x1Greater = raisedX || x1 > To.x;
  const bool x1Less = !raisedX && x1 < To.x;
  const bool y1Greater = raisedY || y1 > To.y;
  const bool y1Less = !raisedY && y1 < To.y;
  if (x1Greater && y1Less)
    a = kPi - a;
  else if (x1Greater && y1Greater)
    a = kPi + a;
  else if (x1Less && y1Greater)
    a = 2 * kPi - a;
  // The result lies in [0, 2*pi] with no normalising step, so the absolute difference of two
  // directions also lies in [0, 2*pi].
  return a;
}

}  // namespace

int TCadCalc::ArcCenterRad(const TDPoint& Point1, double Radius, double StartAngle, double EndAngle,
                           TDArc& Arc1) {
  // Only x and y are written, so Center.z keeps whatever Arc1 held. Radius is stored unchecked.
  Arc1.Center.x = Point1.x;
  Arc1.Center.y = Point1.y;
  Arc1.r = Radius;
  Arc1.sa = StartAngle;
  Arc1.ea = EndAngle;
  return 0;
}

int TCadCalc::ArcCenterTanLine(const TDPoint& Point1, const TDLine& Line1, double StartAngle,
                               double EndAngle, TDArc& Arc1) {
  constexpr double kZeroRadius = 1E-5;
  TDLine perp;
  LinePerpPoint(Point1, Line1, perp);
  double r = GetLineLength(perp);
  // Near-zero lengths snap to 0, so a centre lying on the line gives radius 0 rather than a
  // rounding residue. The centre is all of Point1, z included.
  if (r <= kZeroRadius) r = 0;
  Arc1 = TDArc{Point1, r, StartAngle, EndAngle};
  return 0;
}

int TCadCalc::ArcCenterPoint(const TDPoint& Point1, const TDPoint& Point2, double StartAngle,
                             double EndAngle, TDArc& Arc1) {
  // The radius is a plane distance through Distance, so an axis gap above 100000 gives radius 0.
  Arc1 = TDArc{Point1, Distance2Points(Point1, Point2), StartAngle, EndAngle};
  return 0;
}

int TCadCalc::ArcCenterTanArc(const TDPoint& PickPoint, const TDPoint& Point1, const TDArc& Arc1,
                              double StartAngle, double EndAngle, TDArc& Arc2) {
  const double c = Distance2Points(Point1, PickPoint);
  // Example: Point1 (0,0) and Arc1 centre (10,0) with radius 3. A pick at (20,0) has c 20 > d 10,
  // giving radius 13 and touching at (13,0). A pick at (1,0) gives radius 7 and touches at (7,0).
  const double d = Distance2Points(Point1, Arc1.Center);
  // Inside Arc1 the near side is touched from within: r1 - d, never a negative radius.
  const double r = d < c ? d + Arc1.r : std::fabs(d - Arc1.r);
  Arc2 = TDArc{Point1, r, StartAngle, EndAngle};
  return 0;
}

int TCadCalc::Arc3Points(const TDPoint& Point1, const TDPoint& Point2, const TDPoint& Point3,
                         double StartAngle, double EndAngle, TDArc& Arc1) {
  constexpr double kSameDirection = 0.001;  // radians between the directions from Point1
  constexpr double kPi = std::numbers::pi;
  // When any pair is equal, the remaining distinct point and Point1 span a diameter; when Point2
  // and Point3 coincide that point is Point2. Three equal points give radius 0 at Point1 with z 0.
  if (SameXY(Point1, Point2) || SameXY(Point1, Point3) || SameXY(Point2, Point3)) {
    const TDPoint& other = SameXY(Point1, Point2) ? Point3 : Point2;
    TDPoint centre = MidPoint2Points(Point1, other);
    centre.z = 0;
    Arc1 = TDArc{centre, Distance2Points(Point1, centre), StartAngle, EndAngle};
    return 0;
  }
  // Point1 between the other two is as much on one line as Point1 at an end.
  const double turn =
      std::fabs(DirectionRadians(Point1, Point3) - DirectionRadians(Point1, Point2));
  // Directions from Point1 that differ by about 0, pi or 2*pi (the last after the wrap at 0) mean
  // the three points lie on one line.
  if (turn < kSameDirection || std::fabs(turn - kPi) < kSameDirection ||
      std::fabs(turn - 2 * kPi) < kSameDirection)
    return kCalcCollinear;
  const double x1 = Point1.x, y1 = Point1.y;
  const double x2 = Point2.x, y2 = Point2.y;
  const double x3 = Point3.x, y3 = Point3.y;
  // Each pair of points yields its perpendicular bisector, a*x + b*y = c and d*x + e*y = f, and
  // Cramer's rule solves them below.
  const double a = 2 * (x1 - x2);
  const double b = 2 * (y1 - y2);
  const double c = x1 * x1 + y1 * y1 - x2 * x2 - y2 * y2;
  const double d = 2 * (x2 - x3);
  const double e = 2 * (y2 - y3);
  const double f = x2 * x2 + y2 * y2 - x3 * x3 - y3 * y3;
  const double det = a * e - d * b;
  if (det == 0) return kCalcCollinear;
  // Example: (0,0), (2,0), (0,2) give a -4, b 0, c -4, d 4, e -4, f 0 and det 16. The centre is
  // then (1,1) and the radius sqrt 2.
  const TDPoint centre{(e * c - b * f) / det, (a * f - d * c) / det, 0};
  Arc1 = TDArc{centre, Distance2Points(centre, Point2), StartAngle, EndAngle};
  return 0;
}

int TCadCalc::ArcThrough2Points(const TDPoint& Point1, const TDPoint& Point2, double Radius,
                                double StartAngle, double EndAngle, TDArc& Arc1, TDArc& Arc2) {
  constexpr double kDiameterGap = 1E-4;  // points this much beyond the diameter still fit
  // The 1E-4 slack lets points just beyond the diameter reach Points2Arcs, where any nonzero code
  // also becomes -1.
  if (Distance2Points(Point1, Point2) > 2 * Radius + kDiameterGap) return kCalcNoSolution;
  TDPoint c1, c2;
  // The centres lie where circles of Radius about both points meet. Equal points fail there as
  // concentric, and both outputs then stay.
  if (Points2Arcs(TDArc{Point1, Radius, 0, 0}, TDArc{Point2, Radius, 0, 0}, c1, c2) != 0)
    return kCalcNoSolution;
  Arc1 = TDArc{c1, Radius, StartAngle, EndAngle};
  Arc2 = TDArc{c2, Radius, StartAngle, EndAngle};
  return 0;
}

int TCadCalc::ArcBetween2Points(const TDPoint& Point1, const TDPoint& Point2, double StartAngle,
                                double EndAngle, TDArc& Arc1) {
  Arc1 = TDArc{MidPoint2Points(Point1, Point2), Distance2Points(Point1, Point2) / 2, StartAngle,
               EndAngle};
  return 0;
}

int TCadCalc::ArcTanLinePoint(const TDLine& Line1, const TDPoint& PickPoint, const TDPoint& POint1,
                              double Radius, double StartAngle, double EndAngle, TDArc& Arc1) {
  TDPoint f;
  // f is the foot of POint1 on the infinite line. Its distance from POint1 is the point's height h
  // above the line.
  GetClosestPointLine(Line1, POint1, f);
  // A circle touching the line reaches at most its diameter above it.
  if (2 * Radius < Distance2Points(f, POint1)) return kCalcArcNoIntersect;
  TDPoint centre;
  if (SameXY(f, POint1)) {
    // No normal through a point on the line: the circle touches at the point.
    TDLine side;
    // Moving the line toward PickPoint and dropping POint1 onto it puts the centre straight above
    // the point.
    LineOffset(Line1, Radius, PickPoint, side);
    GetClosestPointLine(side, POint1, centre);
  } else {
    const TDLine normal{POint1, f};
    TDLine o1, o2;
    // o1 holds every centre on POint1's side. Where it crosses o2, the normal moved toward
    // PickPoint, lies c0: the centre of a circle touching Line1 at Radius along from the foot.
    LineOffset(Line1, Radius, POint1, o1);
    LineOffset(normal, Radius, PickPoint, o2);
    TDPoint c0;
    Point2Lines(o1, o2, c0);
    TDLine through;
    LineParPoint(POint1, Line1, through);
    TDPoint x;
    // Radius - e equals sqrt(h*(2*Radius - h)), the centre's distance along the line from the
    // foot. Example: with Radius 5 and h 2, the crossings lie 1 and 9 along, so e is 1. The centre
    // then sits 4 along and 5 up, which is 5 from POint1.
    PointLineArc(through, TDArc{c0, Radius, 0, 0}, POint1, x);
    const double e = Distance2Points(POint1, x);
    // A point at the full diameter puts the centre on the normal itself; an offset
    // of exactly 0 would put the line at the origin.
    TDLine o3 = normal;
    if (Radius - e != 0) LineOffset(normal, Radius - e, PickPoint, o3);
    Point2Lines(o1, o3, centre);
  }
  Arc1 = TDArc{centre, Radius, StartAngle, EndAngle};
  return 0;
}

int TCadCalc::ArcTan2Lines(const TDLine& Line1, const TDLine& Line2, double Radius,
                           double StartAngle, double EndAngle, const TDPoint& PickPoint1,
                           const TDPoint& PickPoint2, TDArc& Arc1) {
  TDLine o1, o2;
  // Each line moves by Radius toward its own pick point, and the centre (z 0) is where the moved
  // lines cross.
  LineOffset(Line1, Radius, PickPoint1, o1);
  LineOffset(Line2, Radius, PickPoint2, o2);
  TDPoint centre;
  // Only exactly equal slopes fail here. Nearly parallel lines give a far-away centre.
  const int res = Point2Lines(o1, o2, centre);
  if (res != 0) return res;
  Arc1 = TDArc{centre, Radius, StartAngle, EndAngle};
  return 0;
}

int TCadCalc::ArcTanLineArc(const TDLine& Line1, const TDArc& Arc1, double Radius,
                            double StartAngle, double EndAngle, const TDPoint& PickPoint1,
                            const TDPoint& PickPoint2, TDArc& Arc2) {
  // The centre stays Arc1.r + Radius from Arc1's centre for an outside fillet and Arc1.r - Radius
  // for an inside one.
  const double concentric =
      Distance2Points(Arc1.Center, PickPoint2) > Arc1.r ? Arc1.r + Radius : Arc1.r - Radius;
  TDLine o;
  LineOffset(Line1, Radius, PickPoint1, o);
  TDPoint c;
  // The centre is the crossing nearest PickPoint1. PointLineArc cannot fail, so a moved line that
  // misses the circle still yields its fallback point.
  PointLineArc(o, TDArc{Arc1.Center, concentric, 0, 0}, PickPoint1, c);
  Arc2.Center.x = c.x;
  Arc2.Center.y = c.y;
  Arc2.r = Radius;
  Arc2.sa = StartAngle;
  Arc2.ea = EndAngle;
  return 0;
}

int TCadCalc::ArcTan2Arcs(const TDArc& Arc1, const TDArc& Arc2, double Radius, double StartAngle,
                          double EndAngle, const TDPoint& /*PickPoint1*/,
                          const TDPoint& /*PickPoint2*/, TDArc& Arc3) {
  TDPoint c1, c2;
  // Both radii grow by Radius, so a circle of Radius centred on their crossing touches each arc
  // from outside. Example: centres (0,0) and (4,0) with radius 1 and Radius 2 meet at (2, +-sqrt
  // 5), and c1 is (2, sqrt 5).
  const int res = Points2Arcs(TDArc{Arc1.Center, Arc1.r + Radius, 0, 0},
                              TDArc{Arc2.Center, Arc2.r + Radius, 0, 0}, c1, c2);
  if (res != 0) return res;
  Arc3 = TDArc{c1, Radius, StartAngle, EndAngle};
  return 0;
}

int TCadCalc::ArcTanLine2Points(const TDLine& Line1, const TDPoint& Point1, const TDPoint& Point2,
                                double StartAngle, double EndAngle, TDArc& Arc1) {
  const TDPoint& a = Line1.Point1;
  const double len = std::hypot(Line1.Point2.x - a.x, Line1.Point2.y - a.y);
  // A zero, infinite or NaN line length, or points equal in x and y, stop here before the
  // division.
  if (!(len > 0) || !std::isfinite(len) || SameXY(Point1, Point2)) return kCalcUndefinedLine;
  const double ux = (Line1.Point2.x - a.x) / len;
  const double uy = (Line1.Point2.y - a.y) / len;
  // Coordinates along the line (s) and across it (h, left of its direction positive).
  const double s1 = (Point1.x - a.x) * ux + (Point1.y - a.y) * uy;
  const double s2 = (Point2.x - a.x) * ux + (Point2.y - a.y) * uy;
  double h1 = (Point1.y - a.y) * ux - (Point1.x - a.x) * uy;
  double h2 = (Point2.y - a.y) * ux - (Point2.x - a.x) * uy;
  // A circle touching the line at one point cannot reach points on both sides of it, or two points
  // on it.
  if (h1 * h2 < 0 || (h1 == 0 && h2 == 0)) return kCalcArcNoIntersect;
  // After the flip both heights are non-negative and at least one is positive. side restores the
  // true side at the end.
  const double side = h1 + h2 > 0 ? 1 : -1;
  h1 *= side;
  h2 *= side;
  // The centre lies above the touching point T; with X where the line through
  // both points meets Line1, |XT|^2 = |XP1| * |XP2| (power of a point).
  auto radiusOver = [&](double t) {
    // A circle touching at t has centre (t, r), and passing through (s, h) gives (s-t)^2 + (h-r)^2
    // = r^2. The point that lies off the line supplies the values.
    return h1 > 0 ? ((s1 - t) * (s1 - t) + h1 * h1) / (2 * h1)
                  : ((s2 - t) * (s2 - t) + h2 * h2) / (2 * h2);
  };
  double t = 0;
  if (h1 == 0) {
    t = s1;
  } else if (h2 == 0) {
    t = s2;
  } else if (h1 == h2) {
    // Equal heights make the chord parallel to the line. Example: line (0,0)-(1,0) with points
    // (0,1) and (2,1) gives t 1, radius 1 and centre (1,1).
    t = (s1 + s2) / 2;
  } else {
    // xs is where the line through both points meets Line1, found by running the height linearly
    // down to 0.
    const double xs = s1 - h1 * (s2 - s1) / (h2 - h1);
    const double power = std::hypot(s1 - xs, h1) * std::hypot(s2 - xs, h2);
    const double ta = xs + std::sqrt(power);
    const double tb = xs - std::sqrt(power);
    // The smaller radius wins, and a tie goes to ta. Example: points (0,1) and (0,3) over the x
    // axis give xs 0 and power 3. Both candidates then have radius 2, so t is sqrt 3 and the
    // centre (sqrt 3, 2).
    t = radiusOver(tb) < radiusOver(ta) ? tb : ta;
  }
  const double r = radiusOver(t);
  // (-uy, ux) is the left normal, so side * r lifts the touch point onto the points' side.
  const TDPoint centre{a.x + t * ux - side * r * uy, a.y + t * uy + side * r * ux, 0};
  Arc1 = TDArc{centre, r, StartAngle, EndAngle};
  return 0;
}

int TCadCalc::ArcTanArcPoint(const TDArc& Arc1, const TDPoint& PickPoint, const TDPoint& POint1,
                             double Radius, double StartAngle, double EndAngle, TDArc& Arc2) {
  constexpr double kOnArc = 1E-5;
  const double a = Distance2Points(Arc1.Center, POint1);
  double concentric = 0;
  // Within 1E-5 of the circle, PickPoint chooses the side. Otherwise an inside point needs the
  // inner circle and an outside point the outer one.
  if (std::fabs(Arc1.r - a) <= kOnArc)
    concentric =
        Distance2Points(Arc1.Center, PickPoint) > Arc1.r ? Arc1.r + Radius : Arc1.r - Radius;
  else
    concentric = a < Arc1.r ? Arc1.r - Radius : Arc1.r + Radius;
  TDPoint c1, c2;
  const int res =
      Points2Arcs(TDArc{Arc1.Center, concentric, 0, 0}, TDArc{POint1, Radius, 0, 0}, c1, c2);
  if (res != 0) return res;
  // The centre nearer PickPoint wins, and equal distances go to c2.
  Arc2 = TDArc{Distance2Points(c1, PickPoint) < Distance2Points(c2, PickPoint) ? c1 : c2, Radius,
               StartAngle, EndAngle};
  return 0;
}

int TCadCalc::ArcTan3Lines(const TDLine& Line1, const TDLine& Line2, const TDLine& Line3,
                           const TDPoint& PickPoint, double StartAngle, double EndAngle,
                           TDArc& Arc1) {
  constexpr double kParallelDegrees = 1E-5;
  // Directions modulo 180: a line drawn the other way round is still parallel.
  auto parallel = [](double p, double q) {
    // The difference is folded into [0, 180) and measured to the nearer of 0 and 180.
    const double apart = std::fmod(std::fabs(p - q), 180.0);
    return std::min(apart, 180 - apart) <= kParallelDegrees;
  };
  const double a1 = FixAngle(GetAngleLine(Line1));
  const double a2 = FixAngle(GetAngleLine(Line2));
  const double a3 = FixAngle(GetAngleLine(Line3));
  const bool p12 = parallel(a1, a2);
  const bool p13 = parallel(a1, a3);
  const bool p23 = parallel(a2, a3);
  if (int(p12) + int(p13) + int(p23) > 1) return kCalcNoSolution;

  TDPoint centre;
  double radius = 0;
  if (p12 || p13 || p23) {
    // The parallel pair is Line2 and Line3 for p23, Line1 and Line2 for p12, and Line1 and Line3
    // for p13.
    const TDLine& first = p23 ? Line2 : Line1;
    const TDLine& second = p12 ? Line2 : Line3;
    TDPoint foot;
    GetClosestPointLine(second, first.Point1, foot);
    // Half the gap between the parallels, measured from first's start point to its foot on second.
    radius = Distance2Points(first.Point1, foot) / 2;
    // One of the two lines is the mid-line of the parallels, the other is the
    // third line moved toward it.
    TDLine m1, m2;
    LineOffset(Line1, radius, PickPoint, m1);
    LineOffset(p13 ? Line2 : Line3, radius, PickPoint, m2);
    Point2Lines(m1, m2, centre);
  } else {
    TDPoint v12, v13, v23;
    Point2Lines(Line1, Line2, v12);
    Point2Lines(Line1, Line3, v13);
    Point2Lines(Line2, Line3, v23);
    // The bisector direction lies halfway between the directions from the vertex toward the other
    // two vertices.
    auto bisector = [](const TDPoint& vertex, const TDPoint& to1, const TDPoint& to2) {
      const double p = GetAngle2Points(vertex, to1);
      const double q = GetAngle2Points(vertex, to2);
      TDLine l;
      LinePointAngle(vertex, std::min(p, q) + std::fabs(p - q) / 2, 1, l);
      return l;
    };
    // Three lines through one point leave that point, with radius 0.
    centre = v12;
    // When all vertices coincide, both bisector directions are 0 and their slopes match exactly.
    // Point2Lines then fails and leaves v12.
    Point2Lines(bisector(v12, v13, v23), bisector(v13, v12, v23), centre);
    TDPoint foot;
    // The radius is measured to Line1 only.
    GetClosestPointLine(Line1, centre, foot);
    radius = Distance2Points(centre, foot);
  }
  Arc1 = TDArc{centre, radius, StartAngle, EndAngle};
  return 0;
}
