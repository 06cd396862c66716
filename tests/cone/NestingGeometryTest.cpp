// Exact nesting geometry: distances between arcs and segments against known values and
// against a fine sampling, the true outline of a pattern, and the clearance and containment
// checks against today's grid.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "calc/CadCalc.h"
#include "cone/ConeSolver.h"
#include "cone/FlatPattern.h"
#include "cone/Nesting.h"
#include "cone/NestingGeometry.h"
#include "tests/cone/ConeTestSupport.h"

namespace {

using nesting::Arc;
using nesting::Clearances;
using nesting::PatternChecker;
using nesting::Placement;
using nesting::Point;
using nesting::Segment;

constexpr double kPi = std::numbers::pi;

double deg(double d) { return d * kPi / 180; }

TEST(NestingGeometry, PrimitiveDistancesMatchAHandWorkedTable) {
  // Unit arcs about the origin and segments whose distances are known in closed form.
  const Arc upper{{0, 0}, 1, 0, kPi};  // the upper half of the unit circle
  const Arc right_quarter{{0, 0}, 1, deg(-45), deg(90)};
  const struct {
    const char* name;
    double got, want;
  } cases[] = {
      {"point above the arc's top", nesting::distance(Point{0, 3}, upper), 2},
      {"point at the centre", nesting::distance(Point{0, 0}, upper), 1},
      {"point below the arc: nearest end", nesting::distance(Point{0, -2}, upper), std::sqrt(5.0)},
      {"point inside the circle, in range", nesting::distance(Point{0, 0.25}, upper), 0.75},
      {"segment to segment, parallel",
       nesting::distance(Segment{{0, 0}, {2, 0}}, Segment{{1, 1}, {3, 1}}), 1},
      {"segment to segment, crossing",
       nesting::distance(Segment{{0, 0}, {2, 2}}, Segment{{0, 2}, {2, 0}}), 0},
      {"segment to segment, end to end",
       nesting::distance(Segment{{0, 0}, {1, 0}}, Segment{{4, 4}, {5, 5}}), 5},
      {"segment above the arc (common normal)", nesting::distance(Segment{{-3, 2}, {3, 2}}, upper),
       1},
      {"segment below the half arc: ends", nesting::distance(Segment{{-3, -1}, {3, -1}}, upper), 1},
      {"segment through the arc", nesting::distance(Segment{{0, 0}, {0, 5}}, upper), 0},
      {"segment inside the circle, crossing no arc",
       nesting::distance(Segment{{-0.1, 0.1}, {0.1, 0.1}}, upper), 1 - std::sqrt(0.02)},
      {"segment missing a quarter arc",
       nesting::distance(Segment{{-1, -2}, {-1, 2}}, right_quarter), 1 + std::sqrt(0.5)},
      {"concentric arcs sharing directions",
       nesting::distance(upper, Arc{{0, 0}, 3, deg(80), deg(20)}), 2},
      {"concentric arcs apart in angle",
       nesting::distance(Arc{{0, 0}, 1, 0, deg(10)}, Arc{{0, 0}, 1, deg(90), deg(10)}),
       std::sqrt(2 - 2 * std::cos(deg(80)))},
      {"arcs facing across their centres' line",
       nesting::distance(Arc{{0, 0}, 1, deg(-30), deg(60)}, Arc{{5, 0}, 2, deg(150), deg(60)}), 2},
      {"arcs turned away from each other",
       nesting::distance(Arc{{0, 0}, 1, deg(150), deg(60)}, Arc{{5, 0}, 1, deg(-30), deg(60)}),
       5 + 2 * std::cos(deg(30))},
      {"crossing arcs", nesting::distance(Arc{{0, 0}, 1, 0, kPi}, Arc{{1, 0}, 1, deg(90), deg(90)}),
       0},
      {"circles crossing where the arcs are not",
       nesting::distance(Arc{{0, 0}, 1, deg(-20), deg(40)}, Arc{{1, 0}, 1, deg(160), deg(40)}),
       2 * std::cos(deg(20)) - 1},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-12) << c.name;
}

// Sampled distance between two primitives: never below the exact one, and close to it.
template <class A, class B>
void expect_matches_sampling(const A& a, const B& b, double exact, const char* what) {
  auto points = [](const auto& prim) {
    std::vector<Point> pts;
    constexpr int n = 4000;
    for (int k = 0; k <= n; ++k) {
      const double t = static_cast<double>(k) / n;
      if constexpr (std::is_same_v<std::decay_t<decltype(prim)>, Arc>) {
        const double ang = prim.start + prim.sweep * t;
        pts.push_back({prim.centre.x + prim.radius * std::cos(ang),
                       prim.centre.y + prim.radius * std::sin(ang)});
      } else {
        pts.push_back({prim.a.x + (prim.b.x - prim.a.x) * t, prim.a.y + (prim.b.y - prim.a.y) * t});
      }
    }
    return pts;
  };
  // Distance from the samples of one to the other primitive exactly, both ways.
  double sampled = std::numeric_limits<double>::infinity();
  for (const Point& p : points(a)) sampled = std::min(sampled, nesting::distance(p, b));
  for (const Point& p : points(b)) sampled = std::min(sampled, nesting::distance(p, a));
  EXPECT_GE(sampled, exact - 1e-9) << what;
  EXPECT_LE(sampled, exact + 2e-3) << what;
}

TEST(NestingGeometry, DistancesAgreeWithFineSamplingOnRandomPrimitives) {
  std::mt19937 rng(15);
  std::uniform_real_distribution<double> pos(-3, 3), rad(0.2, 2), ang(0, 2 * kPi),
      sweep(0.05, 2 * kPi);
  for (int i = 0; i < 300; ++i) {
    const Arc a{{pos(rng), pos(rng)}, rad(rng), ang(rng), sweep(rng)};
    const Arc b{{pos(rng), pos(rng)}, rad(rng), ang(rng), sweep(rng)};
    const Segment s{{pos(rng), pos(rng)}, {pos(rng), pos(rng)}};
    const Segment t{{pos(rng), pos(rng)}, {pos(rng), pos(rng)}};
    expect_matches_sampling(a, b, nesting::distance(a, b), "arc-arc");
    expect_matches_sampling(s, a, nesting::distance(s, a), "segment-arc");
    expect_matches_sampling(s, t, nesting::distance(s, t), "segment-segment");
  }
}

CalculationState solve(double a, double b, double h, double overlap = 0, bool half = false,
                       double xc = 0, double yc = 0, double gap = 0, int pieces = 1) {
  CalculationState st =
      cone_test::solved({a, b, h, 0, 0, overlap, half, xc, yc, 0, 0, gap, pieces});
  compute_pattern_sizes(st);
  return st;
}

TEST(NestingGeometry, TheOutlineMeetsTheSolversCornersAndHasTheSectorsArea) {
  const struct {
    double a, b, h, overlap;
    bool half;
  } cones[] = {{100, 60, 30, 0, false}, {100, 60, 30, 8, false},   {100, 80, 50, 10, false},
               {100, 80, 50, 6, true},  {243, 158, 51, 12, false}, {300, 20, 40, 0, true}};
  for (const auto& c : cones) {
    const CalculationState st = solve(c.a, c.b, c.h, c.overlap, c.half);
    const nesting::PatternShape shape = nesting::pattern_shape(pattern_geometry(st));
    ASSERT_TRUE(shape.valid());
    const nesting::Outline o = nesting::placed_outline(shape, {});
    if (c.overlap > 0) {
      EXPECT_NEAR(o.right.b.x, st.outer_overlap_point.x, 1e-6);
      EXPECT_NEAR(o.right.b.y, st.outer_overlap_point.y, 1e-6);
      EXPECT_NEAR(o.right.a.x, st.inner_overlap_point.x, 1e-6);
      EXPECT_NEAR(o.right.a.y, st.inner_overlap_point.y, 1e-6);
    }
    const double R = st.large_radius, r = st.small_radius;
    const double sector = st.flat_angle / 360 * kPi * (R * R - r * r);
    const double strip = c.overlap * (R - r);  // two strips of half the overlap, near enough
    const double area = nesting::pattern_area(shape);
    if (c.overlap > 0) {
      EXPECT_NEAR(area, sector + strip, 0.01 * strip);
    } else {
      EXPECT_NEAR(area, sector, 1e-9 * sector);
    }
    // The box of the upright pattern: its width and the height the result labels show.
    const nesting::Box box = nesting::bounding_box(o);
    EXPECT_NEAR(box.top, R, 1e-9);
    EXPECT_NEAR(box.height(), st.pattern_height, 1e-6);
    if (st.flat_angle < 180)
      EXPECT_NEAR(box.width(), c.overlap > 0 ? 2 * st.outer_overlap_point.x : st.width_x, 1e-6);
    else
      EXPECT_NEAR(box.width(), 2 * R, 1e-9);
  }
}

TEST(NestingGeometry, TurnedOutlinesKeepTheirDistance) {
  const CalculationState st = solve(100, 60, 30, 6);
  const nesting::PatternShape shape = nesting::pattern_shape(pattern_geometry(st));
  const PatternChecker check(shape, {});
  // Two patterns whose distance is known: side by side, 10 apart between their boxes.
  const double w = check.box({}).width();
  EXPECT_NEAR(check.distance({0, 0, 0}, {w + 10, 0, 0}), 10, 1e-9);
  // The same pair turned together by any angle about any point keeps its distance.
  for (double turn : {90.0, 180.0, 270.0, 33.0}) {
    const double c = std::cos(turn * kPi / 180), s = std::sin(turn * kPi / 180);
    EXPECT_NEAR(check.distance({5, 7, turn}, {5 + (w + 10) * c, 7 + (w + 10) * s, turn}), 10, 1e-9)
        << turn;
  }
  // Back to back: the two outer arcs' tops face each other across 2 R + 4.
  const double R = st.large_radius;
  EXPECT_NEAR(check.distance({0, 0, 0}, {0, 2 * R + 4, 180}), 4, 1e-9);
  // A pattern turned by 180 degrees inside the other's hollow meets it.
  EXPECT_EQ(check.distance({0, 0, 0}, {0, R, 180}), 0);
}

// Every pattern of today's grid lies inside the sheet and apart from every other by the
// clearances, by the exact checks.
TEST(NestingGeometry, TodaysGridPassesTheExactChecks) {
  const struct {
    double a, b, h, overlap;
    bool half;
    double xc, yc, W, H;
    double gap = 0;
    int pieces = 1;
  } cases[] = {
      {100, 60, 30, 0, false, 0, 0, 1000, 2000},
      {100, 60, 30, 0, false, 5, 5, 1000, 2000},
      {100, 60, 30, 8, false, 3, 4, 1000, 1000},
      {100, 80, 50, 0, false, 0, 0, 1000, 2000},
      {100, 80, 50, 10, true, 0, 7, 800, 600},
      {243, 158, 51, 0, false, 0, 0, 2500, 1250},
      {348, 21, 240, 0, false, 5, 2, 3000, 1500},
      {100, 90, 5, 0, false, 1, 9, 1500, 700},
      {300, 20, 40, 0, true, 10, 0, 2000, 1000},
      {1000, 10, 30, 0, false, 0, 0, 5000, 5000},
      // Weld gaps: the edges moved in, alone, with an overlap, and on pieces.
      {100, 60, 30, 0, false, 0, 0, 1000, 2000, 4},
      {100, 60, 30, 8, false, 3, 4, 1000, 1000, 3},
      {100, 80, 50, 0, false, 2, 2, 800, 600, 5, 3},
      {3000, 1500, 1200, 0, false, 0, 0, 4000, 3000, 6, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.h));
    const CalculationState st =
        solve(c.a, c.b, c.h, c.overlap, c.half, c.xc, c.yc, c.gap, c.pieces);
    const PatternGeometry g = pattern_geometry(st);
    TCadCalc calc;
    const PatternChecker check(nesting::pattern_shape(g), {c.xc, c.yc});
    for (const auto& [W, H] : {std::pair{c.W, c.H}, std::pair{c.H, c.W}}) {
      const SheetPlan plan =
          plan_sheet(g, W, H, nesting_layout_width(g), nesting_check_height(g), calc);
      ASSERT_GT(plan.count(), 0);
      std::vector<Placement> ps;
      for (int64_t i = 0; i < plan.columns; ++i)
        for (int64_t j = 0; j < plan.rows; ++j) {
          const TDPoint p = plan.centre(i, j, W, g);
          ps.push_back({p.x, p.y, 0});
        }
      int outside = 0, close = 0;
      for (size_t i = 0; i < ps.size(); ++i) {
        if (!check.inside(ps[i], W, H)) ++outside;
        for (size_t j = i + 1; j < ps.size(); ++j)
          if (!check.apart(ps[i], ps[j])) ++close;
      }
      EXPECT_EQ(outside, 0);
      EXPECT_EQ(close, 0);
      // One pattern moved a little towards its upper neighbour, or off the sheet, fails.
      if (plan.rows >= 2) {
        const Placement low = ps[0], high = ps[1];
        const Placement nudged{low.x, low.y + 0.01 * st.large_radius, 0};
        EXPECT_FALSE(check.apart(nudged, high));
      }
      EXPECT_FALSE(check.inside({ps[0].x, ps[0].y - 0.01 * st.large_radius, 0}, W, H));
    }
  }
}

TEST(NestingGeometry, ClearancesFollowTheGridsRules) {
  const CalculationState st = solve(100, 80, 50);  // a sector below a half circle
  const nesting::PatternShape shape = nesting::pattern_shape(pattern_geometry(st));
  const PatternChecker check(shape, {10, 4});
  const nesting::Box b = check.box({});
  const double w = b.width(), h = b.height();
  // Side by side: X between the boxes.
  EXPECT_TRUE(check.apart({0, 0, 0}, {w + 10, 0, 0}));
  EXPECT_FALSE(check.apart({0, 0, 0}, {w + 9.9, 0, 0}));
  // One above the other, boxes apart: Y between them.
  EXPECT_TRUE(check.apart({0, 0, 0}, {w / 2, h + 4, 0}));
  EXPECT_FALSE(check.apart({0, 0, 0}, {w / 2, h + 3.9, 0}));
  // Turned unlike and interlocked (boxes closer than the clearances): the larger clearance
  // all round, by the exact distance.
  const double R = st.large_radius;
  const double y0 = b.bottom + b.top;  // the turned pattern spans the same heights
  int near = 0, far = 0;
  for (int k = 0; k <= 4000; ++k) {
    const Placement up{0, 0, 0}, down{1.5 * w * k / 4000.0, y0, 180};
    const nesting::Box bd = check.box(down);
    if (bd.left - b.right >= 10 || bd.bottom - b.top >= 4) continue;
    const double d = check.distance(up, down);
    if (std::fabs(d - 10) < 1e-3) continue;
    EXPECT_EQ(check.apart(up, down), d >= 10) << d;
    ++(d >= 10 ? far : near);
  }
  EXPECT_GT(near, 10);
  EXPECT_GT(far, 10);
  // With no clearance patterns may touch but not cross.
  const PatternChecker touch(shape, {0, 0});
  EXPECT_TRUE(touch.apart({0, 0, 0}, {0, 2 * R, 180}));
  EXPECT_FALSE(touch.apart({0, 0, 0}, {0, 2 * R - 0.001, 180}));
  EXPECT_TRUE(touch.apart({0, 0, 0}, {w, 0, 0}));
  EXPECT_FALSE(touch.apart({0, 0, 0}, {w - 0.001, 0, 0}));
  // The sheet: X from the right edge, Y from the bottom; left and top may be touched.
  const double W = 500, H = 400;
  const Placement lower_left{-b.left, 4 - b.bottom, 0};
  EXPECT_TRUE(check.inside(lower_left, W, H));
  EXPECT_FALSE(check.inside({lower_left.x, lower_left.y - 0.01, 0}, W, H));
  EXPECT_FALSE(check.inside({lower_left.x - 0.01, lower_left.y, 0}, W, H));
  const Placement upper_right{W - 10 - b.right, H - b.top, 0};
  EXPECT_TRUE(check.inside(upper_right, W, H));
  EXPECT_FALSE(check.inside({upper_right.x + 0.01, upper_right.y, 0}, W, H));
  EXPECT_FALSE(check.inside({upper_right.x, upper_right.y + 0.01, 0}, W, H));
}

}  // namespace
