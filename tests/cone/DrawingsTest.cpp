// The sheet drawing on a canvas model alone: both layouts, full grids, every pattern inside its
// sheet and none overlapping another.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <tuple>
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

// Every pattern on the canvas, from the outer (larger) and inner arc of its cut outline.
std::vector<Pattern> patterns(const TElements& els) {
  std::map<std::pair<double, double>, std::vector<const TElement*>> by_centre;
  for (int i = 0; i < els.Count(); ++i) {
    const TElement& e = els[i];
    if (e.Type() == ElementType::Arc && e.Layer() == kPatternLayer)
      by_centre[{e.Coord(1), e.Coord(2)}].push_back(&e);
  }
  std::vector<Pattern> out;
  for (const auto& [centre, arcs] : by_centre) {
    EXPECT_EQ(arcs.size(), 2u) << "a pattern has an outer and an inner arc";
    if (arcs.size() != 2) continue;
    const TElement& outer = *arcs[arcs[0]->Coord(4) > arcs[1]->Coord(4) ? 0 : 1];
    const TElement& inner = *arcs[arcs[0]->Coord(4) > arcs[1]->Coord(4) ? 1 : 0];
    out.push_back(Pattern{centre.first, centre.second, inner.Coord(4), outer.Coord(4),
                          outer.Coord(5), outer.Coord(6)});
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

// A value as the CAD files carry it: four decimals.
double in_file(double v) { return std::round(v * 1E4) / 1E4; }

// The end points of a line or arc element as a file with four decimals gives them back.
std::array<std::pair<double, double>, 2> file_ends(const TElement& e) {
  if (e.Type() == ElementType::Line)
    return {
        {{in_file(e.Coord(1)), in_file(e.Coord(2))}, {in_file(e.Coord(4)), in_file(e.Coord(5))}}};
  const double cx = in_file(e.Coord(1)), cy = in_file(e.Coord(2)), r = in_file(e.Coord(4));
  const double a = rad(in_file(e.Coord(5))), b = rad(in_file(e.Coord(6)));
  return {
      {{cx + r * std::cos(a), cy + r * std::sin(a)}, {cx + r * std::cos(b), cy + r * std::sin(b)}}};
}

// The closed outlines that the lines and arcs of a layer form, as a CAM program joins them:
// every end point must meet exactly one other within 0.001 (else `open_ends` counts it);
// returns the number of chains so joined.
int closed_outlines(const TElements& els, int32_t layer, int& open_ends) {
  struct End {
    double x, y;
    int element;
  };
  std::vector<End> ends;
  std::vector<int> chain;
  for (int i = 0; i < els.Count(); ++i) {
    const TElement& e = els[i];
    if (e.Layer() != layer || (e.Type() != ElementType::Line && e.Type() != ElementType::Arc))
      continue;
    const int k = static_cast<int>(chain.size());
    chain.push_back(k);
    for (const auto& [x, y] : file_ends(e)) ends.push_back({x, y, k});
  }
  const std::function<int(int)> root = [&](int k) {
    return chain[k] == k ? k : chain[k] = root(chain[k]);
  };
  std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.x < b.x; });
  open_ends = 0;
  for (size_t i = 0; i < ends.size(); ++i) {
    int met = 0;
    for (size_t j = i; j-- > 0 && ends[i].x - ends[j].x <= 1E-3;)
      met += std::hypot(ends[i].x - ends[j].x, ends[i].y - ends[j].y) <= 1E-3;
    for (size_t j = i + 1; j < ends.size() && ends[j].x - ends[i].x <= 1E-3; ++j)
      if (std::hypot(ends[i].x - ends[j].x, ends[i].y - ends[j].y) <= 1E-3) {
        ++met;
        chain[root(ends[i].element)] = root(ends[j].element);
      }
    open_ends += met != 1;
  }
  std::set<int> roots;
  for (int k = 0; k < static_cast<int>(chain.size()); ++k) roots.insert(root(k));
  return static_cast<int>(roots.size());
}

TEST(Drawings, EveryPatternIsOneClosedOutlineOnTheCutLayerAndTheRestOnItsOwnLayers) {
  const struct {
    const char* name;
    ConeInput cone;
  } cases[] = {
      {"overlap, over a half circle", {100, 60, 30, 0, 0, 4, false, 0, 0, 1000, 2000}},
      {"no overlap", {100, 60, 30, 0, 0, 0, false, 5, 5, 1000, 2000}},
      // (without clearances half cones touch their neighbours corner to corner)
      {"half cone with overlap", {100, 60, 30, 0, 0, 6, true, 2, 2, 1000, 2000}},
      {"large radius: angles carried to four decimals would open the corners",
       {500, 490, 500, 0, 0, 10, false, 0, 0, 3000, 2000}},
      {"weld gap, three pieces", {100, 60, 30, 0, 0, 0, false, 2, 2, 1000, 2000, 3, 3}},
      {"weld gap, full cone", {1000, 500, 400, 0, 0, 0, false, 0, 0, 3000, 1500, 4, 1}},
      {"overlap and a narrower gap", {100, 60, 30, 0, 0, 8, false, 0, 0, 1000, 2000, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CalculationState st = cone_test::solved(c.cone);
    cone_test::ModelCanvas result, sheet;
    // Whatever the canvases were last set to draw on.
    result.CadSettings().current_layer = sheet.CadSettings().current_layer = 7;
    std::string message;
    ASSERT_TRUE(build_result_drawing(result, st, cone_test::window_colors(), message)) << message;
    TCadCalc calc;
    std::vector<std::string> messages;
    build_sheet_drawing(sheet, st, cone_test::window_colors(), calc, messages);
    const int64_t on_sheet = std::min(st.count_upright, kMaxPatternsDrawn) +
                             std::min(st.count_turned, kMaxPatternsDrawn);
    ASSERT_GT(on_sheet, 0);
    // Seam lines only where the seam lies on the plate: inside an overlap's strip.
    const int seams_each = st.edge_offset() > 0 ? 2 : 0;

    for (const auto& [what, canvas, patterns_drawn] :
         {std::tuple{"result", &result, int64_t{1}}, {"sheet", &sheet, on_sheet}}) {
      SCOPED_TRACE(what);
      const TElements& els = canvas->Elements();
      int open_ends = 0;
      EXPECT_EQ(closed_outlines(els, kPatternLayer, open_ends), patterns_drawn);
      EXPECT_EQ(open_ends, 0);
      std::map<int32_t, int> lines, others;
      for (int i = 0; i < els.Count(); ++i) {
        const TElement& e = els[i];
        (e.Type() == ElementType::Line ? lines : others)[e.Layer()]++;
        if (e.Layer() == kOverlapLayer) {
          // Seam lines, red as the overlap edges were: radial, from the inner to the outer arc.
          EXPECT_EQ(e.Type(), ElementType::Line);
          EXPECT_EQ(e.LineColor(), cone_test::window_colors().overlap);
        }
        EXPECT_TRUE(e.Layer() >= kPatternLayer && e.Layer() <= kSheetLayer) << e.Layer();
      }
      EXPECT_EQ(lines[kOverlapLayer], seams_each * patterns_drawn);
      EXPECT_EQ(others[kOverlapLayer], 0);
      // Four edges and the filled rectangle for each sheet, nothing else.
      EXPECT_EQ(lines[kSheetLayer], canvas == &sheet ? 8 : 0);
      EXPECT_EQ(others[kSheetLayer], canvas == &sheet ? 2 : 0);
    }
    // With an overlap or a gap the outline's straight edges are the offset edges (their ends
    // moved into the pattern by at most the ten-thousandth of a degree the arcs' angles keep).
    if (st.edge_offset() != 0) {
      const TElements& els = result.Elements();
      const double near = 1E-9 + 2E-6 * st.large_radius;
      int strip_edges = 0;
      for (int i = 0; i < els.Count(); ++i) {
        const TElement& e = els[i];
        if (e.Layer() != kPatternLayer || e.Type() != ElementType::Line) continue;
        const TDPoint& po = st.outer_overlap_point;
        const TDPoint& pi = st.inner_overlap_point;
        const double side = e.Coord(1) < 0 ? -1 : 1;
        strip_edges += std::hypot(e.Coord(1) - side * po.x, e.Coord(2) - po.y) < near &&
                       std::hypot(e.Coord(4) - side * pi.x, e.Coord(5) - pi.y) < near;
      }
      EXPECT_EQ(strip_edges, 2);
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
