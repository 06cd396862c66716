// Choosing how many pieces a cone is cut in so that one piece fits the sheet.
#pragma once

#include <string>

#include "cone/CalculationState.h"

class TCadCalc;

namespace cone_messages {
inline constexpr const char* kNoPiecesFit =
    "No piece fits the sheet: the cone must first be split by height";
}

// Solves the cone with 1, 2, ... kMaxPieces pieces and keeps the first whose piece fits the
// sheet (st.sheet_width x st.sheet_height) with the clearances, as entered or turned, counted
// as the sheet layout counts them. Returns false with the refusal, or kNoPiecesFit when no
// number of pieces fits; st then holds the last solve.
bool solve_fitting_pieces(CalculationState& st, TCadCalc& calc, std::string& message);

// Solves the cone as Calculate does: in the fewest pieces that fit the sheet when
// st.plate.fit_pieces asks for it and there is a sheet size (never for a half cone), otherwise
// in st.plate.pieces (2 for a half cone).
bool solve_cone_pieces(CalculationState& st, bool half_cone, TCadCalc& calc, std::string& message);
