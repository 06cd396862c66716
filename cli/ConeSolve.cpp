// Solving a cone from its texts.
#include "cli/ConeSolve.h"

#include <QLocale>

#include "calc/CadCalc.h"
#include "cone/ConeSolver.h"
#include "cone/Drawings.h"
#include "cone/FitPieces.h"
#include "cone/SaveDrawing.h"
#include "parser/mcparser.h"

namespace {

// The texts that are expressions, in the order the window reads its fields.
struct ExpressionText {
  QString ConeData::*text;
  double CalculationState::*value;
};
constexpr ExpressionText kExpressions[] = {{&ConeData::dia_a, &CalculationState::dia_a},
                                           {&ConeData::dia_b, &CalculationState::dia_b},
                                           {&ConeData::height, &CalculationState::cone_height},
                                           {&ConeData::angle, &CalculationState::cone_angle},
                                           {&ConeData::length, &CalculationState::side_length},
                                           {&ConeData::x_clearance, &CalculationState::x_clearance},
                                           {&ConeData::y_clearance, &CalculationState::y_clearance},
                                           {&ConeData::overlap, &CalculationState::overlap}};

void fit(HeadlessCanvas& canvas) {
  canvas.SetExtents();
  canvas.ZoomAll();
}

}  // namespace

bool solve_cone_texts(const ConeData& texts, const TextOrigin& origin, SolvedCone& cone,
                      QString& message, const LayoutSettings& settings) {
  cone.texts = texts;
  cone.settings = settings;
  cone.notes.clear();
  CalculationState& st = cone.state;
  st = CalculationState{};
  for (const ExpressionText& e : kExpressions) {
    uint16_t kind = 0;
    st.*e.value = ParseExpression((texts.*e.text).toStdU16String(), kind);
    // The window reads such a text as 0 after saying so; with nobody to see it here, the
    // cone is refused rather than solved from a number that was not meant.
    if (kind == kParseSyntaxError) {
      message = QStringLiteral("Bad number in ") + origin(e.text);
      return false;
    }
  }
  for (QString ConeData::*t : {&ConeData::x_clearance, &ConeData::y_clearance}) {
    if ((t == &ConeData::x_clearance ? st.x_clearance : st.y_clearance) < 0) {
      message = QStringLiteral("Negative clearance in ") + origin(t);
      return false;
    }
  }
  // The plate: the two expressions as the window reads its fields, the rest as Open does.
  st.plate = plate_settings(texts, settings.density);
  for (const auto& [text, value] : {std::pair{&ConeData::thickness, &st.plate.thickness},
                                    std::pair{&ConeData::weld_gap, &st.plate.weld_gap}}) {
    uint16_t kind = 0;
    *value = ParseExpression((texts.*text).toStdU16String(), kind);
    if (kind == kParseSyntaxError) {
      message = QStringLiteral("Bad number in ") + origin(text);
      return false;
    }
    if (*value < 0) {
      message = QStringLiteral("Negative number in ") + origin(text);
      return false;
    }
  }
  st.sheet_width = sheet_size_value(texts.sheet_width, QLocale());
  st.sheet_height = sheet_size_value(texts.sheet_height, QLocale());

  TCadCalc calc;
  std::string why;
  if (!solve_cone_pieces(st, texts.half_cone, calc, why)) {
    message = QString::fromStdString(why);
    return false;
  }
  for (HeadlessCanvas* c : {&cone.result, &cone.sheet}) {
    c->Elements().Clear();
    c->SetBackgroundColor(kDrawingBackground);
    // The files say their unit, as the window's do.
    declare_units(*c, settings.metric_units);
  }
  if (!build_result_drawing(cone.result, st, kDrawingColors, why)) {
    message = QString::fromStdString(why);
    return false;
  }
  if (best_nesting_value(texts.nesting) && st.sheet_width > 0 && st.sheet_height > 0) {
    cone.best = nesting::best_layouts(st, calc);
    build_best_sheet_drawing(cone.sheet, st, kDrawingColors, *cone.best, cone.notes);
  } else {
    cone.best.reset();
    build_sheet_drawing(cone.sheet, st, kDrawingColors, calc, cone.notes);
  }
  fit(cone.result);
  fit(cone.sheet);
  return true;
}
