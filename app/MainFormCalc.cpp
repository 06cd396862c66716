// TMainForm: the Calculate command and the reading of the dimension fields.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "app/MainForm.h"
#include "cad/widget/TCadDraw.h"
#include "common/ConeData.h"
#include "cone/ConeSolver.h"
#include "cone/Drawings.h"
#include "cone/FitPieces.h"
#include "parser/mcparser.h"

// Parses the text as an expression rather than a plain number. On a syntax error it records the
// field and refuses, but it still returns the parsed value, so calculate_items goes on reading the
// remaining fields.
double TMainForm::field_value(QLineEdit* t) {
  uint16_t kind = 0;
  const double v = ParseExpression(t->text().toStdU16String(), kind);
  if (kind == kParseSyntaxError) {
    // Only the first bad field is kept, so a later bad field never takes over as the field a
    // solver refusal points at.
    if (!first_bad_field_) first_bad_field_ = t;
    refuse(QStringLiteral("Bad number in ") + t->objectName(), t);
  }
  return v;
}

namespace {

// The field a solver refusal is about.
const char* refused_field(const std::string& message) {
  using namespace cone_messages;
  // Maps each solver message to the object name of the line edit it concerns. Matching compares
  // the whole text exactly, and several messages lead to DiameterA.
  const struct {
    const char* message;
    const char* field;
  } fields[] = {
      {kDiaAOrder, "DiameterA"},     {kAngleTooBig, "Angle"},    {kNeedDims, "DiameterA"},
      {kLengthShort, "SideLength"},  {kDiaBLarger, "DiameterB"}, {kNotEnough, "DiameterA"},
      {kCalcDiaA, "DiameterA"},      {kCalcDiaB, "DiameterB"},   {kHeightNotLess, "HeightF"},
      {kOverlapTooLarge, "Overlap"}, {kOutOfRange, "DiameterA"}, {kFlatAngle, "Angle"},
      {kPlateTooThick, "Thickness"}, {kGapTooLarge, "WeldGap"}};
  for (const auto& f : fields)
    if (message == f.message) return f.field;
  // An unknown message has no field, and field_of_refusal then returns nullptr.
  return nullptr;
}

}  // namespace

QLineEdit* TMainForm::field_of_refusal(const std::string& message) const {
  const char* name = refused_field(message);
  // Looks the edit up by object name among the form's children, so a renamed widget also gives
  // nullptr.
  return name ? findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
}

double TMainForm::sheet_size(const QString& text) const {
  // Plain numbers, not expressions: in the user's locale, or with a point as the program
  // writes numbers everywhere else.
  return sheet_size_value(text, locale());
}

// Clears the dimensions that a previous run filled in, so only typed values reach the solver. It
// returns false after any refusal, and the caller then draws nothing.
bool TMainForm::calculate_items() {
  for (QLineEdit* e : {DiameterA, DiameterB, HeightF, Angle, SideLength})
    if (edit_text_color(e) == kCalculatedColor) e->clear();
  set_default_edit_colors();

  // Reset before reading so that a field from an earlier run cannot steer this run's refusal.
  first_bad_field_ = nullptr;
  state.dia_a = field_value(DiameterA);
  state.dia_b = field_value(DiameterB);
  state.cone_height = field_value(HeightF);
  state.cone_angle = field_value(Angle);
  state.side_length = field_value(SideLength);
  state.x_clearance = field_value(XClearenceEdit);
  state.y_clearance = field_value(YClearenceEdit);
  state.overlap = field_value(Overlap);
  // Checked before the plate and the solver, X first: when both clearances are negative, only X is
  // reported.
  for (QLineEdit* e : {XClearenceEdit, YClearenceEdit}) {
    if ((e == XClearenceEdit ? state.x_clearance : state.y_clearance) < 0) {
      refuse(QStringLiteral("Negative clearance in ") + e->objectName(), e);
      return false;
    }
  }

  if (!read_plate()) return false;
  state.sheet_width = sheet_size(SheetWidth->text());
  state.sheet_height = sheet_size(SheetHeight->text());

  std::string message;
  // The solver fills state, including the used_* flags and, when fit_pieces is set, the piece
  // count that goes back into the Pieces box.
  const bool solved = solve_cone_pieces(state, HalfCone->isChecked(), CadCalc1, message);
  if (solved && state.plate.fit_pieces) Pieces->setValue(state.pieces);
  if (!solved) {
    // A bad number read as 0 is what a refusal that follows it is about.
    QLineEdit* about = first_bad_field_ ? first_bad_field_ : field_of_refusal(message);
    refuse(QString::fromStdString(message), about);
    return false;
  }
  // Each of the five dimension fields gets its colour from whether the solver used it.
  set_calculated_edit_color(state.used_dia_a, DiameterA);
  set_calculated_edit_color(state.used_dia_b, DiameterB);
  set_calculated_edit_color(state.used_height, HeightF);
  set_calculated_edit_color(state.used_angle, Angle);
  set_calculated_edit_color(state.used_length, SideLength);
  return true;
}

// Starts from a cleared form. A refused calculation ends here, but a failed result drawing only
// shows its message, and the back-filling, sheet layout and zoom still run.
void TMainForm::MenuCalculateClick() {
  clear_everything();
  if (!calculate_items()) return;
  std::string message;
  if (build_result_drawing(*CadDraw1, state, drawing_colors(), message))
    do_result();
  else
    show_message(QString::fromStdString(message));
  // The dimensions the solver did not use get the values it derived, formatted by field_number.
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
    if (!b.used) b.field->setText(field_number(b.value));

  lay_out_sheets();
  show_plate_results();
  zoom_all(DrawingCanvas::Result);
  // Tab 0 is data entry; the view moves to the result only from there, and any other tab stays
  // shown.
  if (TabControl1->currentIndex() == 0) TabControl1->setCurrentIndex(1);
}
