// Sheet nesting arithmetic.
#include "cone/Nesting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "calc/CadCalc.h"
#include "cone/ConeSolver.h"

namespace {

constexpr double kStackInnerLimit = 230;  // up to here rows stack on the inner corners
constexpr double kStackOuterLimit = 263;  // from here on the outer corners
constexpr int kSamplesPerCurve = 720;     // scan of each boundary curve before refining
constexpr int kRefineSteps = 80;          // golden-section steps around the best sample
// Margin, relative to the large radius, under which the scanned pitch counts as equal to
// the stacking-point pitch: the calculator's intersection carries errors of about 1E-6,
// and layouts that never overlapped must keep their exact pitch and count.
constexpr double kSamePitch = 1e-5;

struct Corners {
  TDPoint inner, outer;  // right-hand corners used for nesting
};

Corners nesting_corners(const PatternGeometry& g) {
  if (g.edge_offset != 0) return {g.inner_overlap_point, g.outer_overlap_point};
  const double s = (90 - g.flat_angle / 2) / kAppDegrees;
  return {TDPoint{g.small_radius * std::cos(s), g.small_radius * std::sin(s), 0},
          TDPoint{g.large_radius * std::cos(s), g.large_radius * std::sin(s), 0}};
}

// How far the pattern must rise so that point q clears the circle of radius rc.
double clearance_rise(double rc, double qx, double qy) {
  if (std::fabs(qx) >= rc) return -std::numeric_limits<double>::infinity();
  return std::sqrt(rc * rc - qx * qx) - qy;
}

// The largest rise along a curve p(t), t in [0, 1]: a scan, then golden-section
// refinement around the best sample.
template <class Curve>
double max_rise(double rc, const Curve& p) {
  int best = 0;
  double best_v = -std::numeric_limits<double>::infinity();
  for (int k = 0; k <= kSamplesPerCurve; ++k) {
    const TDPoint q = p(static_cast<double>(k) / kSamplesPerCurve);
    const double v = clearance_rise(rc, q.x, q.y);
    if (v > best_v) {
      best_v = v;
      best = k;
    }
  }
  double lo = std::max(0, best - 1) / static_cast<double>(kSamplesPerCurve);
  double hi = std::min(kSamplesPerCurve, best + 1) / static_cast<double>(kSamplesPerCurve);
  const double phi = (std::sqrt(5.0) - 1) / 2;
  for (int k = 0; k < kRefineSteps; ++k) {
    const double a = hi - phi * (hi - lo), b = lo + phi * (hi - lo);
    const TDPoint qa = p(a), qb = p(b);
    if (clearance_rise(rc, qa.x, qa.y) > clearance_rise(rc, qb.x, qb.y))
      hi = b;
    else
      lo = a;
  }
  const TDPoint q = p((lo + hi) / 2);
  return std::max(best_v, clearance_rise(rc, q.x, q.y));
}

}  // namespace

int64_t trunc_count(double q) {
  if (!(q > 0)) return 0;
  if (q >= 9.2e18) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(std::trunc(q));
}

PatternGeometry pattern_geometry(const CalculationState& state) {
  return PatternGeometry{
      state.small_radius,        state.large_radius,       state.flat_angle,  state.width_x,
      state.pattern_height,      state.x_clearance,        state.y_clearance, state.edge_offset(),
      state.outer_overlap_point, state.inner_overlap_point};
}

double nesting_layout_width(const PatternGeometry& g) {
  return g.flat_angle < 180 ? g.width_x : 2 * g.large_radius;
}

double nesting_check_height(const PatternGeometry& g) {
  const double R = g.large_radius, r = g.small_radius, t = g.flat_angle;
  if (t < 180) {
    const double half_chord = r * std::sin(t / 2 / kAppDegrees);
    return g.pattern_height - (R - std::sqrt(R * R - half_chord * half_chord));
  }
  if (t < 270) return g.pattern_height - std::fabs(std::sin((t / 2 - 90) / kAppDegrees)) * (R - r);
  return g.pattern_height;
}

double get_stack_y(TCadCalc& calc, double big_rad, const TDPoint& old_point) {
  const TDPoint top{old_point.x, big_rad, 0};
  TDPoint p;
  calc.PointLineArc(TDLine{old_point, top}, TDArc{TDPoint{}, big_rad, 0, 0}, top, p);
  return p.y;
}

double least_row_pitch(const PatternGeometry& g) {
  const double R = g.large_radius, r = g.small_radius;
  const double rc = R + g.y_clearance;
  const Corners c = nesting_corners(g);
  // The cut outline reaches round to the overlap edges when there is an overlap; with a weld
  // gap each arc ends at its own corner, inside the sector.
  const double s_pattern = (90 - g.flat_angle / 2) / kAppDegrees;
  const double s_inner = std::atan2(c.inner.y, c.inner.x),
               s_outer = std::atan2(c.outer.y, c.outer.x);
  double s_small = s_pattern, s_large = s_pattern;
  if (g.edge_offset > 0) s_small = s_large = std::min({s_pattern, s_inner, s_outer});
  if (g.edge_offset < 0) {
    s_small = s_inner;
    s_large = s_outer;
  }
  auto arc = [](double radius, double s) {
    const double e = std::numbers::pi - s;
    return [=](double t) {
      const double a = s + (e - s) * t;
      return TDPoint{radius * std::cos(a), radius * std::sin(a), 0};
    };
  };
  auto segment = [](TDPoint a, TDPoint b) {
    return [=](double t) { return TDPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0}; };
  };
  const TDPoint edge_inner{r * std::cos(s_pattern), r * std::sin(s_pattern), 0};
  const TDPoint edge_outer{R * std::cos(s_pattern), R * std::sin(s_pattern), 0};
  auto mirror = [](TDPoint p) { return TDPoint{-p.x, p.y, 0}; };
  double best = -std::numeric_limits<double>::infinity();
  best = std::max(best, max_rise(rc, arc(r, s_small)));
  best = std::max(best, max_rise(rc, arc(R, s_large)));
  if (g.edge_offset >= 0) {
    best = std::max(best, max_rise(rc, segment(edge_inner, edge_outer)));
    best = std::max(best, max_rise(rc, segment(mirror(edge_inner), mirror(edge_outer))));
  }
  if (g.edge_offset != 0) {
    best = std::max(best, max_rise(rc, segment(c.inner, c.outer)));
    best = std::max(best, max_rise(rc, segment(mirror(c.inner), mirror(c.outer))));
  }
  return best;
}

int64_t SheetPlan::count() const {
  if (columns <= 0 || rows <= 0) return 0;
  if (columns > std::numeric_limits<int64_t>::max() / rows)
    return std::numeric_limits<int64_t>::max();
  return columns * rows;
}

TDPoint SheetPlan::centre(int64_t i, int64_t j, double x0, const PatternGeometry& g) const {
  return TDPoint{x0 - g.x_clearance - full_width / 2 - static_cast<double>(i) * column_pitch,
                 g.y_clearance - lowest_y + static_cast<double>(j) * row_pitch, 0};
}

bool layout_defined(const PatternGeometry& g, double layout_width, double check_height) {
  return layout_width > 0 && check_height > 0 && g.small_radius > 0 && g.large_radius > 0 &&
         g.flat_angle > 0;
}

SheetPlan plan_sheet(const PatternGeometry& g, double sheet_width, double sheet_height,
                     double layout_width, double check_height, TCadCalc& calc) {
  SheetPlan plan;
  if (!layout_defined(g, layout_width, check_height)) return plan;
  plan.defined = true;
  const double R = g.large_radius, t = g.flat_angle;

  const Corners c = nesting_corners(g);
  plan.lowest_y = t <= 180 ? c.inner.y : c.outer.y;
  TDPoint p;
  if (t <= kStackInnerLimit)
    p = c.inner;
  else if (t < kStackOuterLimit)
    p = TCadCalc::MidPoint2Points(c.inner, c.outer);
  else
    p = c.outer;
  plan.stacking_point_pitch = get_stack_y(calc, R + g.y_clearance, p) - p.y;
  const double scanned = least_row_pitch(g);
  const double margin = kSamePitch * std::max(1.0, R + std::fabs(g.y_clearance));
  plan.row_pitch =
      scanned > plan.stacking_point_pitch + margin ? scanned : plan.stacking_point_pitch;

  plan.full_width = (g.edge_offset != 0 && t < 180) ? 2 * g.outer_overlap_point.x : layout_width;
  plan.column_pitch = plan.full_width + g.x_clearance;
  plan.columns = plan.column_pitch > 0 ? trunc_count(sheet_width / plan.column_pitch) : 0;

  const double step = plan.row_pitch;
  if (step > 0 && std::isfinite(step)) {
    // The largest n up to trunc(H / step) whose top pattern still ends within the sheet, the
    // first row standing y_clearance above the bottom edge; the fit test grows with n, so
    // a bisection finds it without a long loop.
    auto fits = [&](int64_t n) {
      return g.y_clearance + static_cast<double>(n - 1) * step + g.pattern_height <= sheet_height;
    };
    int64_t hi = trunc_count(sheet_height / step), lo = 0;
    if (hi >= 1 && !fits(hi)) {
      // fits(lo) holds or lo == 0; !fits(hi) holds.
      while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (mid >= 1 && fits(mid))
          lo = mid;
        else
          hi = mid;
      }
      hi = lo;
    }
    plan.rows = hi;
  }
  return plan;
}
