// Qt-free parts of the application: number display format and solver guards.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/CadCalc.h"
#include "cone/ConeSolver.h"
#include "cone/NumberFormat.h"

namespace {

TEST(FormatNumber, FollowsTheFourDecimalPattern) {
  const struct {
    double x;
    char sep;
    const char* want;
  } cases[] = {
      {56.30993247, '.', "56.3099"},
      {36.05551275, '.', "36.0555"},
      {100, '.', "100"},
      {0.5, '.', ".5"},
      {0.25, ',', ",25"},
      {1.23456, ',', "1,2346"},
      {20.00001, '.', "20"},
      {-0.5, '.', "-.5"},
      {-3.14159, '.', "-3.1416"},
      {0, '.', "0"},
      {-0.00001, '.', "0"},
      {1234567.5, '.', "1234567.5"},
      {1e20, '.', "100000000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_number(c.x, c.sep), c.want) << c.x;
  EXPECT_EQ(format_number(1e308, '.').size(), 309u);
  EXPECT_EQ(format_number(std::numeric_limits<double>::quiet_NaN()), "0");
}

TEST(SolveCone, NeverReturnsNonFiniteResults) {
  TCadCalc calc;
  const double big = std::numeric_limits<double>::max();
  const struct {
    double a, b, h, angle, length;
  } cases[] = {
      {big, 1, 0, 0, big},         {big, 0, 1e-300, 0, big}, {big, big / 2, 1e-308, 0, 0},
      {1e-300, 0, 0, 89.9, 1e300}, {big, 0, 0, 1e-300, big}, {5e-324, 0, 5e-324, 0, 1e-323},
  };
  for (const auto& c : cases) {
    CalculationState st;
    st.dia_a = c.a;
    st.dia_b = c.b;
    st.cone_height = c.h;
    st.cone_angle = c.angle;
    st.side_length = c.length;
    st.overlap = 1;
    std::string message;
    if (solve_cone(st, false, calc, message)) {
      for (double v : {st.dia_a, st.dia_b, st.cone_height, st.cone_angle, st.side_length,
                       st.large_radius, st.small_radius, st.flat_angle, st.width_x, st.inner_chord})
        EXPECT_TRUE(std::isfinite(v));
    } else {
      EXPECT_FALSE(message.empty());
    }
  }
}

}  // namespace
