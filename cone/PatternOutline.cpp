// The cut outline of one flat pattern and its seam marks, shared by the result and sheet drawings.
#include <algorithm>
#include <cmath>
#include <utility>

#include "cone/ConeSolver.h"
#include "cone/Drawings.h"
#include "cone/Marking.h"
#include "geom/CadCodes.h"

namespace {

// A start angle kept to the ten-thousandth of a degree that the CAD files carry, rounded
// into the pattern (so it never grows into its neighbour on the sheet). The straight edges
// end where the arcs so written end: the outline is closed in the file as on the screen,
// where rounding the angle alone would open a gap of up to R * 1E-6 at each corner.
double file_start_angle(double degrees) { return std::ceil(degrees * 1E4 - 1E-6) / 1E4; }

TDPoint on_circle(double cx, double cy, double radius, double degrees) {
  return TDPoint{cx + radius * std::cos(degrees / kAppDegrees),
                 cy + radius * std::sin(degrees / kAppDegrees), 0};
}

}  // namespace

void draw_pattern_outline(TCadDrawModel& canvas, const CalculationState& state, double cx,
                          double cy, TAlphaColor outline, TAlphaColor seam, double turn) {
  const PieceOutline piece = piece_outline(state);
  const double R = piece.outer_radius, r = piece.inner_radius;
  if (!(r < R) || !(piece.sector > 0)) return;
  // Symmetric about the vertical through the centre; with an overlap the arcs run on to
  // the strips' edges, with a weld gap they stop short at the edges moved in.
  // Turned by whole degrees' worth of the files' decimals, the rounding stays put.
  double outer_start = file_start_angle(90 - piece.outer_half_span());
  double inner_start = file_start_angle(90 - piece.inner_half_span());
  double outer_end = 180 - outer_start, inner_end = 180 - inner_start;
  if (turn != 0) {
    // Start angles from 0 to under 360, as the arcs of an upright pattern have them.
    const double whole = std::floor((std::min(outer_start, inner_start) + turn) / 360) * 360;
    for (double* a : {&outer_start, &inner_start, &outer_end, &inner_end}) *a += turn - whole;
  }
  TSettings& s = canvas.CadSettings();
  s.current_layer = kPatternLayer;
  s.CurrentColor = outline;
  canvas.MakeArc(code(ElementView::Top), cx, cy, 0, R, outer_start, outer_end);
  canvas.MakeArc(code(ElementView::Top), cx, cy, 0, r, inner_start, inner_end);
  for (const auto& [outer, inner] : {std::pair{outer_start, inner_start}, {outer_end, inner_end}}) {
    const TDPoint a = on_circle(cx, cy, R, outer), b = on_circle(cx, cy, r, inner);
    canvas.MakeLine(a.x, a.y, 0, b.x, b.y, 0);
  }
  if (!(piece.edge_offset > 0)) return;
  // The seam lines, where the plate meets itself when rolled: marks inside the strips (a weld
  // gap's piece ends short of them).
  s.current_layer = kOverlapLayer;
  s.CurrentColor = seam;
  for (const double at : {90 - piece.sector / 2 + turn, 90 + piece.sector / 2 + turn}) {
    const TDPoint a = on_circle(cx, cy, R, at), b = on_circle(cx, cy, r, at);
    canvas.MakeLine(a.x, a.y, 0, b.x, b.y, 0);
  }
}
