// Qt-free parts of the application: number display format and solver guards.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "calc/CadCalc.h"
#include "cone/ConeSolver.h"
#include "cone/NumberFormat.h"

namespace {

// Each case gives a value, a decimal separator and the expected text: at most four decimals,
// trailing zeros and a leading zero dropped, and a value that rounds to zero printed as "0" with
// no sign (-0.00001 gives "0").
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
  // Large values are written out in full with no exponent, so 1e308 comes out as 309 digits.
  EXPECT_EQ(format_number(1e308, '.').size(), 309u);
  // NaN prints as "0", and the separator argument can be left out here.
  EXPECT_EQ(format_number(std::numeric_limits<double>::quiet_NaN()), "0");
}

// Each case pushes magnitudes to overflow or underflow; solve_cone must either solve with every
// output finite or refuse with a message.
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
    // A nonzero overlap also runs the overlap calculations on these extremes.
    st.overlap = 1;
    std::string message;
    if (solve_cone(st, false, calc, message)) {
      for (double v : {st.dia_a, st.dia_b, st.cone_height, st.cone_angle, st.side_length,
                       st.large_radius, st.small_radius, st.flat_angle, st.width_x, st.inner_chord})
        EXPECT_TRUE(std::isfinite(v));
    } else {
      // A refusal must always explain itself.
      EXPECT_FALSE(message.empty());
    }
  }
}

}  // namespace

namespace {

struct SolveCase {
  const char* name;
  double a, b, h, overlap;
  bool half;
  // A message from cone_messages that the case must be refused with.
  const char* refusal;  // nullptr: solved
};

// Sets only diameters, height and overlap, leaving angle and length at their defaults; the state
// is returned even when solve_cone refuses, with the outcome in `solved` and `message`.
CalculationState solve_case(const SolveCase& c, std::string& message, bool& solved) {
  CalculationState st;
  st.dia_a = c.a;
  st.dia_b = c.b;
  st.cone_height = c.h;
  st.overlap = c.overlap;
  TCadCalc calc;
  solved = solve_cone(st, c.half, calc, message);
  return st;
}

TEST(SolveCone, RefusesAnOverlapThatCannotMeetTheInnerArcOrCrossesItself) {
  const SolveCase cases[] = {
      // Half the overlap not less than the small radius (6.0093): the strip misses the arc.
      {"full, strip beyond the inner arc", 100, 10, 30, 15, false, cone_messages::kOverlapTooLarge},
      {"half, strip beyond the inner arc", 100, 10, 30, 15, true, cone_messages::kOverlapTooLarge},
      {"small B", 100, 2, 30, 10, false, cone_messages::kOverlapTooLarge},
      // A sector of 299.5°: the two strips meet in the gap between the pattern's ends.
      {"strips crossing over a half circle", 100, 10, 30, 10, false,
       cone_messages::kOverlapTooLarge},
      {"an overlap that fits", 100, 60, 30, 6, false, nullptr},
      {"an overlap that fits a half cone", 100, 10, 30, 10, true, nullptr},
  };
  for (const SolveCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    bool solved = false;
    const CalculationState st = solve_case(c, message, solved);
    if (c.refusal) {
      EXPECT_FALSE(solved);
      // The refusal text must match the constant exactly, not just be non-empty.
      EXPECT_EQ(message, c.refusal);
    } else {
      EXPECT_TRUE(solved) << message;
      // An overlap that fits leaves a positive chord across the inner ends.
      EXPECT_GT(st.inner_chord, 0);
    }
  }
}

TEST(SolveCone, RefusesConesBeyondTheDrawingsCoordinates) {
  std::string message;
  // Starts true so the test shows the refusal sets it false.
  bool solved = true;
  // Diameters in the billions lie beyond the drawing's coordinates.
  solve_case({"", 3e9, 2e9, 1e9, 0, false, nullptr}, message, solved);
  EXPECT_FALSE(solved);
  EXPECT_EQ(message, cone_messages::kOutOfRange);
}

TEST(SolveCone, TheSmallRadiusKeepsItsPrecisionForExtremeRatios) {
  // B / (2 sin of the half apex angle), not the large radius less the slant.
  const SolveCase cases[] = {{"extreme", 1e8, 90, 90, 0, false, nullptr},
                             {"ordinary", 100, 60, 30, 0, false, nullptr}};
  for (const SolveCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    bool solved = false;
    const CalculationState st = solve_case(c, message, solved);
    ASSERT_TRUE(solved) << message;
    // For the ordinary case, atan(20 / 30) ≈ 33.69°, sin ≈ 0.5547, so the small radius is 60 /
    // 1.1094 ≈ 54.08.
    const double half_apex = std::atan((c.a - c.b) / 2 / c.h);
    EXPECT_NEAR(st.small_radius, c.b / (2 * std::sin(half_apex)), 1e-9 * st.small_radius);
    // Checked relative to the large radius, which for the extreme case is around 5e7, so this
    // tolerance is much looser than the one above.
    EXPECT_NEAR(st.large_radius - st.small_radius, st.side_length, 1e-6 * st.large_radius);
  }
}

// 10^15 itself is still written exactly; from 10^15 + 1 up to the int64 maximum the text says
// "more than 10^15".
TEST(CountText, IsExactUpTo10To15AndSaysSoBeyond) {
  const struct {
    int64_t count;
    const char* want;
  } cases[] = {{0, "0"},
               {120, "120"},
               {1000000000000000, "1000000000000000"},
               {1000000000000001, "more than 10^15"},
               {std::numeric_limits<int64_t>::max(), "more than 10^15"}};
  for (const auto& c : cases) EXPECT_EQ(count_text(c.count), c.want) << c.count;
}

}  // namespace
