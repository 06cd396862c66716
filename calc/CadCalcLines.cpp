// TCadCalc: point and line constructions (intersections, feet, tangents, parallels, offsets).
#include <algorithm>
#include <cmath>

#include "calc/CadCalc.h"

namespace {

// Where a touching point cannot be computed, the circle's point nearest P stands in.
TDPoint NearestOnCircle(const TDArc& Circle, const TDPoint& P) {
  if (Circle.r == 0) return Circle.Center;
  TDPoint q;
  TCadCalc::PointArcAngle(Circle, TCadCalc::GetAngle2Points(Circle.Center, P), q);
  return q;
}

// Twice the area of (A, B, P): compares how far points lie from the line A-B.
double LineOffsetMeasure(const TDLine& Line1, const TDPoint& P) {
  return std::fabs((Line1.Point2.x - Line1.Point1.x) * (P.y - Line1.Point1.y) -
                   (Line1.Point2.y - Line1.Point1.y) * (P.x - Line1.Point1.x));
}

// Touching points of the tangents from From to Circle, the one nearer PickPoint
// in T. 908 when From lies inside; the code of Points2Arcs when rounding leaves
// the two circles apart (T stays).
int TangentTouch(const TDPoint& PickPoint, const TDPoint& From, const TDArc& Circle, TDPoint& T) {
  const double dd = TCadCalc::Distance2Points(Circle.Center, From);
  const double t = dd * dd - Circle.r * Circle.r;
  if (t < 0) return kCalcCollinear;
  TDPoint t1, t2;
  const int res = TCadCalc::Points2Arcs(Circle, TDArc{From, std::sqrt(t), 0, 0}, t1, t2);
  if (res != 0) return res;
  T = TCadCalc::Distance2Points(t1, PickPoint) < TCadCalc::Distance2Points(t2, PickPoint) ? t1 : t2;
  return 0;
}

}  // namespace

int TCadCalc::PointXYZ(double X, double Y, double Z, TDPoint& Point1) {
  Point1 = TDPoint{X, Y, Z};
  return 1;
}

int TCadCalc::Points2Arcs(const TDArc& Arc1, const TDArc& Arc2, TDPoint& Point1, TDPoint& Point2) {
  constexpr double kCircleGap = 1E-4;       // circles this far apart still count as touching
  constexpr double kChordAxisLimit = 1E-7;  // smaller chord x components count as 0
  constexpr double kNegativeRoot = 1E-8;    // rounding below 0 under the square roots
  const double x1 = Arc1.Center.x, y1 = Arc1.Center.y, r1 = Arc1.r;
  const double x2 = Arc2.Center.x, y2 = Arc2.Center.y, r2 = Arc2.r;
  if (Distance2Points(Arc1.Center, Arc2.Center) > r1 + r2 + kCircleGap)
    return kCalcRadiusNoIntersect;
  const double ap = 2 * (x2 - x1);
  const double bp = 2 * (y2 - y1);
  const double cp = x1 * x1 - x2 * x2 + y1 * y1 - y2 * y2 + r2 * r2 - r1 * r1;
  const double l = std::sqrt(ap * ap + bp * bp);
  if (l == 0) return kCalcConcentric;
  double a = ap / l;
  const double b = bp / l;
  const double c = cp / l;
  if (std::fabs(a) < kChordAxisLimit) a = 0;
  const double z = Arc1.Center.z;
  if (a == 0) {
    const double y0 = -c / b;
    const double t = r1 * r1 - (y1 - y0) * (y1 - y0);
    if (t < -kNegativeRoot) return kCalcArcNoIntersect;
    const double s = std::sqrt(std::fabs(t));
    Point1 = TDPoint{x1 + s, y0, z};
    Point2 = TDPoint{x1 - s, y0, z};
    return 0;
  }
  const double d = a * a + b * b;
  const double e = b * c - a * a * y1 + a * b * x1;
  const double f = (x1 * x1 + y1 * y1 - r1 * r1) * a * a + c * c + 2 * a * c * x1;
  double g = e * e - d * f;
  if (g < -kNegativeRoot) return kCalcRadiusNoIntersect;
  if (std::fabs(a) >= std::fabs(b)) {
    g = std::fabs(g);
    if (g == 0) g = kNegativeRoot;
    const double s = std::sqrt(g);
    const double ya = (s - e) / d;
    const double yb = -(s + e) / d;
    Point1 = TDPoint{-(b * ya + c) / a, ya, z};
    Point2 = TDPoint{-(b * yb + c) / a, yb, z};
    return 0;
  }
  // A chord nearer the horizontal: recovering x from y would divide rounding by
  // the small a, so step along the chord from its middle instead.
  const double offset = a * x1 + b * y1 + c;
  const double mx = x1 - offset * a;
  const double my = y1 - offset * b;
  double h = std::sqrt(std::fabs(r1 * r1 - offset * offset));
  if (h == 0) h = std::sqrt(kNegativeRoot);
  const TDPoint up{mx - h * b, my + h * a, z};
  const TDPoint down{mx + h * b, my - h * a, z};
  Point1 = a > 0 ? up : down;
  Point2 = a > 0 ? down : up;
  return 0;
}

int TCadCalc::Point2Arcs(const TDArc& Arc1, const TDArc& Arc2, const TDPoint& PickPoint,
                         TDPoint& Point1) {
  TDPoint p1, p2;
  const int res = Points2Arcs(Arc1, Arc2, p1, p2);
  if (res != 0) return res;
  Point1 = Distance2Points(p1, PickPoint) < Distance2Points(p2, PickPoint) ? p1 : p2;
  return 0;
}

int TCadCalc::PointCenterArc(const TDArc& Arc1, TDPoint& Point1) {
  Point1.x = Arc1.Center.x;
  Point1.y = Arc1.Center.y;
  return 0;
}

int TCadCalc::GetClosestPointLine(const TDLine& Line1, const TDPoint& PickPoint, TDPoint& Point1) {
  const double a = GetAngleLine(Line1);
  TDPoint q;
  PointArcAngle(TDArc{PickPoint, 1, 0, 0}, a + 90, q);
  TDLine aux;
  Line2Points(PickPoint, q, aux);
  Point2Lines(Line1, aux, Point1);
  return 0;
}

int TCadCalc::GetClosestPointArc(const TDArc& Arc1, const TDPoint& PickPoint, TDPoint& Point1) {
  PointArcAngle(Arc1, GetAngle2Points(Arc1.Center, PickPoint), Point1);
  return 0;
}

int TCadCalc::PointLineArc(const TDLine& Line1, const TDArc& Arc1, const TDPoint& PickPoint,
                           TDPoint& Point1) {
  constexpr double kTangentTolerance = 1E-5;  // a line this close to the radius touches
  TDPoint f;
  GetClosestPointLine(Line1, Arc1.Center, f);
  const double a = Distance2Points(Arc1.Center, f);
  const double r = Arc1.r;
  double c = 0;
  if (!(std::fabs(std::fabs(r) - std::fabs(a)) < kTangentTolerance))
    c = std::sqrt(std::fabs(r * r - a * a));
  double d = GetAngleLine(Line1);
  if (d > 180) d -= 180;
  const double e = (c == 0) ? 90 : std::atan(a / c) * kCalcDegrees;
  TDPoint p[4];
  PointArcAngle(Arc1, d - e, p[0]);
  PointArcAngle(Arc1, d + e, p[1]);
  PointArcAngle(Arc1, d + 180 + e, p[2]);
  PointArcAngle(Arc1, d + 180 - e, p[3]);
  double dist[4];
  for (int i = 0; i < 4; ++i) dist[i] = Distance2Points(p[i], PickPoint);
  int first = dist[0] < dist[1] ? 0 : 1;
  int second = dist[2] < dist[3] ? 2 : 3;
  // p[0], p[2] and p[1], p[3] are mirror pairs across the parallel through the
  // centre; when the line meets the circle only the pair on it may win, else a
  // pick point beside a mirror image would get a point off the line.
  if (a < std::fabs(r) + kTangentTolerance) {
    const double off0 = LineOffsetMeasure(Line1, p[0]);
    const double off1 = LineOffsetMeasure(Line1, p[1]);
    if (off0 < off1) {
      first = 0;
      second = 2;
    } else if (off1 < off0) {
      first = 1;
      second = 3;
    }
  }
  Point1 = dist[first] < dist[second] ? p[first] : p[second];
  return 0;
}

int TCadCalc::LinePointAngle(const TDPoint& Point1, double Angle, double Length, TDLine& Line1) {
  TDPoint end;
  PointArcAngle(TDArc{Point1, Length, 0, 0}, Angle, end);
  Line1 = TDLine{TDPoint{Point1.x, Point1.y, 0}, TDPoint{end.x, end.y, 0}};
  return 0;
}

int TCadCalc::LineTangentPoint(const TDPoint& PickPoint, const TDPoint& Point1, const TDArc& Arc1,
                               TDLine& Line1) {
  TDPoint t;
  const int res = TangentTouch(PickPoint, Point1, Arc1, t);
  if (res == kCalcCollinear) return res;
  if (res != 0) t = NearestOnCircle(Arc1, Point1);
  Line1 = TDLine{Point1, t};
  return 0;
}

int TCadCalc::LinePerpPoint(const TDPoint& Point1, const TDLine& Line1, TDLine& Line2) {
  TDPoint f{Point1.x, Point1.y, 0};
  GetClosestPointLine(Line1, Point1, f);
  Line2 = TDLine{Point1, f};
  return 0;
}

int TCadCalc::LineParPoint(const TDPoint& Point1, const TDLine& Line1, TDLine& Line2) {
  TDPoint f;
  GetClosestPointLine(Line1, Point1, f);
  LineOffset(Line1, Distance2Points(Point1, f), Point1, Line2);
  return 0;
}

int TCadCalc::LineTan2Arcs(const TDArc& Arc1, const TDArc& Arc2, const TDPoint& PickPoint1,
                           const TDPoint& PickPoint2, TDLine& Line1) {
  constexpr double kSameSide = 1E-4;  // degrees between the two perpendiculars
  TDPoint t1, t2;
  GetClosestPointArc(Arc1, PickPoint1, t1);
  GetClosestPointArc(Arc2, PickPoint2, t2);
  const TDLine centres{Arc1.Center, Arc2.Center};
  TDLine n1, n2;
  LinePerpPoint(t1, centres, n1);
  LinePerpPoint(t2, centres, n2);
  if (std::fabs(GetAngleLine(n1) - GetAngleLine(n2)) < kSameSide) {
    const bool firstLarger = Arc1.r > Arc2.r;
    const TDArc& bigger = firstLarger ? Arc1 : Arc2;
    const TDArc& smaller = firstLarger ? Arc2 : Arc1;
    const TDPoint& pick = firstLarger ? PickPoint1 : PickPoint2;
    const TDArc aux{bigger.Center, bigger.r - smaller.r, 0, 0};
    TDPoint h = smaller.Center;
    double g = 0;
    const int res = TangentTouch(pick, smaller.Center, aux, h);
    const double d = Distance2Points(bigger.Center, smaller.Center);
    if (res == 0 || res == kCalcCollinear || d == 0) {
      g = GetAngle2Points(bigger.Center, h);
    } else {
      // Rounding kept the auxiliary circles apart (equal radii far from the
      // origin): turn off the line of centres by the tangent's angle directly.
      const double toward = GetAngle2Points(bigger.Center, smaller.Center);
      const double cosTurn = std::clamp((bigger.r - smaller.r) / d, -1.0, 1.0);
      const double turn = std::acos(cosTurn) * kCalcDegrees;
      TDPoint left, right;
      PointArcAngle(bigger, toward + turn, left);
      PointArcAngle(bigger, toward - turn, right);
      g = Distance2Points(left, pick) < Distance2Points(right, pick) ? toward + turn
                                                                     : toward - turn;
    }
    PointArcAngle(bigger, g, Line1.Point1);
    PointArcAngle(smaller, g, Line1.Point2);
    return 0;
  }
  const TDArc around{MidPoint2Points(Arc1.Center, Arc2.Center),
                     Distance2Points(Arc1.Center, Arc2.Center) / 2, 0, 0};
  const TDArc reach{Arc1.Center, Arc1.r + Arc2.r, 0, 0};
  TDPoint q = Arc2.Center;
  TDPoint q1, q2;
  if (Points2Arcs(around, reach, q1, q2) == 0)
    q = Distance2Points(q1, PickPoint1) < Distance2Points(q2, PickPoint1) ? q1 : q2;
  const double e = GetAngle2Points(Arc1.Center, q);
  PointArcAngle(Arc1, e, Line1.Point1);
  PointArcAngle(Arc2, e + 180, Line1.Point2);
  return 0;
}

int TCadCalc::LineTanAngle(const TDArc& Arc1, double Angle, double Length, TDLine& Line1) {
  TDPoint t;
  PointArcAngle(Arc1, Angle + 90, t);
  LinePointAngle(t, Angle, Length, Line1);
  return 0;
}

int TCadCalc::LineOffset(const TDLine& Line1, double Distance, const TDPoint& PickPoint,
                         TDLine& Line2) {
  TDPoint f;
  GetClosestPointLine(Line1, PickPoint, f);
  const double a = GetAngle2Points(f, PickPoint);
  PointArcAngle(TDArc{Line1.Point1, Distance, 0, 0}, a, Line2.Point1);
  PointArcAngle(TDArc{Line1.Point2, Distance, 0, 0}, a, Line2.Point2);
  return 0;
}
