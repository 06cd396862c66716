// Calculator primitives: distances, directions, angle normalisation, lines, result texts.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "calc/CadCalc.h"
#include "tests/calc/CalcTestSupport.h"

using namespace calctest;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The normalisation rule exactly as stated, step by step (only for magnitudes
// where it ends in reasonable time).
double StepwiseFixAngle(double a) {
  while (a >= 360) a -= 360;
  while (a < 0) a += 360;
  // For a = -1E-20 the second loop adds 360, which rounds to exactly 360; the first loop has
  // already finished, so 360 is returned.
  return a;
}

// The direction rule exactly as stated, with the raised coordinates deciding the quadrant.
double LiteralGetAngle(double X1, double Y1, double X2, double Y2) {
  // Equal points have no direction and give 0.
  if (X1 == X2 && Y1 == Y2) return 0;
  double dy = std::fabs(Y2 - Y1);
  // A zero rise is replaced by 1E-7 and Y1 is raised so the quadrant tests see Y1 above Y2; for
  // (0, 0) to (10, 0) that gives atan(1E-8) ≈ 5.73E-7 degrees, then 360 - a, just below 360.
  if (dy == 0) {
    dy = 1E-7;
    Y1 += 1E-7;
  }
  double dx = std::fabs(X2 - X1);
  // A vertical pair is handled the same way on x: for (0, 0) to (0, 10), X1 becomes 1E-7, so X1 >
  // X2 and Y1 < Y2 give 180 - (90 - 5.73E-7), just above 90.
  if (dx == 0) {
    dx = 1E-7;
    X1 += 1E-7;
  }
  // The arctangent of the absolute rise over run lies between 0 and 90 degrees, and 57.29577951
  // converts radians to degrees.
  double a = std::atan(dy / dx) * 57.29577951;
  // The quadrant is chosen from the signs of the two differences; with X1 < X2 and Y1 < Y2 the
  // first-quadrant angle stands as it is.
  if (X1 > X2 && Y1 < Y2)
    a = 180 - a;
  else if (X1 > X2 && Y1 > Y2)
    a = 180 + a;
  else if (X1 < X2 && Y1 > Y2)
    a = 360 - a;
  return StepwiseFixAngle(a);
}

}  // namespace

TEST(CadCalcPrimitives, EdgeCases) {
  using T = TCadCalc;
  // The Distance rows show the cut-off is inclusive: exactly 100000 is returned, 100001 gives 0.
  CheckTable({
      {"GetAngle to (10, 10) is 45",
       [] { return std::vector{T::GetAngle(0, 0, 10, 10)}; },
       {45},
       3E-9},
      {"GetAngle to (-10, 10) is 135",
       [] { return std::vector{T::GetAngle(0, 0, -10, 10)}; },
       {135},
       3E-9},
      {"GetAngle to (-10, -10) is 225",
       [] { return std::vector{T::GetAngle(0, 0, -10, -10)}; },
       {225},
       3E-9},
      {"GetAngle to (10, -10) is 315",
       [] { return std::vector{T::GetAngle(0, 0, 10, -10)}; },
       {315},
       3E-9},
      {"GetAngle of equal points is 0", [] { return std::vector{T::GetAngle(0, 0, 0, 0)}; }, {0}},
      {"GetAngle straight right is just below 360",
       [] { return std::vector{360 - T::GetAngle(0, 0, 10, 0)}; },
       {5.7E-7},
       0.1E-7},
      {"GetAngle straight up is just above 90",
       [] { return std::vector{T::GetAngle(0, 0, 0, 10) - 90}; },
       {5.8E-7},
       0.1E-7},
      {"Distance 3-4-5", [] { return std::vector{T::Distance(0, 0, 3, 4)}; }, {5}},
      {"Distance beyond the cut-off is 0",
       [] { return std::vector{T::Distance(0, 0, 100001, 0)}; },
       {0}},
      {"Distance at the cut-off",
       [] { return std::vector{T::Distance(0, 0, 100000, 0)}; },
       {100000}},
      {"FixAngle(725)", [] { return std::vector{T::FixAngle(725)}; }, {5}},
      {"FixAngle(-90)", [] { return std::vector{T::FixAngle(-90)}; }, {270}},
      {"FixAngle(360)", [] { return std::vector{T::FixAngle(360)}; }, {0}},
      {"PointArcAngle on radius 0 gives the origin and a non-zero result",
       [] {
         TDPoint p{7, 7, 7};
         // With radius 0 the point becomes the origin rather than the centre (3, 4), and 1 is
         // returned instead of 0.
         return V(T::PointArcAngle(C(3, 4, 0), 30, p), p);
       },
       {1, 0, 0, 0}},
      {"Point2Lines of equal slopes gives 902 and leaves the point",
       [] {
         TDPoint p{7, 7, 7};
         // Both lines have slope 0.5, so the 902 result comes with the point left as it was.
         return V(T::Point2Lines(L(0, 0, 10, 5), L(0, 3, 10, 8), p), p);
       },
       {902, 7, 7, 7}},
      {"Point2Lines of the axes meets at the origin",
       [] {
         TDPoint p{7, 7, 7};
         return V(T::Point2Lines(L(-10, 0, 10, 0), L(0, -10, 0, 10), p), p);
       },
       {0, 0, 0, 0},
       1E-6},
      {"Line2Points of equal points gives 903 and fills the line",
       [] {
         TDLine l;
         // The points differ only in z yet give 903, and the line is still filled from them.
         return V(T::Line2Points(P(1, 2, 3), P(1, 2, 4), l), l);
       },
       {903, 1, 2, 3, 1, 2, 4}},
      {"MidPoint", [] { return V(T::MidPoint(0, 0, 0, 2, 4, 6)); }, {1, 2, 3}},
  });

  // Codes 902 to 908 each have a text; any other code, 0 and negatives included, reads
  // "Undefined".
  const struct {
    int index;
    const char* text;
  } texts[] = {{902, "PARALLEL LINES"},
               {903, "UNDEFINED LINE"},
               {904, "ARC DOES NOT INTERSECT"},
               {905, "RADIUS DOES NOT INTERSECT"},
               {906, "CONCENTRIC CIRCLES"},
               {907, "CAN'T ALLOCATE MEMORY"},
               {908, "3 POINTS ON SAME LINE"},
               {901, "Undefined"},
               {909, "Undefined"},
               {0, "Undefined"},
               {-1, "Undefined"}};
  for (const auto& t : texts) EXPECT_EQ(TCadCalc::CalcErr(t.index), t.text) << t.index;
}

TEST(CadCalcPrimitives, FixAngleMatchesTheStepwiseRuleBitForBit) {
  // A fixed seed keeps the random inputs the same on every run.
  std::mt19937_64 gen(42);
  std::uniform_real_distribution<double> wide(-1E6, 1E6);
  std::uniform_real_distribution<double> narrow(-1E-12, 1E-12);
  std::vector<double> inputs = {
      0.0,     -0.0,         359.99999999999994,  -1E-20, -360, -720, 720, 1E-300,
      -1E-300, 360 * 1024.0, -360 * 1024.0 - 1E-9};
  for (int i = 0; i < 20000; ++i) inputs.push_back(wide(gen));
  for (int i = 0; i < 2000; ++i) inputs.push_back(narrow(gen));
  // Comparing bit patterns makes -0.0 against 0.0 and any last-bit rounding difference a failure,
  // which EXPECT_EQ on doubles would miss for zeros.
  for (double a : inputs)
    EXPECT_EQ(std::bit_cast<uint64_t>(TCadCalc::FixAngle(a)),
              std::bit_cast<uint64_t>(StepwiseFixAngle(a)))
        << a;
}

TEST(CadCalcPrimitives, FixAngleEndsForEveryDouble) {
  const struct {
    const char* name;
    double in;
  } cases[] = {{"+inf", kInf},     {"-inf", -kInf},
               {"NaN", kNaN},      {"1E300", 1E300},
               {"-1E300", -1E300}, {"largest double", std::numeric_limits<double>::max()},
               {"2^60", 0x1p60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double r = TCadCalc::FixAngle(c.in);
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 360);
    if (!std::isfinite(c.in)) {
      EXPECT_EQ(r, 0);
    }
  }
  // For 1E300 the result equals std::fmod(1E300, 360.0) exactly.
  EXPECT_EQ(TCadCalc::FixAngle(1E300), std::fmod(1E300, 360.0));
  // A tiny negative angle rounds up to exactly 360 as the stepwise rule does.
  EXPECT_EQ(TCadCalc::FixAngle(-1E-20), 360);
  // The stepwise rule gives -720 + 360 + 360 = +0.0, so the result must not be -0.0.
  EXPECT_FALSE(std::signbit(TCadCalc::FixAngle(-720)));
}

TEST(CadCalcPrimitives, GetAngleMatchesTheStatedRuleForOrdinaryCoordinates) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> coord(-1E5, 1E5);
  // Shapes 0 and 1 force a vertical or horizontal pair; 2 and 3 leave a general pair, so about
  // half the cases are general.
  std::uniform_int_distribution<int> shape(0, 3);
  for (int i = 0; i < 20000; ++i) {
    const double x1 = coord(gen), y1 = coord(gen);
    double x2 = coord(gen), y2 = coord(gen);
    // Axis-parallel pairs take the raised-coordinate path.
    switch (shape(gen)) {
      case 0: x2 = x1; break;
      case 1: y2 = y1; break;
      default: break;
    }
    EXPECT_EQ(std::bit_cast<uint64_t>(TCadCalc::GetAngle(x1, y1, x2, y2)),
              std::bit_cast<uint64_t>(LiteralGetAngle(x1, y1, x2, y2)))
        << x1 << " " << y1 << " " << x2 << " " << y2;
  }
}

// Far from the origin the 1E-7 raise no longer moves the coordinate; the
// direction must still point the right way.
TEST(CadCalcPrimitives, GetAngleKeepsItsQuadrantFarFromTheOrigin) {
  // Near 1E10 one step between doubles is about 1.9E-6, so adding 1E-7 leaves the coordinate
  // unchanged and the raised value could not decide the quadrant.
  const struct {
    const char* name;
    double x1, y1, x2, y2, want;
  } cases[] = {
      {"left at y 1E10", 1E10, 1E10, 0, 1E10, 180},
      {"right at y 1E10", 0, 1E10, 1E10, 1E10, 0},
      {"down at x 1E10", 1E10, 1E10, 1E10, 0, 270},
      {"up at x 1E10", 1E10, 0, 1E10, 1E10, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(TCadCalc::GetAngle(c.x1, c.y1, c.x2, c.y2), c.want, 1E-6);
  }
}

TEST(CadCalcPrimitives, NonFiniteInputGivesNoCrashAndNoStrayDistance) {
  // A NaN or infinite coordinate gives a distance of 0 rather than a non-finite value.
  EXPECT_EQ(TCadCalc::Distance(0, 0, kNaN, 0), 0);
  EXPECT_EQ(TCadCalc::Distance(0, 0, kInf, 0), 0);
  EXPECT_EQ(TCadCalc::GetAngle(kNaN, 0, 1, 1), 0);
  EXPECT_EQ(TCadCalc::GetAngle(0, 0, kInf, kInf), 0);
  // With one infinite coordinate the direction must still fall in the range 0 to 360.
  const double a = TCadCalc::GetAngle(0, 0, kInf, 1);
  EXPECT_TRUE(a >= 0 && a <= 360);
}

TEST(CadCalcPrimitives, Point2LinesMeetsOnBothLines) {
  std::mt19937_64 gen(3);
  std::uniform_real_distribution<double> coord(-100, 100);
  int checked = 0;
  while (checked < 500) {
    const TDLine l1 = L(coord(gen), coord(gen), coord(gen), coord(gen));
    const TDLine l2 = L(coord(gen), coord(gen), coord(gen), coord(gen));
    // Away from the slope guards: neither near vertical, clearly crossing.
    const double d1x = l1.Point2.x - l1.Point1.x, d1y = l1.Point2.y - l1.Point1.y;
    const double d2x = l2.Point2.x - l2.Point1.x, d2y = l2.Point2.y - l2.Point1.y;
    // Lines with a run under 1 are skipped to keep away from steep slopes.
    if (std::fabs(d1x) < 1 || std::fabs(d2x) < 1) continue;
    // The cross product of the directions is below 0.1 times the product of their lengths when the
    // lines meet at less than about 5.7 degrees, so such pairs are skipped.
    if (std::fabs(d1x * d2y - d1y * d2x) < 0.1 * std::hypot(d1x, d1y) * std::hypot(d2x, d2y))
      continue;
    TDPoint p{1, 1, 1};
    ASSERT_EQ(TCadCalc::Point2Lines(l1, l2, p), 0);
    EXPECT_LT(OffLine(l1, p), 1E-6);
    EXPECT_LT(OffLine(l2, p), 1E-6);
    // The meeting point of two 2D lines is written with z 0.
    EXPECT_EQ(p.z, 0);
    ++checked;
  }
}

TEST(CadCalcPrimitives, PointArcAngleCarriesTheCentreZ) {
  TDPoint p;
  // Angle 90 on radius 2 about (1, 2) gives (1, 4); x is checked only near 1 since cos 90° is not
  // exactly 0 in doubles, and the centre's z 9 is carried into the point.
  EXPECT_EQ(TCadCalc::PointArcAngle(TDArc{P(1, 2, 9), 2, 0, 0}, 90, p), 0);
  EXPECT_NEAR(p.x, 1, 1E-8);
  EXPECT_NEAR(p.y, 4, 1E-12);
  EXPECT_EQ(p.z, 9);
}

TEST(CadCalcPrimitives, ComponentTextsAndParse) {
  TCadCalc calc;
  EXPECT_EQ(calc.Version(), "3.0.0.0");
  // Only the failure value: the evaluator's own behaviour is tested with it.
  EXPECT_EQ(TCadCalc::Parse("1+*"), 0);
}
