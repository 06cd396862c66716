// Flat pattern sizes.
#include "cone/FlatPattern.h"

#include <cmath>

#include "cone/ConeSolver.h"

PatternCorners dimension_corners(const CalculationState& st) {
  if (st.edge_offset() != 0)
    return {st.outer_overlap_point.x, st.outer_overlap_point.y, st.inner_overlap_point.x,
            st.inner_overlap_point.y};
  // The sector is symmetric about the y axis, so its right-hand edge lies at 90 - flat_angle/2
  // degrees, e.g. 60 degrees for a 60-degree pattern.
  const double s = (90 - st.flat_angle / 2) / kAppDegrees;
  return {st.large_radius * std::cos(s), st.large_radius * std::sin(s),
          st.small_radius * std::cos(s), st.small_radius * std::sin(s)};
}

void compute_pattern_sizes(CalculationState& st) {
  const double R = st.large_radius;
  // Below 180 degrees the outer corners are the widest points, so the chord width_x is the width.
  // From 180 degrees the outer arc passes both sides of its centre, so the width is the diameter
  // 2R.
  if (st.flat_angle < 180) {
    st.shown_width = st.width_x;
    if (st.edge_offset() != 0) {
      st.overlap_height = R - st.inner_overlap_point.y;
      st.overlap_width = 2 * st.outer_overlap_point.x;
    }
  } else {
    st.shown_width = 2 * R;
    if (st.edge_offset() != 0) {
      st.overlap_width = 2 * R;
      st.overlap_height = R - st.outer_overlap_point.y;
    }
  }
  const PatternCorners c = dimension_corners(st);
  // Over 180 degrees the outer corner lies below the centre, so the height runs from its depth up
  // to the arc's top at R. Otherwise it runs from the inner corner up to R; at exactly 180, y2 is
  // 0 and the height is R.
  st.pattern_height = st.flat_angle > 180 ? std::fabs(c.y1) + R : R - c.y2;
}

double shown_pattern_width(const CalculationState& state) {
  return state.edge_offset() != 0 ? state.overlap_width : state.shown_width;
}

double shown_pattern_height(const CalculationState& state) {
  return state.edge_offset() != 0 ? state.overlap_height : state.pattern_height;
}
