// Sheet nesting arithmetic: how many flat patterns fit on a sheet and where each one goes.
#pragma once

#include <cstdint>

#include "cone/CalculationState.h"
#include "geom/CadDrawTypes.h"

class TCadCalc;

// The pattern and clearances the nesting works with.
struct PatternGeometry {
  double small_radius = 0, large_radius = 0;
  double flat_angle = 0;  // degrees
  double width_x = 0, pattern_height = 0;
  double x_clearance = 0, y_clearance = 0;
  // How far each straight edge lies outside the seam line (an overlap's strip, or less than
  // 0 for a weld gap), and the right-hand corners on that edge when it is not 0.
  double edge_offset = 0;
  TDPoint outer_overlap_point, inner_overlap_point;
};

// The pattern and clearances of a solved cone.
PatternGeometry pattern_geometry(const CalculationState& state);

// Width of the layout: the chord below a half circle, the full diameter from there on.
double nesting_layout_width(const PatternGeometry& g);
// Height that must be positive for a layout to go ahead.
double nesting_check_height(const PatternGeometry& g);

// The height at which the vertical through `old_point` meets the circle of radius
// `big_rad` about the origin, taken through the calculator.
double get_stack_y(TCadCalc& calc, double big_rad, const TDPoint& old_point);

// One layout: a grid of `columns` x `rows` patterns whose first column stands
// x_clearance left of the sheet's right edge.
struct SheetPlan {
  bool defined = false;  // false: no pattern can be laid out ("No Cones Defined")
  int64_t columns = 0, rows = 0;
  double full_width = 0;    // wo: the pattern's width with overlap where it widens it
  double column_pitch = 0;  // wo + x_clearance
  double row_pitch = 0;     // vertical distance between the centres of stacked patterns
  double lowest_y = 0;      // f: lowest point of the pattern in its own frame
  // Row pitch from the single stacking point (inner corner, edge middle or outer
  // corner). row_pitch differs from it only where another point of the pattern
  // would dip into the pattern below.
  double stacking_point_pitch = 0;

  // columns * rows, saturated at INT64_MAX.
  int64_t count() const;
  // Centre of the pattern in column i and row j for a sheet whose right edge is at x0.
  TDPoint centre(int64_t i, int64_t j, double x0, const PatternGeometry& g) const;
};

// Whether patterns of layout_width (nesting_layout_width) and check_height
// (nesting_check_height) can be laid out at all (SheetPlan::defined), whatever the sheet.
bool layout_defined(const PatternGeometry& g, double layout_width, double check_height);

// A count from a non-negative real: truncated, 0 for anything not above 0, saturated at
// INT64_MAX.
int64_t trunc_count(double q);

// Lays out patterns of layout_width (nesting_layout_width) and check_height
// (nesting_check_height) on a sheet. Counts are computed, never enumerated, so any sheet
// size finishes at once.
SheetPlan plan_sheet(const PatternGeometry& g, double sheet_width, double sheet_height,
                     double layout_width, double check_height, TCadCalc& calc);

// The least vertical shift of a pattern above another so that no point of its lower
// boundary lies inside the circle of radius R + y_clearance about the lower one's centre.
double least_row_pitch(const PatternGeometry& g);
