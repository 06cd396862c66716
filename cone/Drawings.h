// The two drawings of the program, built on the canvas model so that they run, and are
// tested, without a window: the dimensioned flat pattern (the result canvas) and the
// nested patterns on the sheet (the sheet canvas).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cad/model/CadDrawModel.h"
#include "cone/CalculationState.h"
#include "geom/CadDrawTypes.h"

class TCadCalc;
namespace nesting {
struct BestLayouts;
}

// The program's two canvases, by the numbers the window and its commands use.
enum class DrawingCanvas : int { Result = 1, Sheet = 2 };

// Layers of the drawings, as the CAD files carry them (a CAM program selects by layer).
inline constexpr int32_t kPatternLayer = 1;    // what is cut: each pattern's closed outline
inline constexpr int32_t kDimensionLayer = 2;  // dimensions and notes, never cut
inline constexpr int32_t kOverlapLayer = 3;    // seam lines inside the overlap strips: marks
inline constexpr int32_t kSheetLayer = 4;      // the sheet outlines
inline constexpr int32_t kMarkLayer = 5;       // marks a cutting table can scribe: the roll lines

struct DrawingColors {
  TAlphaColor pattern = 0, sheet_pattern = 0, dimension = 0, angle = 0, overlap = 0, marks = 0;
};

// Patterns drawn per sheet layout at most; the counts are exact beyond it.
inline constexpr int64_t kMaxPatternsDrawn = 5000;

// Adds one pattern about its arcs' centre (cx, cy): the outline that is cut as one closed
// chain on kPatternLayer (outer arc, straight edge, inner arc, straight edge; with an
// overlap the arcs run on to the strips' edges, which close it) in `outline`, and with an
// overlap the two seam lines on kOverlapLayer in `seam`. Nothing for a pattern without width.
// `turn` turns the whole outline about (cx, cy) by that many degrees, counter-clockwise.
void draw_pattern_outline(TCadDrawModel& canvas, const CalculationState& state, double cx,
                          double cy, TAlphaColor outline, TAlphaColor seam, double turn = 0);

// Replaces the canvas's elements with the dimensioned flat pattern of the solved `state`
// and fills the state's pattern sizes. Returns false, with the reason in `message`, when
// the pattern cannot be drawn (nothing is then drawn).
bool build_result_drawing(TCadDrawModel& canvas, CalculationState& state,
                          const DrawingColors& colors, std::string& message);

// Adds both sheet layouts to the canvas (as entered left of the origin, turned right of it)
// and sets the state's counts; a sheet without a size counts 0 and draws nothing. Each
// message the window must show is appended to `messages`, in order.
void build_sheet_drawing(TCadDrawModel& canvas, CalculationState& state,
                         const DrawingColors& colors, TCadCalc& calc,
                         std::vector<std::string>& messages);

// Replaces the roll lines of the result drawing with those of the stations every `step`
// degrees around the cone: dotted lines on kMarkLayer from the inner to the outer arc. A
// step that is not positive only removes them.
void draw_roll_lines(TCadDrawModel& canvas, const CalculationState& state, double step,
                     const DrawingColors& colors);

// As build_sheet_drawing, with the best layouts (cone/BestNesting.h) of the state's sheet in
// place of the grids: both sheets, the patterns turned as placed, at most kMaxPatternsDrawn
// of each drawn (the note above the sheet as with the grid); the state's counts are the best
// counts.
void build_best_sheet_drawing(TCadDrawModel& canvas, CalculationState& state,
                              const DrawingColors& colors, const nesting::BestLayouts& best,
                              std::vector<std::string>& messages);
