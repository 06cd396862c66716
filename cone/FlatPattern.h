// Sizes of the flat pattern as the result labels show them and the nesting uses them.
#pragma once

#include "cone/CalculationState.h"

// The outer and inner right-hand corners used for the dimensions: the sector's corners,
// or the overlap points when there is an overlap.
struct PatternCorners {
  double x1, y1;  // outer
  double x2, y2;  // inner
};
PatternCorners dimension_corners(const CalculationState& st);

// Fills shown_width, overlap_width, overlap_height and pattern_height from the solved
// pattern, as the result drawing measures them.
void compute_pattern_sizes(CalculationState& st);
