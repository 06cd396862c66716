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

  dia_a = field_value(DiameterA);
  dia_b = field_value(DiameterB);
  cone_height = field_value(HeightF);
  cone_angle = field_value(Angle);
  side_length = field_value(SideLength);
  x_clearance = field_value(XClearenceEdit);
  y_clearance = field_value(YClearenceEdit);
  overlap = field_value(Overlap);

  std::string message;
  if (!solve_cone(*this, HalfCone->isChecked(), CadCalc1, message)) {
    show_message(QString::fromStdString(message));
    return false;
  }
  set_calculated_edit_color(used_dia_a, DiameterA);
  set_calculated_edit_color(used_dia_b, DiameterB);
  set_calculated_edit_color(used_height, HeightF);
  set_calculated_edit_color(used_angle, Angle);
  set_calculated_edit_color(used_length, SideLength);
  return true;
}

void TMainForm::MenuCalculateClick() {
  clear_everything();
  if (!calculate_items()) return;
  CadDraw1->CadSettings().current_linetype = 21;
  if (screen2()) do_result();
  const struct {
    bool used;
    double value;
    QLineEdit* field;
  } back[] = {{used_dia_a, dia_a, DiameterA},
              {used_dia_b, dia_b, DiameterB},
              {used_height, cone_height, HeightF},
              {used_angle, cone_angle, Angle},
              {used_length, side_length, SideLength}};
  for (const auto& b : back)
    if (!b.used) b.field->setText(format_number(b.value));

  // Sheet sizes are plain numbers in the user's locale, not expressions.
  bool ok = false;
  sheet_width_value = locale().toDouble(SheetWidth->text().trimmed(), &ok);
  if (!ok || !std::isfinite(sheet_width_value)) sheet_width_value = 0;
  sheet_height_value = locale().toDouble(SheetHeight->text().trimmed(), &ok);
  if (!ok || !std::isfinite(sheet_height_value)) sheet_height_value = 0;
  do_sheet(sheet_height_value, sheet_width_value, small_radius, large_radius, flat_angle, width_x);
  Label17->setText(sheet_count_text());
  zoom_all(1);
  zoom_all(2);
  if (TabControl1->currentIndex() == 0) TabControl1->setCurrentIndex(1);
}
