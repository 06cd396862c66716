// TCadCalc: interface, result texts and the primitives the constructions build on.
#include "calc/CadCalc.h"

#include <cmath>

#include "parser/mcparser.h"

namespace {
const std::string kErrorTexts[7] = {"PARALLEL LINES",         "UNDEFINED LINE",
                                    "ARC DOES NOT INTERSECT", "RADIUS DOES NOT INTERSECT",
                                    "CONCENTRIC CIRCLES",     "CAN'T ALLOCATE MEMORY",
                                    "3 POINTS ON SAME LINE"};

constexpr double kDistanceCutoff = 100000;
constexpr double kAxisNudge = 1E-7;     // GetAngle: replaces an exact 0 difference
constexpr double kMinSlopeDx = 1E-6;    // Point2Lines: near-vertical lines
constexpr double kMinSlopeDiff = 1E-6;  // Point2Lines: near-parallel lines
}  // namespace

std::string TCadCalc::CalcErr(int index) {
  if (index >= kCalcParallelLines && index <= kCalcCollinear)
    return kErrorTexts[index - kCalcParallelLines];
  return "Undefined";
}

double TCadCalc::Parse(const std::string& s) { return ParseExpressionValue(s); }

double TCadCalc::Distance(double X1, double Y1, double X2, double Y2) {
  const double dx = std::fabs(X1 - X2);
  const double dy = std::fabs(Y1 - Y2);
  // Written so that NaN differences also fall into the cut-off.
  if (!(dx <= kDistanceCutoff) || !(dy <= kDistanceCutoff)) return 0;
  const double s = dx * dx + dy * dy;
  if (s <= 0) return 0;
  return std::sqrt(s);
}

double TCadCalc::Distance2Points(const TDPoint& Point1, const TDPoint& Point2) {
  return Distance(Point1.x, Point1.y, Point2.x, Point2.y);
}

double TCadCalc::GetAngle(double X1, double Y1, double X2, double Y2) {
  if (X1 == X2 && Y1 == Y2) return 0;
  double dy = std::fabs(Y2 - Y1);
  const bool raisedY = dy == 0;
  if (raisedY) {
    dy = kAxisNudge;
    Y1 += kAxisNudge;
  }
  double dx = std::fabs(X2 - X1);
  const bool raisedX = dx == 0;
  if (raisedX) {
    dx = kAxisNudge;
    X1 += kAxisNudge;
  }
  double a = std::atan(dy / dx) * kCalcDegrees;
  // Beyond about 1E9 the raise no longer changes the coordinate; the side it
  // stands for still decides the quadrant, else a leftward line would read as 0.
  const bool x1Greater = raisedX || X1 > X2;
  const bool x1Less = !raisedX && X1 < X2;
  const bool y1Greater = raisedY || Y1 > Y2;
  const bool y1Less = !raisedY && Y1 < Y2;
  if (x1Greater && y1Less)
    a = 180 - a;
  else if (x1Greater && y1Greater)
    a = 180 + a;
  else if (x1Less && y1Greater)
    a = 360 - a;
  return FixAngle(a);
}

double TCadCalc::GetAngle2Points(const TDPoint& Point1, const TDPoint& Point2) {
  return GetAngle(Point1.x, Point1.y, Point2.x, Point2.y);
}

double TCadCalc::GetAngleLine(const TDLine& Line1) {
  return GetAngle2Points(Line1.Point1, Line1.Point2);
}

double TCadCalc::FixAngle(double Angle) {
  if (!std::isfinite(Angle)) return 0;
  if (Angle >= 0 && Angle < 360) return Angle;  // also keeps -0.0 as the loop would
  // Every whole step of 360 is exact while ulp(Angle) <= 8, so the loop lands on
  // the exact remainder; only the final "+360" of a negative value rounds.
  // fmod gives that remainder directly and also ends for huge magnitudes.
  double r = std::fmod(Angle, 360.0);
  if (r < 0) r += 360;
  if (r == 0) r = 0.0;  // the loop ends on +0, never on -0
  return r;
}

int TCadCalc::PointArcAngle(const TDArc& Arc1, double Angle, TDPoint& Point1) {
  if (Arc1.r == 0) {
    Point1 = TDPoint{};
    return 1;
  }
  const double t = Angle / kCalcDegrees;
  Point1 = TDPoint{Arc1.Center.x + Arc1.r * std::cos(t), Arc1.Center.y + Arc1.r * std::sin(t),
                   Arc1.Center.z};
  return 0;
}

int TCadCalc::Line2Points(const TDPoint& Point1, const TDPoint& Point2, TDLine& Line1) {
  Line1 = TDLine{Point1, Point2};
  return (Point1.x == Point2.x && Point1.y == Point2.y) ? kCalcUndefinedLine : 0;
}

int TCadCalc::Point2Lines(const TDLine& Line1, const TDLine& Line2, TDPoint& Point1) {
  auto slope = [](const TDLine& l, double& m, double& b) {
    double dx = l.Point1.x - l.Point2.x;
    if (std::fabs(dx) < kMinSlopeDx) dx = kMinSlopeDx;
    m = (l.Point1.y - l.Point2.y) / dx;
    b = l.Point1.y - m * l.Point1.x;
  };
  double m1, b1, m2, b2;
  slope(Line1, m1, b1);
  slope(Line2, m2, b2);
  double dm = m1 - m2;
  if (dm == 0) return kCalcParallelLines;
  if (std::fabs(dm) < kMinSlopeDiff) dm = kMinSlopeDiff;
  const double x = (b2 - b1) / dm;
  Point1 = TDPoint{x, m1 * x + b1, 0};
  return 0;
}

TDPoint TCadCalc::MidPoint(double X1, double Y1, double Z1, double X2, double Y2, double Z2) {
  return TDPoint{X1 + (X2 - X1) / 2, Y1 + (Y2 - Y1) / 2, Z1 + (Z2 - Z1) / 2};
}

TDPoint TCadCalc::MidPoint2Points(const TDPoint& Point1, const TDPoint& Point2) {
  return MidPoint(Point1.x, Point1.y, Point1.z, Point2.x, Point2.y, Point2.z);
}
