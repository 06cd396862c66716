// TCadCalc: plane constructions and measures on points, lines and arcs.
//
// Every operation is a pure function of its arguments; results come back
// through reference parameters or as the return value. Integer results are
// 0 for success unless noted, or one of the failure codes below (texts via
// CalcErr). Angles are degrees, counter-clockwise from +x; the calculator
// converts with its own factor kCalcDegrees (57.29577951), which is not the
// application's 57.2957795131 (only GetVertexAngle uses that one).
//
// Conventions of this implementation where the operations leave a choice:
// - A failure code leaves every output parameter as it was.
// - Operations whose result carries no information return 0.
// - No operation throws, loops without end or reads an unset value, whatever
//   the input (radius 0, equal points, empty chains, +-inf, NaN). Where an
//   inner step has no solution and the operation reports none, the output is
//   a fixed fallback named at the operation.
// - An arc passed to a construction stands for its whole circle.
#pragma once

#include <string>

#include "geom/CadDrawTypes.h"
#include "geom/CadElements.h"

inline constexpr double kCalcDegrees = 57.29577951;
inline constexpr double kVertexDegrees = 57.2957795131;

inline constexpr int kCalcParallelLines = 902;
inline constexpr int kCalcUndefinedLine = 903;
inline constexpr int kCalcArcNoIntersect = 904;
inline constexpr int kCalcRadiusNoIntersect = 905;
inline constexpr int kCalcConcentric = 906;
inline constexpr int kCalcNoMemory = 907;
inline constexpr int kCalcCollinear = 908;
// ArcThrough2Points and ArcTan3Lines report their failures with this.
inline constexpr int kCalcNoSolution = -1;

class TCadCalc {
 public:
  std::string Name;

  std::string GetVersion() const { return "3.0.0.0"; }
  std::string Version() const { return GetVersion(); }

  // Text of a result code; "Undefined" outside 902..908.
  static std::string CalcErr(int index);
  // Value of an arithmetic expression, 0 for any invalid text.
  static double Parse(const std::string& s);

  // --- primitives ---
  // Plane distance; 0 when either axis differs by more than 100000 (or is NaN).
  static double Distance(double X1, double Y1, double X2, double Y2);
  static double Distance2Points(const TDPoint& Point1, const TDPoint& Point2);
  // Direction in [0, 360]; an exact 0 difference on an axis is replaced by 1E-7,
  // so axis directions come out a hair off 0, 90, 180 and 270.
  static double GetAngle(double X1, double Y1, double X2, double Y2);
  static double GetAngle2Points(const TDPoint& Point1, const TDPoint& Point2);
  static double GetAngleLine(const TDLine& Line1);
  // Brings an angle into [0, 360): 360 is subtracted while >= 360, then added
  // while < 0. Computed through the exact remainder, so it is bit-identical to
  // that stepwise rule wherever the steps are exact (|Angle| < 2^56) and still
  // ends for larger magnitudes; +-inf and NaN give 0. A tiny negative angle
  // gives exactly 360, as the stepwise rule does.
  static double FixAngle(double Angle);
  // Point of the arc's circle at Angle. A radius of exactly 0 gives the origin
  // and the result 1.
  static int PointArcAngle(const TDArc& Arc1, double Angle, TDPoint& Point1);
  // Fills Line1 in every case; 903 when the points share x and y.
  static int Line2Points(const TDPoint& Point1, const TDPoint& Point2, TDLine& Line1);
  // Intersection of two infinite lines (z 0); 902 only for exactly equal slopes.
  // Vertical and nearly parallel lines are treated as very steep and meet far away.
  static int Point2Lines(const TDLine& Line1, const TDLine& Line2, TDPoint& Point1);
  static TDPoint MidPoint(double X1, double Y1, double Z1, double X2, double Y2, double Z2);
  static TDPoint MidPoint2Points(const TDPoint& Point1, const TDPoint& Point2);

  // --- point and line constructions ---
  // Always 1.
  static int PointXYZ(double X, double Y, double Z, TDPoint& Point1);
  // The intersection nearer PickPoint; failure codes of Points2Arcs.
  static int Point2Arcs(const TDArc& Arc1, const TDArc& Arc2, const TDPoint& PickPoint,
                        TDPoint& Point1);
  // The intersection of the infinite line with the circle nearest PickPoint; always 0.
  // Only the two candidates on the line compete. A line that misses the circle
  // gives the nearest of four points of the circle, as the construction runs.
  static int PointLineArc(const TDLine& Line1, const TDArc& Arc1, const TDPoint& PickPoint,
                          TDPoint& Point1);
  // Both intersections, Point1 with the greater y (greater x for centres on one
  // vertical); z of Arc1. 905 too far apart or one inside the other, 904 one inside
  // the other on a common vertical, 906 concentric. When the centres lie nearer one
  // vertical than one horizontal the points are stepped along the common chord from
  // its middle, as recovering x from y there would magnify rounding; touching
  // circles then give two points 2E-4 apart, as they do elsewhere.
  static int Points2Arcs(const TDArc& Arc1, const TDArc& Arc2, TDPoint& Point1, TDPoint& Point2);
  // x and y of the centre; Point1.z stays. Always 0.
  static int PointCenterArc(const TDArc& Arc1, TDPoint& Point1);
  // Foot of the perpendicular from PickPoint (z 0). The auxiliary perpendicular
  // is tilted by Point2Lines' 1E-6 slope guard, so the foot is off by about
  // 1E-6 per unit of PickPoint's distance from the line.
  static int GetClosestPointLine(const TDLine& Line1, const TDPoint& PickPoint, TDPoint& Point1);
  // Point of the circle in the direction of PickPoint (direction 0 from the centre).
  static int GetClosestPointArc(const TDArc& Arc1, const TDPoint& PickPoint, TDPoint& Point1);
  // Line of z 0 from Point1; Length 0 puts the end at the origin. Always 0.
  static int LinePointAngle(const TDPoint& Point1, double Angle, double Length, TDLine& Line1);
  // Tangent from Point1 to the circle, touching on the side nearer PickPoint.
  // 908 when Point1 lies inside the circle (Line1 stays). A point on the circle
  // (within rounding) or a circle of radius 0 touches at the circle's point
  // nearest Point1 (the centre for radius 0).
  static int LineTangentPoint(const TDPoint& PickPoint, const TDPoint& Point1, const TDArc& Arc1,
                              TDLine& Line1);
  // From Point1 to its foot on Line1 (z 0 at the foot). Always 0.
  static int LinePerpPoint(const TDPoint& Point1, const TDLine& Line1, TDLine& Line2);
  // Line1 projected onto the parallel through Point1; a point on Line1 gives a
  // line at the origin (offset 0).
  static int LineParPoint(const TDPoint& Point1, const TDLine& Line1, TDLine& Line2);
  // Common tangent chosen by one pick point per circle: the outer tangent when
  // both picks lie on one side of the line of centres, else the crossing one.
  // Where that tangent does not exist (one circle inside the other, or circles
  // too close to cross) the line joins the circles along the line of centres.
  // Always 0.
  static int LineTan2Arcs(const TDArc& Arc1, const TDArc& Arc2, const TDPoint& PickPoint1,
                          const TDPoint& PickPoint2, TDLine& Line1);
  // Tangent of direction Angle starting where it touches the circle.
  static int LineTanAngle(const TDArc& Arc1, double Angle, double Length, TDLine& Line1);
  // Line1 moved by Distance toward PickPoint (+x for a pick point on the line;
  // a negative Distance moves away). Distance 0 puts both ends at the origin.
  static int LineOffset(const TDLine& Line1, double Distance, const TDPoint& PickPoint,
                        TDLine& Line2);

  // --- arc constructions (StartAngle and EndAngle are copied to sa and ea) ---
  // Centre x and y from Point1, Center.z stays.
  static int ArcCenterRad(const TDPoint& Point1, double Radius, double StartAngle, double EndAngle,
                          TDArc& Arc1);
  // About Point1 to the line; a radius of 1E-5 or less is stored as 0. The radius
  // is measured in 3D to a foot at z 0.
  static int ArcCenterTanLine(const TDPoint& Point1, const TDLine& Line1, double StartAngle,
                              double EndAngle, TDArc& Arc1);
  static int ArcCenterPoint(const TDPoint& Point1, const TDPoint& Point2, double StartAngle,
                            double EndAngle, TDArc& Arc1);
  // About Point1 touching Arc1's circle: on its far side when PickPoint is farther
  // from Point1 than Arc1's centre, else on its near side. The radius is never negative.
  static int ArcCenterTanArc(const TDPoint& PickPoint, const TDPoint& Point1, const TDArc& Arc1,
                             double StartAngle, double EndAngle, TDArc& Arc2);
  // Circle through three points (z 0). Two equal points give the circle on the
  // other two as diameter. 908 when the points lie on one line, in whichever order
  // they are given (the angle at Point1 within 0.001 rad of 0 or 180 degrees, or a
  // determinant of exactly 0); Arc1 then stays.
  static int Arc3Points(const TDPoint& Point1, const TDPoint& Point2, const TDPoint& Point3,
                        double StartAngle, double EndAngle, TDArc& Arc1);
  // Arc1 gets the centre with the greater y, Arc2 the other; -1 when the points
  // are too far apart for the radius or the circles do not meet.
  static int ArcThrough2Points(const TDPoint& Point1, const TDPoint& Point2, double Radius,
                               double StartAngle, double EndAngle, TDArc& Arc1, TDArc& Arc2);
  // The circle on the two points as diameter: centre at their mid-point (z
  // included), radius half their plane distance. Always 0.
  static int ArcBetween2Points(const TDPoint& Point1, const TDPoint& Point2, double StartAngle,
                               double EndAngle, TDArc& Arc1);
  // Touching Line1 and through POint1, on the side of PickPoint along the line;
  // 904 when POint1 is farther than the diameter from the line. A point on the
  // line gives the circle touching there, on PickPoint's side of the line.
  static int ArcTanLinePoint(const TDLine& Line1, const TDPoint& PickPoint, const TDPoint& POint1,
                             double Radius, double StartAngle, double EndAngle, TDArc& Arc1);
  // Fillet; each pick point chooses the side of its line. 902 for parallel offsets.
  static int ArcTan2Lines(const TDLine& Line1, const TDLine& Line2, double Radius,
                          double StartAngle, double EndAngle, const TDPoint& PickPoint1,
                          const TDPoint& PickPoint2, TDArc& Arc1);
  // Fillet between a line (side by PickPoint1) and an arc (outside when PickPoint2
  // lies outside it); Center.z stays.
  static int ArcTanLineArc(const TDLine& Line1, const TDArc& Arc1, double Radius, double StartAngle,
                           double EndAngle, const TDPoint& PickPoint1, const TDPoint& PickPoint2,
                           TDArc& Arc2);
  // Fillet outside both arcs at the intersection with the greater y; the pick
  // points have no influence. Failure codes of Points2Arcs.
  static int ArcTan2Arcs(const TDArc& Arc1, const TDArc& Arc2, double Radius, double StartAngle,
                         double EndAngle, const TDPoint& PickPoint1, const TDPoint& PickPoint2,
                         TDArc& Arc3);
  // Circle touching Line1 through both points (z 0); of two solutions the smaller.
  // 903 when the line or the pair of points is degenerate, 904 when the points lie
  // on opposite sides of the line or both on it.
  static int ArcTanLine2Points(const TDLine& Line1, const TDPoint& Point1, const TDPoint& Point2,
                               double StartAngle, double EndAngle, TDArc& Arc1);
  // Through POint1 touching Arc1, the centre nearer PickPoint. Failure codes of
  // Points2Arcs when no such circle exists (Arc2 stays); otherwise 0.
  static int ArcTanArcPoint(const TDArc& Arc1, const TDPoint& PickPoint, const TDPoint& POint1,
                            double Radius, double StartAngle, double EndAngle, TDArc& Arc2);
  // Inscribed circle of the three lines, or between two parallel lines touching
  // the third (PickPoint between the parallels). Lines count as parallel whatever
  // direction they are drawn in. -1 when more than one pair is parallel.
  // Three lines through one point give that point with radius 0.
  static int ArcTan3Lines(const TDLine& Line1, const TDLine& Line2, const TDLine& Line3,
                          const TDPoint& PickPoint, double StartAngle, double EndAngle,
                          TDArc& Arc1);

  // --- measures, closest points and chain tests ---
  static double GetLineLength(const TDLine& Line1);
  static double Distance3D(const TDPoint& Point1, const TDPoint& Point2);
  // Angle at the vertex in degrees (factor 57.2957795131); 0 for a leg of length 0.
  // The cosine is clamped to -1..1, so legs in one direction give 0 and opposite legs 180.
  static double GetVertexAngle(double x1, double y1, double z1, double vertex_x, double vertex_y,
                               double vertex_z, double x3, double y3, double z3);
  // Counter-clockwise sweep, angles not normalised (0 to 720 is 720; equal is 360).
  static double GetArcAngle(double StartAngle, double EndAngle);
  // Length of that sweep; a sweep of 0 gives 0.
  static double GetArcLength(double Radius, double StartAngle, double EndAngle);
  // x and y of the start and end point (z stay); 1, or 0 for radius 0 (nothing written).
  static int GetArcEndPoints(const TDArc& Arc1, TDPoint& Point1, TDPoint& Point2);
  // Exactly 0, 90, 180 and 270 on the axes.
  static double AngleOfLine(const TDLine& Line1);
  // Point half way along the sweep; radius 0 gives the origin.
  static TDPoint MidArc(const TDArc& Arc1);
  static TDPoint PointFromElement(const TElement& E);
  static TDLine LineFromElement(const TElement& E);
  static TDArc ArcFromElement(const TElement& E);
  // Nearest point of a point, line or arc element (arcs as full circles);
  // other types leave Point1. Always 1.
  static int GetClosestPoint(const TElement& E, const TDPoint& PickPoint, TDPoint& Point1);
  // Nearest end of a point, line or arc element; other types leave Point1. An arc
  // of radius 0 ends at its centre. Always 1.
  static int GetClosestEndPoint(const TElement& E, const TDPoint& PickPoint, TDPoint& Point1);
  // Even-odd test with a ray toward +x; arcs count as two chords (start-middle,
  // middle-end), a single arc as its circle. A point on the upper edge is inside,
  // on the lower edge outside. Arcs of radius 0 add nothing.
  static bool PointInsideChain(const TDPoint& InsidePoint, const TElements& Chain);
  // Every vertex of InsideChain (from its start point, arcs with their middle)
  // inside OutsideChain; false when either is empty.
  static bool ChainInsideChain(const TElementChain& InsideChain, const TElementChain& OutsideChain);
  // Strict overlap of Arect with the rectangle Point1 (Left, Top) to Point2 (Right,
  // Bottom), taken as given without reordering.
  static bool LineInRect(const TRectF& Arect, const TPointF& Point1, const TPointF& Point2);
};
