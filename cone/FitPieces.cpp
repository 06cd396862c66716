// Fit to sheet: the fewest pieces of which one fits.
#include "cone/FitPieces.h"

#include "cone/ConeSolver.h"
#include "cone/FlatPattern.h"
#include "cone/Nesting.h"

bool solve_fitting_pieces(CalculationState& st, TCadCalc& calc, std::string& message) {
  // Each try starts again from the values as entered, because solve_cone overwrites the dimensions
  // it derives along with the previous try's results.
  const CalculationState entered = st;
  for (int pieces = 1; pieces <= kMaxPieces; ++pieces) {
    st = entered;
    st.plate.pieces = pieces;
    // A refusal ends the search at once: more pieces are not tried, and st keeps that refused
    // solve.
    if (!solve_cone(st, false, calc, message)) return false;
    compute_pattern_sizes(st);
    const PatternGeometry g = pattern_geometry(st);
    const double width = nesting_layout_width(g), height = nesting_check_height(g);
    // The piece fits when the planned grid holds at least one pattern on the sheet as entered or
    // with its sizes swapped, so a 3000 x 1500 sheet is also tried as 1500 x 3000.
    if (plan_sheet(g, st.sheet_width, st.sheet_height, width, height, calc).count() > 0 ||
        plan_sheet(g, st.sheet_height, st.sheet_width, width, height, calc).count() > 0)
      return true;
  }
  message = cone_messages::kNoPiecesFit;
  return false;
}

bool solve_cone_pieces(CalculationState& st, bool half_cone, TCadCalc& calc, std::string& message) {
  if (st.plate.fit_pieces && !half_cone && st.sheet_width > 0 && st.sheet_height > 0)
    return solve_fitting_pieces(st, calc, message);
  return solve_cone(st, half_cone, calc, message);
}
