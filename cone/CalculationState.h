// The calculation state that the solver writes and the drawings, report and data file read.
#pragma once

#include <cstdint>

#include "geom/CadDrawTypes.h"

// A value type of the cone core (the window holds one).
struct CalculationState {
  double dia_a = 0, dia_b = 0, cone_height = 0, cone_angle = 0, side_length = 0;
  double x_clearance = 0, y_clearance = 0, overlap = 0;
  bool used_dia_a = false, used_dia_b = false, used_height = false, used_angle = false,
       used_length = false;
  double half_apex = 0;  // radians
  double large_radius = 0, small_radius = 0;
  double flat_angle = 0;  // degrees
  double width_x = 0, inner_chord = 0;
  TDPoint outer_overlap_point, inner_overlap_point;
  double pattern_height = 0;
  double shown_width = 0, overlap_width = 0, overlap_height = 0;
  double sheet_width = 0, sheet_height = 0;
  // Exact counts; wider than 32 bits so that huge sheets are counted, not wrapped.
  int64_t count_upright = 0, count_turned = 0;
};
