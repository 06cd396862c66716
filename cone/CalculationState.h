// The calculation state that the solver writes and the drawings, report and data file read.
#pragma once

#include <cstdint>

#include "geom/CadDrawTypes.h"

// Which surface of the plate the dimensions were measured at.
enum class MeasuredAt { Outside, Mean, Inside };

inline constexpr double kSteelDensity = 7.85;  // kg/dm³

// The plate the cone is rolled from, and how it is cut. A thickness of 0 is a thin sheet:
// the pattern is laid out on the dimensions as measured.
struct PlateInput {
  double thickness = 0;
  MeasuredAt measured_at = MeasuredAt::Mean;
  double neutral_factor = 0.5;  // K: the neutral surface's place, from the inside face
  double weld_gap = 0;
  int pieces = 1;                  // equal pieces round the cone, 1 to kMaxPieces
  bool fit_pieces = false;         // choose the fewest pieces that fit the sheet
  double density = kSteelDensity;  // kg/dm³
};

inline constexpr int kMaxPieces = 36;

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
  TDPoint outer_overlap_point, inner_overlap_point;  // right-hand corners on the offset edge
  double pattern_height = 0;
  double shown_width = 0, overlap_width = 0, overlap_height = 0;
  double sheet_width = 0, sheet_height = 0;
  // Exact counts; wider than 32 bits so that huge sheets are counted, not wrapped.
  int64_t count_upright = 0, count_turned = 0;

  PlateInput plate;
  // The diameters of the neutral surface, on which the pattern is laid out (the measured
  // ones for a thin sheet), and the weight of one whole cone in kg (0 without a thickness).
  double neutral_a = 0, neutral_b = 0;
  double weight_kg = 0;
  int pieces = 1;  // the pieces the pattern is one of (2 for a half cone)

  // How far each straight edge of a piece lies outside its seam line, parallel to it: half
  // the overlap (a strip added) less half the weld gap (the edge moved in). With a non-zero
  // offset the corners as cut are outer_overlap_point and inner_overlap_point.
  double edge_offset() const {
    return ((overlap > 0 ? overlap : 0) - (plate.weld_gap > 0 ? plate.weld_gap : 0)) / 2;
  }
};
