// A canvas model without a window, and a solved cone, for the drawing tests of the cone core.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cad/model/HeadlessCanvas.h"
#include "calc/CadCalc.h"
#include "cone/CalculationState.h"
#include "cone/ConeSolver.h"
#include "cone/Drawings.h"

namespace cone_test {

using ModelCanvas = HeadlessCanvas;

// The window's drawing colours.
inline DrawingColors window_colors() {
  return DrawingColors{0xFFFFFFFF, 0xFF000000, 0xFF77FFED, 0xFFB1FFB2, 0xFFFF0000};
}

struct ConeInput {
  double a = 0, b = 0, height = 0, angle = 0, length = 0, overlap = 0;
  bool half = false;
  double x_clearance = 0, y_clearance = 0;
  double sheet_width = 0, sheet_height = 0;
  double weld_gap = 0;
  int pieces = 1;
};

// Solves the cone as Calculate does; a refusal fails the test.
inline CalculationState solved(const ConeInput& in) {
  CalculationState st;
  st.dia_a = in.a;
  st.dia_b = in.b;
  st.cone_height = in.height;
  st.cone_angle = in.angle;
  st.side_length = in.length;
  st.overlap = in.overlap;
  st.x_clearance = in.x_clearance;
  st.y_clearance = in.y_clearance;
  st.sheet_width = in.sheet_width;
  st.sheet_height = in.sheet_height;
  st.plate.weld_gap = in.weld_gap;
  st.plate.pieces = in.pieces;
  TCadCalc calc;
  std::string message;
  EXPECT_TRUE(solve_cone(st, in.half, calc, message)) << message;
  return st;
}

}  // namespace cone_test
