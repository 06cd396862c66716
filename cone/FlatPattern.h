// Sizes of the flat pattern as the result labels show them and the nesting uses them.
#pragma once

#include "cone/CalculationState.h"

// The outer and inner right-hand corners used for the dimensions: the sector's corners,
// or the corners on the offset edges when there is an overlap or a weld gap.
struct PatternCorners {
  double x1, y1;  // outer
  double x2, y2;  // inner
};
PatternCorners dimension_corners(const CalculationState& st);

// Fills shown_width, overlap_width, overlap_height and pattern_height from the solved
// pattern, as the result drawing measures them. overlap_width and overlap_height are the
// piece's size between its offset edges (an overlap's strips or a weld gap's edges).
void compute_pattern_sizes(CalculationState& st);

// The width X and height Y the Result tab shows: with an overlap or a weld gap, the sizes
// between the offset edges.
double shown_pattern_width(const CalculationState& state);
double shown_pattern_height(const CalculationState& state);
