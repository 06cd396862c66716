// TMainForm: the Calculate command and the reading of the dimension fields.
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTabWidget>
#include <cmath>

#include "app/MainForm.h"
#include "cad/widget/TCadDraw.h"
#include "cone/ConeSolver.h"
#include "cone/Drawings.h"
#include "parser/mcparser.h"

double TMainForm::field_value(QLineEdit* t) {
  uint16_t kind = 0;
  const double v = ParseExpression(t->text().toStdU16String(), kind);
  if (kind == kParseSyntaxError) show_message(QStringLiteral("Bad number in ") + t->objectName());
  return v;
}

bool TMainForm::calculate_items() {
  for (QLineEdit* e : {DiameterA, DiameterB, HeightF, Angle, SideLength})
    if (edit_text_color(e) == kCalculatedColor) e->clear();
  set_default_edit_colors();

  state.dia_a = field_value(DiameterA);
  state.dia_b = field_value(DiameterB);
  state.cone_height = field_value(HeightF);
  state.cone_angle = field_value(Angle);
  state.side_length = field_value(SideLength);
  state.x_clearance = field_value(XClearenceEdit);
  state.y_clearance = field_value(YClearenceEdit);
  state.overlap = field_value(Overlap);

  std::string message;
  if (!solve_cone(state, HalfCone->isChecked(), CadCalc1, message)) {
    show_message(QString::fromStdString(message));
    return false;
  }
  set_calculated_edit_color(state.used_dia_a, DiameterA);
  set_calculated_edit_color(state.used_dia_b, DiameterB);
  set_calculated_edit_color(state.used_height, HeightF);
  set_calculated_edit_color(state.used_angle, Angle);
  set_calculated_edit_color(state.used_length, SideLength);
  return true;
}

void TMainForm::MenuCalculateClick() {
  clear_everything();
  if (!calculate_items()) return;
  std::string message;
  if (build_result_drawing(*CadDraw1, state, drawing_colors(), message))
    do_result();
  else
    show_message(QString::fromStdString(message));
  const struct {
    bool used;
    double value;
    QLineEdit* field;
  } back[] = {{state.used_dia_a, state.dia_a, DiameterA},
              {state.used_dia_b, state.dia_b, DiameterB},
              {state.used_height, state.cone_height, HeightF},
              {state.used_angle, state.cone_angle, Angle},
              {state.used_length, state.side_length, SideLength}};
  for (const auto& b : back)
    if (!b.used) b.field->setText(format_number(b.value));

  // Sheet sizes are plain numbers in the user's locale, not expressions.
  bool ok = false;
  state.sheet_width = locale().toDouble(SheetWidth->text().trimmed(), &ok);
  if (!ok || !std::isfinite(state.sheet_width)) state.sheet_width = 0;
  state.sheet_height = locale().toDouble(SheetHeight->text().trimmed(), &ok);
  if (!ok || !std::isfinite(state.sheet_height)) state.sheet_height = 0;
  lay_out_sheets();
  zoom_all(DrawingCanvas::Result);
  if (TabControl1->currentIndex() == 0) TabControl1->setCurrentIndex(1);
}
