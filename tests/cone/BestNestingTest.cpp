// The best layout: for a table of cones and sheets every placed pattern lies inside its sheet
// and apart from every other by the clearances (exact geometry, every pair), the count is the
// layout's own and never below the grid's; huge sheets are counted at once.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calc/CadCalc.h"
#include "cone/BestNesting.h"
#include "cone/Drawings.h"
#include "cone/FlatPattern.h"
#include "cone/Nesting.h"
#include "cone/NestingGeometry.h"
#include "geom/CadCodes.h"
#include "tests/cone/ConeTestSupport.h"

namespace {

using nesting::Placement;

struct Case {
  const char* name;
  cone_test::ConeInput cone;
};

const Case kCases[] = {
    {"A100 B60 H30 on 500 x 500", {100, 60, 30, 0, 0, 0, false, 0, 0, 500, 500}},
    {"A100 B60 H30, clearances 5", {100, 60, 30, 0, 0, 0, false, 5, 5, 1000, 2000}},
    {"half cone", {100, 60, 30, 0, 0, 0, true, 0, 0, 1000, 2000}},
    {"overlap 8, clearances 5", {100, 60, 30, 0, 0, 8, false, 5, 5, 1000, 1000}},
    {"sector below a half circle", {100, 80, 50, 0, 0, 0, false, 0, 0, 1000, 2000}},
    {"thick half cone", {300, 100, 50, 0, 0, 0, true, 5, 5, 2000, 1000}},
    {"thick ring over 300 degrees", {300, 100, 50, 0, 0, 0, false, 0, 0, 2000, 1000}},
    {"thin ring", {100, 90, 5, 0, 0, 0, false, 0, 0, 1500, 700}},
    {"narrow sector, clearances 5", {200, 150, 200, 0, 0, 0, false, 5, 5, 1500, 3000}},
    {"half cone with overlap", {150, 50, 20, 0, 0, 10, true, 5, 5, 1000, 1000}},
    {"unequal clearances", {100, 60, 30, 0, 0, 0, false, 3, 8, 1000, 2000}},
    {"nearly a disc", {1000, 10, 30, 0, 0, 0, false, 0, 0, 5000, 5000}},
    {"three pieces with a weld gap", {100, 60, 30, 0, 0, 0, false, 2, 2, 1000, 1000, 4, 3}},
};

// The best layouts of each case, searched once for all the tests that read them.
const nesting::BestLayouts& best_of(const Case& c) {
  static std::map<const Case*, nesting::BestLayouts> done;
  auto it = done.find(&c);
  if (it == done.end()) {
    CalculationState st = cone_test::solved(c.cone);
    TCadCalc calc;
    it = done.emplace(&c, nesting::best_layouts(st, calc)).first;
  }
  return it->second;
}

// Every pattern inside the sheet, every pair apart: all pairs, not only neighbours.
void expect_valid(const nesting::PatternChecker& check, const nesting::SheetLayout& s, double w,
                  double h) {
  ASSERT_TRUE(s.complete);
  EXPECT_EQ(static_cast<int64_t>(s.placements.size()), s.count);
  int outside = 0, close = 0;
  for (size_t i = 0; i < s.placements.size(); ++i) {
    if (!check.inside(s.placements[i], w, h)) ++outside;
    for (size_t j = i + 1; j < s.placements.size(); ++j)
      if (!check.apart(s.placements[i], s.placements[j])) ++close;
  }
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(close, 0);
}

TEST(BestNesting, EveryPatternIsInsideAndApartAndNoneFewerThanTheGrid) {
  int more = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CalculationState st = cone_test::solved(c.cone);
    compute_pattern_sizes(st);
    TCadCalc calc;
    const nesting::BestLayouts& best = best_of(c);
    const PatternGeometry g = pattern_geometry(st);
    const nesting::PatternChecker check(nesting::pattern_shape(g),
                                        {st.x_clearance, st.y_clearance});
    const double w = st.sheet_width, h = st.sheet_height;
    const int64_t grid_upright = nesting::grid_layout(g, w, h, calc).count;
    EXPECT_GE(best.upright.count, grid_upright);
    expect_valid(check, best.upright, w, h);
    more += best.upright.count > grid_upright;
    if (w != h) {
      SCOPED_TRACE("turned");
      const int64_t grid_turned = nesting::grid_layout(g, h, w, calc).count;
      EXPECT_GE(best.turned.count, grid_turned);
      expect_valid(check, best.turned, h, w);
    } else {
      EXPECT_EQ(best.turned.count, 0);
    }
  }
  // The families beyond the grid place more on most of these.
  EXPECT_GE(more, 8);
}

// A second opinion that shares no code with the exact checks: points along each pattern's
// arcs and edges, none strictly inside another pattern (an annular sector test) by more than
// 1E-6, none off the sheet. Cases without overlap strips or weld gaps, whose shape is the
// plain sector.
TEST(BestNesting, ASampledSecondOpinionFindsNoOverlap) {
  constexpr double kTol = 1e-6;
  for (const Case& c : kCases) {
    if (c.cone.overlap > 0 || c.cone.weld_gap > 0) continue;
    SCOPED_TRACE(c.name);
    CalculationState st = cone_test::solved(c.cone);
    const nesting::BestLayouts& best = best_of(c);
    const double r = st.small_radius, R = st.large_radius;
    const double half = st.flat_angle / 2 * std::numbers::pi / 180;
    auto strictly_inside = [&](const Placement& p, double x, double y) {
      const double a = -p.turn * std::numbers::pi / 180;
      const double dx = x - p.x, dy = y - p.y;
      const double vx = dx * std::cos(a) - dy * std::sin(a),
                   vy = dx * std::sin(a) + dy * std::cos(a);
      const double d = std::hypot(vx, vy);
      if (!(d > r + kTol && d < R - kTol)) return false;
      const double off =
          std::remainder(std::atan2(vy, vx) - std::numbers::pi / 2, 2 * std::numbers::pi);
      return std::fabs(off) < half - kTol / d;
    };
    for (const auto& [layout, w, h] : {std::tuple{&best.upright, st.sheet_width, st.sheet_height},
                                       std::tuple{&best.turned, st.sheet_height, st.sheet_width}}) {
      const std::vector<Placement>& ps = layout->placements;
      int outside = 0, inside_other = 0;
      for (size_t i = 0; i < ps.size(); ++i) {
        std::vector<std::pair<double, double>> pts;
        const double a0 = (90 - st.flat_angle / 2 + ps[i].turn) * std::numbers::pi / 180;
        for (int k = 0; k <= 48; ++k) {
          const double t = k / 48.0, ang = a0 + 2 * half * t;
          for (double rho : {r, R})
            pts.emplace_back(ps[i].x + rho * std::cos(ang), ps[i].y + rho * std::sin(ang));
          for (double edge : {a0, a0 + 2 * half}) {
            const double rho = r + (R - r) * t;
            pts.emplace_back(ps[i].x + rho * std::cos(edge), ps[i].y + rho * std::sin(edge));
          }
        }
        for (const auto& [x, y] : pts) {
          if (x < -kTol || x > w - st.x_clearance + kTol || y < st.y_clearance - kTol ||
              y > h + kTol)
            ++outside;
          for (size_t j = 0; j < ps.size(); ++j)
            if (j != i && std::hypot(ps[j].x - ps[i].x, ps[j].y - ps[i].y) < 2 * R + 1 &&
                strictly_inside(ps[j], x, y))
              ++inside_other;
        }
      }
      EXPECT_EQ(outside, 0);
      EXPECT_EQ(inside_other, 0);
    }
  }
}

TEST(BestNesting, TheIssuesCaseBeatsTheGridAndTheConvexHullNester) {
  // A 100 / B 60 / H 30 on 500 x 500: the grid places 10, libnest2d 9 valid ones.
  CalculationState st = cone_test::solved({100, 60, 30, 0, 0, 0, false, 0, 0, 500, 500});
  TCadCalc calc;
  const nesting::BestLayouts best = nesting::best_layouts(st, calc);
  EXPECT_GE(best.upright.count, 12);
}

TEST(BestNesting, LatticesAreValidAndDensestFirst) {
  CalculationState st = cone_test::solved({100, 60, 30, 0, 0, 0, false, 5, 5});
  const nesting::PatternChecker check(nesting::pattern_shape(pattern_geometry(st)), {5, 5});
  const std::vector<nesting::Lattice> lattices = nesting::find_lattices(check);
  ASSERT_FALSE(lattices.empty());
  for (size_t i = 0; i < lattices.size(); ++i) {
    EXPECT_TRUE(nesting::lattice_valid(lattices[i], check)) << lattices[i].family;
    if (i > 0) {
      EXPECT_GE(lattices[i - 1].density(), lattices[i].density());
    }
  }
  // Closing up the densest lattice's rows by a tenth makes it fail.
  nesting::Lattice tight = lattices.front();
  tight.rise *= 0.9;
  EXPECT_FALSE(nesting::lattice_valid(tight, check));
}

TEST(BestNesting, HugeSheetsAreCountedByArithmeticAtOnce) {
  CalculationState st = cone_test::solved({100, 60, 30, 0, 0, 0, false, 5, 5, 1e6, 2e6});
  TCadCalc calc;
  const auto t0 = std::chrono::steady_clock::now();
  const nesting::BestLayouts best = nesting::best_layouts(st, calc);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const PatternGeometry g = pattern_geometry(st);
  EXPECT_GE(best.upright.count, nesting::grid_layout(g, 1e6, 2e6, calc).count);
  EXPECT_GT(best.upright.count, 10000000);
  EXPECT_FALSE(best.upright.complete);
  EXPECT_EQ(static_cast<int64_t>(best.upright.placements.size()), kMaxPatternsDrawn);
  // The drawn part is a valid layout on its own.
  const nesting::PatternChecker check(nesting::pattern_shape(g), {5, 5});
  EXPECT_TRUE(nesting::layout_valid(check, best.upright.placements, 1e6, 2e6));
  EXPECT_LT(seconds, 30);  // a guard against enumeration, not a timing
}

TEST(BestNesting, WithoutExactGeometryTheBestIsTheGrid) {
  CalculationState st = cone_test::solved({100, 60, 30, 0, 0, 0, false, 0, 0, 1000, 2000});
  st.x_clearance = -1;  // the grid takes it; the exact layouts do not
  TCadCalc calc;
  const nesting::BestLayouts best = nesting::best_layouts(st, calc);
  const PatternGeometry g = pattern_geometry(st);
  EXPECT_EQ(best.upright.count, nesting::grid_layout(g, 1000, 2000, calc).count);
  EXPECT_EQ(best.upright.family, "grid");
}

TEST(BestNesting, TheSearchStopsWhenTold) {
  CalculationState st = cone_test::solved({100, 60, 30, 0, 0, 0, false, 0, 0, 1000, 2000});
  TCadCalc calc;
  int calls = 0;
  const nesting::BestLayouts best =
      nesting::best_layouts(st, calc, [&calls](double) { return ++calls < 3; });
  EXPECT_TRUE(best.stopped);
  EXPECT_LT(calls, 20);
}

TEST(BestNesting, YieldIsTrueAreaTimesCountOverTheSheet) {
  CalculationState st = cone_test::solved({100, 60, 30});
  const double R = st.large_radius, r = st.small_radius;
  const double area = st.flat_angle / 360 * std::numbers::pi * (R * R - r * r);
  EXPECT_NEAR(nesting::sheet_yield(st, 10, 500, 500), 10 * area / 250000, 1e-9);
  EXPECT_EQ(nesting::sheet_yield(st, 10, 0, 500), 0);
}

}  // namespace

namespace {

// The best sheet drawing on a canvas model: one outer arc per pattern, at the placed centre
// and turned as placed, the sheets where the grid's stand.
TEST(BestSheetDrawing, DrawsEveryPlacedPatternTurnedAsPlaced) {
  CalculationState st = cone_test::solved({100, 60, 30, 0, 0, 6, false, 0, 0, 500, 700});
  ASSERT_TRUE([&] {
    cone_test::ModelCanvas result;
    std::string message;
    return build_result_drawing(result, st, cone_test::window_colors(), message);
  }());
  TCadCalc calc;
  const nesting::BestLayouts best = nesting::best_layouts(st, calc);
  cone_test::ModelCanvas canvas;
  std::vector<std::string> messages;
  build_best_sheet_drawing(canvas, st, cone_test::window_colors(), best, messages);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(st.count_upright, best.upright.count);
  EXPECT_EQ(st.count_turned, best.turned.count);
  std::vector<const TElement*> outer;
  int rectangles = 0, overlap_lines = 0;
  const TElements& els = canvas.Elements();
  for (int i = 0; i < els.Count(); ++i) {
    // Each cut outline holds its outer and its inner arc; the outer one comes first.
    if (els[i].Type() == ElementType::Arc && els[i].Layer() == kPatternLayer &&
        std::fabs(els[i].Coord(4) - st.large_radius) < 1e-9)
      outer.push_back(&els[i]);
    if (els[i].Type() == ElementType::Rectangle) ++rectangles;
    if (els[i].Type() == ElementType::Line &&
        els[i].LineColor() == cone_test::window_colors().overlap)
      ++overlap_lines;
  }
  EXPECT_EQ(rectangles, 2);
  ASSERT_EQ(static_cast<int64_t>(outer.size()), best.upright.count + best.turned.count);
  EXPECT_EQ(overlap_lines, 2 * static_cast<int>(outer.size()));
  // The sheet as entered stands left of the origin, the turned one right of it.
  size_t k = 0;
  for (const auto& [layout, left] :
       {std::pair{&best.upright, -500.0}, std::pair{&best.turned, 0.0}}) {
    for (const Placement& p : layout->placements) {
      const TElement& e = *outer[k++];
      EXPECT_NEAR(e.Coord(1), left + p.x, 1e-9);
      EXPECT_NEAR(e.Coord(2), p.y, 1e-9);
      EXPECT_NEAR(e.Coord(4), st.large_radius, 1e-9);
      // Symmetric about the pattern's turned axis; with the overlap it runs on to the strips.
      EXPECT_NEAR(std::remainder((e.Coord(5) + e.Coord(6)) / 2 - (90 + p.turn), 360.0), 0, 1e-9);
      EXPECT_GE(e.Coord(6) - e.Coord(5), st.flat_angle);
    }
  }
}

}  // namespace
