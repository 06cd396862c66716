// The sheet drawing: the sheet as entered (left of the origin) and turned (right of it),
// each filled with the grid of patterns that the nesting arithmetic lays out. The sheet
// outlines stand on their own layer, the patterns' outlines on the cut layer.
#include <algorithm>
#include <cmath>

#include "calc/CadCalc.h"
#include "cone/BestNesting.h"
#include "cone/ConeSolver.h"
#include "cone/Drawings.h"
#include "cone/Nesting.h"
#include "cone/NumberFormat.h"
#include "geom/CadCodes.h"

namespace {

constexpr TAlphaColor kSheetFill = 0xFFF0F0F0;
constexpr TAlphaColor kSheetLine = 0xFF0000FF;

class SheetPen {
 public:
  SheetPen(TCadDrawModel& canvas, const CalculationState& state, const DrawingColors& colors)
      : canvas_(canvas), state_(state), colors_(colors) {}

  // The filled sheet and its four edges on the sheet layer; the sheet's right edge stands
  // at `right_edge`.
  void sheet(double sheet_width, double sheet_height, double right_edge) {
    const double centre_x = right_edge <= 0 ? -sheet_width / 2 : sheet_width / 2;
    const double centre_y = sheet_height / 2;
    canvas_.CadSettings().current_layer = kSheetLayer;
    canvas_.MakeRectangle(centre_x, centre_y, sheet_width, sheet_height, kSheetFill, kSheetLine);
    const double left = centre_x - sheet_width / 2, right = centre_x + sheet_width / 2;
    const double bottom = 0, top = sheet_height;
    line(kSheetLine, left, bottom, right, bottom);
    line(kSheetLine, left, bottom, left, top);
    line(kSheetLine, right, top, right, bottom);
    line(kSheetLine, right, top, left, top);
  }

  // One pattern with its arcs' centre at (centre_x, centre_y), turned by `turn` degrees
  // about it.
  void pattern(double centre_x, double centre_y, double turn = 0) {
    if (state_.flat_angle < 1) return;
    draw_pattern_outline(canvas_, state_, centre_x, centre_y, colors_.sheet_pattern,
                         colors_.overlap, turn);
  }

  // A note on the drawing (not part of what is cut).
  void text(double x, double y, const std::string& s) {
    canvas_.CadSettings().current_layer = kDimensionLayer;
    canvas_.MakeText(x, y, s);
  }

 private:
  void line(TAlphaColor color, double x1, double y1, double x2, double y2) {
    canvas_.CadSettings().CurrentColor = color;
    canvas_.MakeLine(x1, y1, 0, x2, y2, 0);
  }

  TCadDrawModel& canvas_;
  const CalculationState& state_;
  const DrawingColors& colors_;
};

struct LayoutCount {
  int64_t count = 0, drawn = 0;
};

// Said on the drawing itself, above the left corner of the sheet as entered (the left edge
// of the whole drawing, so the text runs into the picture, not off it), when fewer patterns
// are drawn than counted, so a partial drawing is never mistaken for the whole layout.
void note_partial(SheetPen& pen, const LayoutCount& upright, const LayoutCount& turned,
                  double width, double height) {
  std::string note;
  if (upright.count > upright.drawn)
    note = "Drawing shows " + std::to_string(upright.drawn) + " of " + count_text(upright.count) +
           " patterns";
  if (turned.count > turned.drawn)
    note += (note.empty() ? "Drawing shows " : ", turned ") + std::to_string(turned.drawn) +
            " of " + count_text(turned.count) + (note.empty() ? " patterns turned" : "");
  if (note.empty()) return;
  const double top = std::max(width, height);
  pen.text(-width, top + top / 20, note);
}

// One layout on a sheet of sheet_width x sheet_height whose right edge stands at
// `right_edge`; returns the exact count and how many are drawn.
LayoutCount lay_out_sheet(SheetPen& pen, const CalculationState& state, TCadCalc& calc,
                          double sheet_width, double sheet_height, double layout_width,
                          double check_height, double right_edge,
                          std::vector<std::string>& messages) {
  const PatternGeometry g = pattern_geometry(state);
  const SheetPlan plan = plan_sheet(g, sheet_width, sheet_height, layout_width, check_height, calc);
  if (!plan.defined) {
    pen.text(sheet_width / 2, sheet_height / 2, cone_messages::kNoCones);
    messages.emplace_back(cone_messages::kNoCones);
    return {};
  }
  pen.sheet(sheet_width, sheet_height, right_edge);
  // Columns right to left, rows bottom to top, as many as the drawing limit allows.
  int64_t drawn = 0;
  for (int64_t i = 0; i < plan.columns && drawn < kMaxPatternsDrawn; ++i)
    for (int64_t j = 0; j < plan.rows && drawn < kMaxPatternsDrawn; ++j, ++drawn) {
      const TDPoint c = plan.centre(i, j, right_edge, g);
      pen.pattern(c.x, c.y);
    }
  return {plan.count(), drawn};
}

// The best layout of one sheet, drawn as the grid is: the sheet, then its patterns.
LayoutCount lay_out_best_sheet(SheetPen& pen, const CalculationState& state,
                               const nesting::SheetLayout& layout, double sheet_width,
                               double sheet_height, double right_edge,
                               std::vector<std::string>& messages) {
  const PatternGeometry g = pattern_geometry(state);
  if (!layout_defined(g, nesting_layout_width(g), nesting_check_height(g))) {
    pen.text(sheet_width / 2, sheet_height / 2, cone_messages::kNoCones);
    messages.emplace_back(cone_messages::kNoCones);
    return {};
  }
  pen.sheet(sheet_width, sheet_height, right_edge);
  const double left = right_edge - sheet_width;
  int64_t drawn = 0;
  for (const nesting::Placement& p : layout.placements) {
    if (drawn >= kMaxPatternsDrawn) break;
    pen.pattern(left + p.x, p.y, p.turn);
    ++drawn;
  }
  return {layout.count, drawn};
}

}  // namespace

void build_sheet_drawing(TCadDrawModel& canvas, CalculationState& state,
                         const DrawingColors& colors, TCadCalc& calc,
                         std::vector<std::string>& messages) {
  state.count_upright = state.count_turned = 0;
  const double width = state.sheet_width, height = state.sheet_height;
  if (width <= 0 || height <= 0) return;
  SheetPen pen(canvas, state, colors);
  const PatternGeometry g = pattern_geometry(state);
  const double layout_width = nesting_layout_width(g);
  const double check_height = nesting_check_height(g);
  const LayoutCount upright =
      lay_out_sheet(pen, state, calc, width, height, layout_width, check_height, 0, messages);
  LayoutCount turned;
  if (width != height)
    turned = lay_out_sheet(pen, state, calc, height, width, layout_width, check_height, height,
                           messages);
  state.count_upright = upright.count;
  state.count_turned = turned.count;
  note_partial(pen, upright, turned, width, height);
}

void build_best_sheet_drawing(TCadDrawModel& canvas, CalculationState& state,
                              const DrawingColors& colors, const nesting::BestLayouts& best,
                              std::vector<std::string>& messages) {
  state.count_upright = state.count_turned = 0;
  const double width = state.sheet_width, height = state.sheet_height;
  if (width <= 0 || height <= 0) return;
  SheetPen pen(canvas, state, colors);
  const LayoutCount upright =
      lay_out_best_sheet(pen, state, best.upright, width, height, 0, messages);
  LayoutCount turned;
  if (width != height)
    turned = lay_out_best_sheet(pen, state, best.turned, height, width, height, messages);
  state.count_upright = upright.count;
  state.count_turned = turned.count;
  note_partial(pen, upright, turned, width, height);
}
