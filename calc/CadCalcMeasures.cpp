// TCadCalc: lengths and angles, element records, closest ends and the chain containment tests.
#include <algorithm>
#include <cmath>

#include "calc/CadCalc.h"
#include "geom/ElementGeometry.h"

namespace {

// Start and end of an arc; an arc of radius 0 begins and ends at its centre.
void ArcEnds(const TDArc& Arc1, TDPoint& Start, TDPoint& End) {
  // GetArcEndPoints returns without writing when the radius is 0, and it sets only x and y, so
  // both ends are preset to the centre to give them its z and a defined value for a zero-radius
  // arc.
  Start = Arc1.Center;
  End = Arc1.Center;
  TCadCalc::GetArcEndPoints(Arc1, Start, End);
}

// The middle of an arc as a chain vertex: its centre when the radius is 0, not the origin.
TDPoint ChainMid(const TDArc& Arc1) { return Arc1.r == 0 ? Arc1.Center : TCadCalc::MidArc(Arc1); }

// Whether the ray from P toward +x crosses the segment A-B (upper end counted, lower not).
bool RayCrosses(const TDPoint& P, const TDPoint& A, const TDPoint& B) {
  // The half-open band (lower y excluded, upper y included) makes a vertex shared by two chained
  // segments toggle the parity once, not twice or never.
  if (!(P.y > std::min(A.y, B.y) && P.y <= std::max(A.y, B.y))) return false;
  // Horizontal segments never count, and a segment lying wholly left of P cannot be reached by a
  // ray going toward +x.
  if (!(P.x <= std::max(A.x, B.x)) || A.y == B.y) return false;
  // For a sloped segment the x where it sits at P's height is interpolated; for example A(0,0),
  // B(2,2), P(0.5,1) gives x = 1, and 0.5 <= 1 counts as a crossing.
  return A.x == B.x || P.x <= A.x + (P.y - A.y) * (B.x - A.x) / (B.y - A.y);
}

// The end farther from Current; the second one when both are equally far.
const TDPoint& FartherEnd(const TDPoint& Current, const TDPoint& Start, const TDPoint& End) {
  // A tie yields End, because the comparison is strict.
  return TCadCalc::Distance2Points(Current, Start) > TCadCalc::Distance2Points(Current, End) ? Start
                                                                                             : End;
}

// The start when the end lies strictly farther from Current, else the end.
const TDPoint& NearerEnd(const TDPoint& Current, const TDPoint& Start, const TDPoint& End) {
  // A tie yields End here as well, so the two helpers may pick the same end when both ends are
  // equally far from Current.
  return TCadCalc::Distance2Points(Current, End) > TCadCalc::Distance2Points(Current, Start) ? Start
                                                                                             : End;
}

}  // namespace

// The length is measured in 3D, so the z values of both ends count.
double TCadCalc::GetLineLength(const TDLine& Line1) {
  return Distance3D(Line1.Point1, Line1.Point2);
}

double TCadCalc::Distance3D(const TDPoint& Point1, const TDPoint& Point2) {
  const double dx = Point1.x - Point2.x;
  const double dy = Point1.y - Point2.y;
  const double dz = Point1.z - Point2.z;
  const double s = dx * dx + dy * dy + dz * dz;
  // The negated comparison also returns 0 for a NaN sum, not just for coincident points.
  if (!(s > 0)) return 0;
  return std::sqrt(s);
}

// This gets the angle at the vertex between the legs toward points 1 and 3 from the dot product
// over the product of their lengths; a zero-length leg makes p zero and returns 0 instead of
// dividing by it.
double TCadCalc::GetVertexAngle(double x1, double y1, double z1, double vertex_x, double vertex_y,
                                double vertex_z, double x3, double y3, double z3) {
  const double ux = x1 - vertex_x, uy = y1 - vertex_y, uz = z1 - vertex_z;
  const double wx = x3 - vertex_x, wy = y3 - vertex_y, wz = z3 - vertex_z;
  const double p = (ux * ux + uy * uy + uz * uz) * (wx * wx + wy * wy + wz * wz);
  if (p == 0) return 0;
  // Rounding can carry the cosine of parallel legs a hair beyond 1.
  const double cosine = std::clamp((ux * wx + uy * wy + uz * wz) / std::sqrt(p), -1.0, 1.0);
  return std::acos(cosine) * kVertexDegrees;
}

// This is the counterclockwise sweep in degrees from start to end: 350 to 10 gives 360 - 340 = 20,
// and equal angles count as a full turn of 360.
double TCadCalc::GetArcAngle(double StartAngle, double EndAngle) {
  if (StartAngle < EndAngle) return EndAngle - StartAngle;
  if (StartAngle > EndAngle) return 360 - (StartAngle - EndAngle);
  return 360;
}

// The length is the sweep's share of the full circumference: radius 10 from 0 to 90 gives 62.83 /
// (360 / 90) = 15.71; the zero check covers a start of 360 and an end of 0, whose sweep is 0.
double TCadCalc::GetArcLength(double Radius, double StartAngle, double EndAngle) {
  constexpr double kFullTurn = 6.283185307179586;
  const double sweep = std::fabs(GetArcAngle(StartAngle, EndAngle));
  if (sweep == 0) return 0;
  return std::fabs(Radius * kFullTurn) / (360 / sweep);
}

// Angles are in degrees and are turned into radians by dividing by kCalcDegrees; only x and y are
// written, so callers set z beforehand, and the points stay untouched when the result is 0.
int TCadCalc::GetArcEndPoints(const TDArc& Arc1, TDPoint& Point1, TDPoint& Point2) {
  if (Arc1.r == 0) return 0;
  const double s = Arc1.sa / kCalcDegrees;
  const double e = Arc1.ea / kCalcDegrees;
  Point1.x = Arc1.Center.x + Arc1.r * std::cos(s);
  Point1.y = Arc1.Center.y + Arc1.r * std::sin(s);
  Point2.x = Arc1.Center.x + Arc1.r * std::cos(e);
  Point2.y = Arc1.Center.y + Arc1.r * std::sin(e);
  return 1;
}

// The result is the direction in degrees within [0, 360): dx = -1, dy = -1 gives atan(1) = 45 plus
// 180 = 225, and dx = 1, dy = -1 gives -45 + 360 = 315; a zero-length line gives 0.
double TCadCalc::AngleOfLine(const TDLine& Line1) {
  const double dx = Line1.Point2.x - Line1.Point1.x;
  const double dy = Line1.Point2.y - Line1.Point1.y;
  if (dx == 0 && dy == 0) return 0;
  if (dx == 0) return dy > 0 ? 90 : 270;
  if (dy == 0) return dx > 0 ? 0 : 180;
  const double e = std::atan(dy / dx) * kCalcDegrees;
  if (dx < 0) return 180 + e;
  if (dy < 0) return 360 + e;
  return e;
}

// The middle angle is not wrapped, so 350 to 10 asks for 360; PointArcAngle is then given an angle
// beyond 360.
TDPoint TCadCalc::MidArc(const TDArc& Arc1) {
  TDPoint p;
  PointArcAngle(Arc1, Arc1.sa + GetArcAngle(Arc1.sa, Arc1.ea) / 2, p);
  return p;
}

TDPoint TCadCalc::PointFromElement(const TElement& E) { return element_point(E); }

TDLine TCadCalc::LineFromElement(const TElement& E) {
  // The calculator reads every line-like element by its six slots, leaders included.
  return TDLine{element_point(E), TDPoint{E.Coord(4), E.Coord(5), E.Coord(6)}};
}

TDArc TCadCalc::ArcFromElement(const TElement& E) { return element_arc(E); }

// For element types other than Point, Line and Arc, Point1 is left as it was, and the result is 1
// in every case.
int TCadCalc::GetClosestPoint(const TElement& E, const TDPoint& PickPoint, TDPoint& Point1) {
  switch (E.Type()) {
    case ElementType::Point: Point1 = PointFromElement(E); break;
    case ElementType::Line: GetClosestPointLine(LineFromElement(E), PickPoint, Point1); break;
    case ElementType::Arc: GetClosestPointArc(ArcFromElement(E), PickPoint, Point1); break;
    default: break;
  }
  return 1;
}

// The end chosen is the one nearer the foot of the pick point on the element, not the one nearer
// the pick point itself; it keeps the foot's z.
int TCadCalc::GetClosestEndPoint(const TElement& E, const TDPoint& PickPoint, TDPoint& Point1) {
  switch (E.Type()) {
    case ElementType::Point: Point1 = PointFromElement(E); break;
    case ElementType::Line: {
      const TDLine line = LineFromElement(E);
      TDPoint f;
      GetClosestPointLine(line, PickPoint, f);
      const TDPoint& end = NearerEnd(f, line.Point1, line.Point2);
      Point1 = TDPoint{end.x, end.y, f.z};
      break;
    }
    case ElementType::Arc: {
      const TDArc arc = ArcFromElement(E);
      TDPoint q, start, end;
      GetClosestPointArc(arc, PickPoint, q);
      ArcEnds(arc, start, end);
      const TDPoint& nearer = NearerEnd(q, start, end);
      Point1 = TDPoint{nearer.x, nearer.y, q.z};
      break;
    }
    default: break;
  }
  return 1;
}

// A lone arc counts as a full circle, and a point counts as inside only when it is strictly nearer
// element_point than the radius; any other chain uses even-odd ray casting, so element order
// doesn't matter.
bool TCadCalc::PointInsideChain(const TDPoint& InsidePoint, const TElements& Chain) {
  const int32_t count = Chain.Count();
  if (count == 0) return false;
  if (count == 1 && Chain[0].Type() == ElementType::Arc) {
    const TElement& e = Chain[0];
    return element_arc(e).r > Distance2Points(InsidePoint, element_point(e));
  }
  bool inside = false;
  for (int32_t i = 0; i < count; ++i) {
    const TElement& e = Chain[i];
    if (e.Type() == ElementType::Line) {
      const TDLine line = LineFromElement(e);
      if (RayCrosses(InsidePoint, line.Point1, line.Point2)) inside = !inside;
    } else if (e.Type() == ElementType::Arc) {
      const TDArc arc = ArcFromElement(e);
      TDPoint start, end;
      ArcEnds(arc, start, end);
      const TDPoint mid = ChainMid(arc);
      if (RayCrosses(InsidePoint, start, mid)) inside = !inside;
      if (RayCrosses(InsidePoint, mid, end)) inside = !inside;
    }
  }
  return inside;
}

// This walks the inner chain from its start point, taking each element's end farther from the
// current point as the next vertex, so the elements must be ordered and connected; every vertex
// and every arc middle must lie inside the outer chain.
bool TCadCalc::ChainInsideChain(const TElementChain& InsideChain,
                                const TElementChain& OutsideChain) {
  if (InsideChain.Count() == 0 || OutsideChain.Count() == 0) return false;
  TDPoint current = InsideChain.ChainStartPoint();
  if (!PointInsideChain(current, OutsideChain)) return false;
  for (int32_t i = 0; i < InsideChain.Count(); ++i) {
    const TElement& e = InsideChain[i];
    if (e.Type() == ElementType::Line) {
      const TDLine line = LineFromElement(e);
      current = FartherEnd(current, line.Point1, line.Point2);
    } else if (e.Type() == ElementType::Arc) {
      const TDArc arc = ArcFromElement(e);
      if (!PointInsideChain(ChainMid(arc), OutsideChain)) return false;
      TDPoint start, end;
      ArcEnds(arc, start, end);
      current = FartherEnd(current, start, end);
    } else {
      // Elements that are neither lines nor arcs skip the vertex test, and the current point
      // carries over to the next element unchanged.
      continue;
    }
    if (!PointInsideChain(current, OutsideChain)) return false;
  }
  return true;
}

// The box built from the two points is compared as given, without reordering its corners, and
// strict comparisons mean boxes that only touch at an edge do not overlap.
bool TCadCalc::LineInRect(const TRectF& Arect, const TPointF& Point1, const TPointF& Point2) {
  const TRectF other{Point1.X, Point1.Y, Point2.X, Point2.Y};
  return Arect.Left < other.Right && Arect.Right > other.Left && Arect.Top < other.Bottom &&
         Arect.Bottom > other.Top;
}
