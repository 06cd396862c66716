// TCadCalc: plane constructions and measures on points, lines and arcs.
//
// Every operation is a pure function of its arguments; results come back
// through reference parameters or as the return value. Integer results are
// 0 for success unless noted, or one of the failure codes below (texts via
// CalcErr). Angles are degrees, counter-clockwise from +x; the calculator
// converts with its own factor kCalcDegrees (57.29577951), which is not the
// application's 57.2957795131.
#pragma once

#include <string>

#include "CadDrawTypes.h"

inline constexpr double kCalcDegrees = 57.29577951;

inline constexpr int kCalcParallelLines = 902;
inline constexpr int kCalcUndefinedLine = 903;
inline constexpr int kCalcArcNoIntersect = 904;
inline constexpr int kCalcRadiusNoIntersect = 905;
inline constexpr int kCalcConcentric = 906;
inline constexpr int kCalcNoMemory = 907;
inline constexpr int kCalcCollinear = 908;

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
  // Plane distance; 0 when either axis differs by more than 100000.
  static double Distance(double X1, double Y1, double X2, double Y2);
  static double Distance2Points(const TDPoint& Point1, const TDPoint& Point2);
  static double GetAngle(double X1, double Y1, double X2, double Y2);
  static double GetAngle2Points(const TDPoint& Point1, const TDPoint& Point2);
  static double GetAngleLine(const TDLine& Line1);
  // Brings an angle into [0, 360): 360 is subtracted while >= 360, then added
  // while < 0. Computed through the exact remainder, so it is bit-identical to
  // that stepwise rule wherever the steps are exact (|Angle| < 2^55) and still
  // ends for larger magnitudes; +-inf and NaN give 0.
  static double FixAngle(double Angle);
  // Returns 1 (and the origin) for a radius of exactly 0.
  static int PointArcAngle(const TDArc& Arc1, double Angle, TDPoint& Point1);
  static int Line2Points(const TDPoint& Point1, const TDPoint& Point2, TDLine& Line1);
  static int Point2Lines(const TDLine& Line1, const TDLine& Line2, TDPoint& Point1);
  static TDPoint MidPoint(double X1, double Y1, double Z1, double X2, double Y2, double Z2);
  static TDPoint MidPoint2Points(const TDPoint& Point1, const TDPoint& Point2);

  // --- point and line constructions ---
  // Returns 0; the value carries no information.
  static int GetClosestPointLine(const TDLine& Line1, const TDPoint& PickPoint, TDPoint& Point1);
  static int PointLineArc(const TDLine& Line1, const TDArc& Arc1, const TDPoint& PickPoint,
                          TDPoint& Point1);
  static int LinePointAngle(const TDPoint& Point1, double Angle, double Length, TDLine& Line1);
  // Returns 0; the value carries no information.
  static int LineOffset(const TDLine& Line1, double Distance, const TDPoint& PickPoint,
                        TDLine& Line2);
};
