// The sheet drawing on a canvas model alone: both layouts, full grids, every pattern inside its
// sheet and none overlapping another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calc/CadCalc.h"
#include "cone/Drawings.h"
#include "geom/CadCodes.h"
#include "tests/cone/ConeTestSupport.h"

namespace {

using cone_test::ConeInput;

// Touching patterns share boundary points, so a point counts as inside a pattern, or outside
// a sheet, only by more than this.
constexpr double kTolerance = 1e-6;
constexpr int kSamplesPerCurve = 90;

// One pattern as drawn: its arcs' centre, radii and angular range (degrees).
struct Pattern {
  double cx, cy, r, R, s, e;
};

struct Sheet {
  double left, bottom, right, top;
  bool contains(double x, double y) const {
    return x >= left - kTolerance && x <= right + kTolerance && y >= bottom - kTolerance &&
           y <= top + kTolerance;
  }
};

double rad(double degrees) { return degrees * std::numbers::pi / 180; }

// Outer arc, inner arc and the two straight edges.
std::vector<std::pair<double, double>> outline(const Pattern& p) {
  std::vector<std::pair<double, double>> pts;
  auto at = [&](double radius, double degrees) {
    pts.emplace_back(p.cx + radius * std::cos(rad(degrees)),
                     p.cy + radius * std::sin(rad(degrees)));
  };
  for (int k = 0; k <= kSamplesPerCurve; ++k) {
    const double t = static_cast<double>(k) / kSamplesPerCurve;
    at(p.R, p.s + (p.e - p.s) * t);
    at(p.r, p.s + (p.e - p.s) * t);
    at(p.r + (p.R - p.r) * t, p.s);
    at(p.r + (p.R - p.r) * t, p.e);
  }
  return pts;
}

// Strictly inside the annular sector, by more than the tolerance on every side.
bool strictly_inside(const Pattern& p, double x, double y) {
  const double d = std::hypot(x - p.cx, y - p.cy);
  if (!(d > p.r + kTolerance && d < p.R - kTolerance)) return false;
  const double mid = rad((p.s + p.e) / 2), half = rad(p.e - p.s) / 2;
  const double phi = std::atan2(y - p.cy, x - p.cx);
  const double off = std::remainder(phi - mid, 2 * std::numbers::pi);
  return std::fabs(off) < half - kTolerance / d;
}

// Every pattern on the canvas, from its outer arc (layer 1) and inner arc (layer 3).
std::vector<Pattern> patterns(const TElements& els) {
  std::map<std::pair<double, double>, Pattern> by_centre;
  for (int i = 0; i < els.Count(); ++i) {
    const TElement& e = els[i];
    if (e.Type() != ElementType::Arc || e.Layer() != kPatternLayer) continue;
    by_centre[{e.Coord(1), e.Coord(2)}] =
        Pattern{e.Coord(1), e.Coord(2), 0, e.Coord(4), e.Coord(5), e.Coord(6)};
  }
  for (int i = 0; i < els.Count(); ++i) {
    const TElement& e = els[i];
    if (e.Type() != ElementType::Arc || e.Layer() != kOverlapLayer) continue;
    auto it = by_centre.find({e.Coord(1), e.Coord(2)});
    EXPECT_NE(it, by_centre.end()) << "inner arc without its outer arc";
    if (it != by_centre.end()) it->second.r = e.Coord(4);
  }
  std::vector<Pattern> out;
  for (const auto& [centre, p] : by_centre) {
    EXPECT_GT(p.r, 0) << "outer arc without its inner arc";
    out.push_back(p);
  }
  return out;
}

// The filled sheet rectangles, left to right.
std::vector<Sheet> sheets(const TElements& els) {
  std::vector<Sheet> out;
  for (int i = 0; i < els.Count(); ++i) {
    const TElement& e = els[i];
    if (e.Type() != ElementType::Rectangle) continue;
    const double w = e.Coord(4), h = e.Coord(5);
    out.push_back({e.Coord(1) - w / 2, e.Coord(2) - h / 2, e.Coord(1) + w / 2, e.Coord(2) + h / 2});
  }
  std::sort(out.begin(), out.end(), [](const Sheet& a, const Sheet& b) { return a.left < b.left; });
  return out;
}

TEST(SheetDrawing, NestedPatternsFillAGridInsideTheirSheetWithoutOverlapping) {
  const struct {
    const char* name;
    ConeInput cone;
  } cases[] = {
      {"A100 B60 H30, no clearances", {100, 60, 30, 0, 0, 0, false, 0, 0, 1000, 2000}},
      {"A100 B60 H30, clearances 5/5", {100, 60, 30, 0, 0, 0, false, 5, 5, 1000, 2000}},
      {"sector below a half circle", {100, 80, 50, 0, 0, 0, false, 0, 0, 1000, 2000}},
      {"rows touching at the straight edges", {243, 158, 51, 0, 0, 0, false, 0, 0, 2500, 1250}},
      {"top row near the sheet's edge", {0, 150, 0, 70, 400, 0, false, 10, 10, 2500, 1250}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CalculationState st = cone_test::solved(c.cone);
    cone_test::ModelCanvas result, sheet;
    std::string message;
    ASSERT_TRUE(build_result_drawing(result, st, cone_test::window_colors(), message)) << message;
    TCadCalc calc;
    std::vector<std::string> messages;
    build_sheet_drawing(sheet, st, cone_test::window_colors(), calc, messages);
    EXPECT_TRUE(messages.empty());
    const int64_t counts[2] = {st.count_upright, st.count_turned};
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], 0);

    // The sheet as entered lies left of x = 0, the turned one right of it.
    const std::vector<Sheet> sh = sheets(sheet.Elements());
    ASSERT_EQ(sh.size(), 2u);
    std::vector<Pattern> layout[2];
    for (const Pattern& p : patterns(sheet.Elements())) layout[p.cx < 0 ? 0 : 1].push_back(p);

    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k == 0 ? "as entered" : "turned");
      const std::vector<Pattern>& ps = layout[k];
      // A full grid of columns x rows, as many as counted.
      std::set<double> columns, rows;
      for (const Pattern& p : ps) {
        columns.insert(p.cx);
        rows.insert(p.cy);
      }
      EXPECT_EQ(static_cast<int64_t>(ps.size()), counts[k]);
      EXPECT_EQ(ps.size(), columns.size() * rows.size());

      int outside = 0, overlapping = 0;
      for (size_t i = 0; i < ps.size(); ++i) {
        const std::vector<std::pair<double, double>> pts = outline(ps[i]);
        for (const auto& [x, y] : pts)
          if (!sh[k].contains(x, y)) ++outside;
        for (size_t j = 0; j < ps.size(); ++j) {
          if (j == i || std::hypot(ps[i].cx - ps[j].cx, ps[i].cy - ps[j].cy) > 2 * ps[i].R)
            continue;
          for (const auto& [x, y] : pts)
            if (strictly_inside(ps[j], x, y)) ++overlapping;
        }
      }
      EXPECT_EQ(outside, 0);
      EXPECT_EQ(overlapping, 0);
    }
  }
}

TEST(SheetDrawing, WithoutASheetSizeNothingIsDrawnAndNothingCounted) {
  CalculationState st = cone_test::solved({100, 60, 30});
  cone_test::ModelCanvas sheet;
  TCadCalc calc;
  std::vector<std::string> messages;
  build_sheet_drawing(sheet, st, cone_test::window_colors(), calc, messages);
  EXPECT_EQ(sheet.Elements().Count(), 0);
  EXPECT_EQ(st.count_upright, 0);
  EXPECT_EQ(st.count_turned, 0);
}

TEST(ResultDrawing, ThePatternHasItsArcsEdgesAndDimensionsOnTheirLayers) {
  CalculationState st = cone_test::solved({100, 60, 30, 0, 0, 6});
  cone_test::ModelCanvas canvas;
  std::string message;
  ASSERT_TRUE(build_result_drawing(canvas, st, cone_test::window_colors(), message));
  const TElements& els = canvas.Elements();
  std::map<int32_t, int> per_layer;
  int arcs = 0;
  for (int i = 0; i < els.Count(); ++i) {
    ++per_layer[els[i].Layer()];
    EXPECT_EQ(els[i].linetype(), code(Linetype::Result));
    if (els[i].Type() == ElementType::Arc) ++arcs;
  }
  EXPECT_EQ(arcs, 4);  // outer, inner and the two halves of the angle mark
  EXPECT_EQ(per_layer[kOverlapLayer], 2);
  EXPECT_GT(per_layer[kDimensionLayer], 10);
  EXPECT_NEAR(els[0].Coord(4), st.large_radius, 1e-9);
  // Over a half circle the height runs from the overlap corner to the top of the outer arc.
  EXPECT_NEAR(st.pattern_height, std::fabs(st.outer_overlap_point.y) + st.large_radius, 1e-9);
}

TEST(ResultDrawing, APatternWithoutWidthIsRefusedAndNothingDrawn) {
  CalculationState st = cone_test::solved({100, 60, 30});
  st.small_radius = st.large_radius;
  cone_test::ModelCanvas canvas;
  canvas.MakeLine(0, 0, 0, 1, 1, 0);
  std::string message;
  EXPECT_FALSE(build_result_drawing(canvas, st, cone_test::window_colors(), message));
  EXPECT_EQ(message, cone_messages::kSmallRadiusLarger);
  EXPECT_EQ(canvas.Elements().Count(), 0);
}

}  // namespace
