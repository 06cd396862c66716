// Sheet nesting arithmetic: pitches, counts and the pattern sizes it starts from.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calc/CadCalc.h"
#include "cone/ConeSolver.h"
#include "cone/FlatPattern.h"
#include "cone/Nesting.h"

namespace {

struct Cone {
  double a, b, h, overlap = 0;
  bool half = false;
  double xc = 0, yc = 0;
};

// Fills only the inputs of a fresh state, then solves it and derives the pattern sizes, so the
// tests can read shown_width, pattern_height, the radii and flat_angle. A failed solve is reported
// with the solver's message, but the state is still returned.
CalculationState solve(const Cone& c) {
  CalculationState st;
  st.dia_a = c.a;
  st.dia_b = c.b;
  st.cone_height = c.h;
  st.overlap = c.overlap;
  st.x_clearance = c.xc;
  st.y_clearance = c.yc;
  TCadCalc calc;
  std::string message;
  EXPECT_TRUE(solve_cone(st, c.half, calc, message)) << message;
  compute_pattern_sizes(st);
  return st;
}

struct Counts {
  int64_t upright, turned;
};

// Counts the sheet as given and then turned by swapping W and H. A square sheet gets no turned
// count, because swapping would repeat the same layout.
Counts nest(const CalculationState& st, double W, double H) {
  TCadCalc calc;
  const PatternGeometry g = pattern_geometry(st);
  const double w = nesting_layout_width(g), h = nesting_check_height(g);
  const int64_t up = plan_sheet(g, W, H, w, h, calc).count();
  const int64_t turned = W != H ? plan_sheet(g, H, W, w, h, calc).count() : 0;
  return {up, turned};
}

TEST(PatternSizes, MatchTheResultLabels) {
  const struct {
    Cone cone;
    double width, height;
  } cases[] = {
      {{100, 60, 30}, 180.2776, 105.5526},
      {{100, 80, 50}, 294.6573, 88.4928},
      {{100, 80, 50, 0, true}, 154.6069, 60.5918},
  };
  for (const auto& c : cases) {
    const CalculationState st = solve(c.cone);
    EXPECT_NEAR(st.shown_width, c.width, 5e-5);
    EXPECT_NEAR(st.pattern_height, c.height, 5e-5);
  }
}

// The lowest point of the upper pattern's boundary must stay on or outside the circle
// of radius R + y clearance about the lower pattern's centre.
double worst_dip(const CalculationState& st, double pitch) {
  // rc is the circle about the lower pattern's centre that the upper pattern must stay on or
  // outside. Every sampled point is moved up by pitch before it is measured against rc.
  const double R = st.large_radius, r = st.small_radius, rc = R + st.y_clearance;
  // s is the straight edges' angle above the horizontal, in radians. For example, a 230.5 degree
  // sector gives 90 - 115.25 = -25.25 degrees, so the edges slope below the centre's level,
  // towards the row below.
  const double s = (90 - st.flat_angle / 2) / kAppDegrees;
  double worst = 0;
  auto check = [&](double x, double y) { worst = std::max(worst, rc - std::hypot(x, y + pitch)); };
  // Samples the inner arc from s to pi - s, and both straight edges from r to R, at 20001 points
  // each. The result is the deepest intrusion into rc, or 0 when no point is inside.
  for (int k = 0; k <= 20000; ++k) {
    const double t = k / 20000.0;
    const double a = s + (std::numbers::pi - 2 * s) * t;
    check(r * std::cos(a), r * std::sin(a));
    const double rho = r + (R - r) * t;
    check(rho * std::cos(s), rho * std::sin(s));
    check(-rho * std::cos(s), rho * std::sin(s));
  }
  return worst;
}

TEST(RowPitch, StacksWithoutOverlapWhereTheStackingPointIsNotBinding) {
  // Sectors of 230.5, 202.7 and 254.6 degrees: the straight edges dip into the row
  // below when the pitch is taken from one stacking point only.
  const Cone cones[] = {{243, 158, 51}, {348, 21, 240}, {100, 90, 5}};
  for (const Cone& c : cones) {
    const CalculationState st = solve(c);
    TCadCalc calc;
    const PatternGeometry g = pattern_geometry(st);
    const SheetPlan plan =
        plan_sheet(g, 2500, 1250, nesting_layout_width(g), nesting_check_height(g), calc);
    // The stacking-point pitch alone lets the edges reach more than 0.5 into the row below, while
    // the chosen row pitch leaves no intrusion.
    EXPECT_GT(worst_dip(st, plan.stacking_point_pitch), 0.5) << c.a;
    EXPECT_LT(worst_dip(st, plan.row_pitch), 1e-6) << c.a;
  }
}

TEST(RowPitch, KeepsTheStackingPointPitchWhereItBinds) {
  const Cone cones[] = {{100, 60, 30},          {100, 80, 50},
                        {100, 80, 50, 0, true}, {100, 60, 30, 8, false, 3, 4},
                        {300, 20, 40},          {1000, 10, 30}};
  for (const Cone& c : cones) {
    const CalculationState st = solve(c);
    TCadCalc calc;
    const PatternGeometry g = pattern_geometry(st);
    const SheetPlan plan =
        plan_sheet(g, 5000, 5000, nesting_layout_width(g), nesting_check_height(g), calc);
    // Exact equality: when the stacking point binds, the row pitch is that same value, not a
    // recomputed one.
    EXPECT_EQ(plan.row_pitch, plan.stacking_point_pitch) << c.a << " " << st.flat_angle;
  }
}

TEST(SheetCounts, CountsTheMendedLayout) {
  const CalculationState st = solve({243, 158, 51});
  const Counts n = nest(st, 2500, 1250);
  EXPECT_EQ(n.upright, 30);
  EXPECT_EQ(n.turned, 33);
}

TEST(SheetCounts, ColumnsFollowThePitch) {
  CalculationState st = solve({100, 80, 50});
  const PatternGeometry g = pattern_geometry(st);
  TCadCalc calc;
  const double w = nesting_layout_width(g), h = nesting_check_height(g);
  // A sheet exactly width_x wide holds one column, and 0.1% narrower holds none, so the column
  // width is width_x here.
  const SheetPlan one = plan_sheet(g, st.width_x, 1000, w, h, calc);
  EXPECT_EQ(one.columns, 1);
  const SheetPlan none = plan_sheet(g, st.width_x * 0.999, 1000, w, h, calc);
  EXPECT_EQ(none.columns, 0);
  EXPECT_EQ(none.count(), 0);
  // The top pattern of every stack ends within the sheet.
  for (double H : {100.0, 250.0, 1000.0, 1234.5}) {
    const SheetPlan p = plan_sheet(g, 1000, H, w, h, calc);
    ASSERT_GE(p.rows, 1);
    // Rows are the largest n with (n - 1) * row_pitch + pattern_height <= H, so one more row would
    // end past the sheet.
    EXPECT_LE((p.rows - 1) * p.row_pitch + st.pattern_height, H);
    EXPECT_GT(p.rows * p.row_pitch + st.pattern_height, H);
  }
}

TEST(SheetCounts, OverlapWidensTheColumnsBelowAHalfCircle) {
  const CalculationState st = solve({100, 80, 50, 10});
  const PatternGeometry g = pattern_geometry(st);
  TCadCalc calc;
  const SheetPlan p =
      plan_sheet(g, 1000, 1000, nesting_layout_width(g), nesting_check_height(g), calc);
  // Below a half circle, the overlap corners widen the column to twice the corner's x.
  EXPECT_DOUBLE_EQ(p.full_width, 2 * st.outer_overlap_point.x);
  EXPECT_EQ(p.columns, static_cast<int64_t>(1000 / p.full_width));
}

TEST(SheetCounts, HugeSheetsAndTinyPatternsAreCountedAtOnce) {
  const CalculationState small = solve({1, 0.5, 0.2});
  const Counts big = nest(small, 1e6, 1e6);
  // Counts above a billion and up to the int64 limit come back at once. The second case checks
  // that an overflowing count is clamped to the largest int64.
  EXPECT_GT(big.upright, 1000000000LL);
  const CalculationState thin = solve({1e-3, 0.9e-3, 1e-7});
  const Counts many = nest(thin, 1e300, 1e300);
  EXPECT_EQ(many.upright, std::numeric_limits<int64_t>::max());
}

TEST(SheetCounts, DegeneratePatternsLayOutNothing) {
  PatternGeometry g;
  TCadCalc calc;
  // A default geometry with zero width and height gives an undefined plan holding nothing.
  const SheetPlan p = plan_sheet(g, 1000, 1000, 0, 0, calc);
  EXPECT_FALSE(p.defined);
  EXPECT_EQ(p.count(), 0);
}

TEST(SheetCounts, PitchesThatAreNotPositiveHoldNothing) {
  const struct {
    const char* name;
    double xc, yc;
  } cases[] = {{"negative x clearance", -1000, 0},
               {"negative y clearance", 0, -1000},
               {"undefined clearance", std::numeric_limits<double>::quiet_NaN(), 0},
               {"infinite clearance", 0, std::numeric_limits<double>::infinity()}};
  for (const auto& c : cases) {
    CalculationState st = solve({100, 60, 30});
    // The clearances are changed after solving, so only the nesting sees the invalid values.
    st.x_clearance = c.xc;
    st.y_clearance = c.yc;
    const Counts n = nest(st, 1000, 2000);
    EXPECT_EQ(n.upright, 0) << c.name;
    EXPECT_EQ(n.turned, 0) << c.name;
  }
}

}  // namespace
