// Shorthands and checks shared by the calculator tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "calc/CadCalc.h"

namespace calctest {

inline TDPoint P(double x, double y, double z = 0) { return TDPoint{x, y, z}; }
inline TDLine L(double x1, double y1, double x2, double y2) { return TDLine{P(x1, y1), P(x2, y2)}; }
inline TDArc C(double x, double y, double r, double sa = 0, double ea = 360) {
  return TDArc{P(x, y), r, sa, ea};
}

// Distance of P from the infinite line through Line1.
inline double OffLine(const TDLine& Line1, const TDPoint& p) {
  const double dx = Line1.Point2.x - Line1.Point1.x;
  const double dy = Line1.Point2.y - Line1.Point1.y;
  return std::fabs(dx * (p.y - Line1.Point1.y) - dy * (p.x - Line1.Point1.x)) / std::hypot(dx, dy);
}

// Distance of P from the circle of Arc1.
inline double OffCircle(const TDArc& Arc1, const TDPoint& p) {
  return std::fabs(std::hypot(p.x - Arc1.Center.x, p.y - Arc1.Center.y) - std::fabs(Arc1.r));
}

// One named edge case: what the calculator gives, flattened to numbers (result
// codes, coordinates, 0/1 for Booleans), against what it should give. A
// tolerance of 0 asks for exact equality.
struct EdgeCase {
  std::string name;
  std::function<std::vector<double>()> got;
  std::vector<double> want;
  double tol = 0;
};

inline std::vector<double> V(int result, const TDPoint& p) {
  return {double(result), p.x, p.y, p.z};
}
inline std::vector<double> V(const TDPoint& p) { return {p.x, p.y, p.z}; }
inline std::vector<double> V(int result, const TDLine& l) {
  return {double(result), l.Point1.x, l.Point1.y, l.Point1.z, l.Point2.x, l.Point2.y, l.Point2.z};
}
inline std::vector<double> V(int result, const TDArc& a) {
  return {double(result), a.Center.x, a.Center.y, a.Center.z, a.r, a.sa, a.ea};
}

inline void CheckTable(const std::vector<EdgeCase>& cases) {
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> got = c.got();
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE("value " + std::to_string(i));
      if (c.tol == 0)
        EXPECT_EQ(got[i], c.want[i]);
      else
        EXPECT_NEAR(got[i], c.want[i], c.tol);
    }
  }
}

}  // namespace calctest
