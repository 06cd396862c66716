// TMainForm: the printed report of the current cone.
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>

#include "app/MainForm.h"
#include "cad/widget/CadPrinter.h"
#include "cad/widget/TCadDraw.h"
#include "common/PlateText.h"
#include "common/Report.h"

// Collects every text the printed report shows. Dimensions and results are taken as the user sees
// them on the form; plate, weight, weld gap and pieces lines are built from the state.
ReportContent TMainForm::report_content() const {
  ReportContent c;
  c.date = report_date();
  // Typed values as typed; calculated ones (green) as the labels show numbers, with the
  // locale's separator (the field holds them in the evaluator's language).
  auto dimension = [this](QLineEdit* field, double value) {
    // The field's colour decides the source. Green means calculated, so the number is formatted
    // from the state value; any other colour means the user typed it, and the text is kept exactly
    // as typed.
    return edit_text_color(field) == kCalculatedColor ? format_number(value) : field->text();
  };
  c.dia_a = dimension(DiameterA, state.dia_a);
  c.dia_b = dimension(DiameterB, state.dia_b);
  c.height = dimension(HeightF, state.cone_height);
  c.angle = dimension(Angle, state.cone_angle);
  c.length = dimension(SideLength, state.side_length);
  c.half_cone = HalfCone->isChecked();
  c.part_number = PartNumber->text();
  c.large_radius = LargeRadius->text();
  c.small_radius = SmallRadius->text();
  c.angle_a = AngleA->text();
  c.width_x = WidthX->text();
  c.height_y = HeightY->text();
  c.inner_chord = Cord->text();
  c.plate_row = plate_report_row(state, locale());
  c.weight_line = weight_text(state, metric_units, locale());
  c.weld_gap_line = weld_gap_report_line(state, locale());
  c.pieces_line = pieces_report_line(state, HalfCone->isChecked());
  // The sheet line is filled only when both sheet dimensions are positive; otherwise it stays at
  // its default.
  if (state.sheet_height > 0 && state.sheet_width > 0)
    c.sheet_line = report_sheet_line(SheetWidth->text(), SheetHeight->text(), state.count_upright,
                                     state.count_turned);
  c.marking = report_marking_pages();
  return c;
}

void TMainForm::MenuPrintClick() {
  // Blocks until a running best-layout search ends and its drawing is built, so the report shows
  // the final sheet layout and counts.
  wait_for_nesting();
  TCadPrinter& printer = TCadPrinter::Instance();
  QPrintDialog dialog(&printer.Printer(), this);
  dialog.setObjectName(QStringLiteral("PrintDialog1"));
  // Cancelling the dialog leaves the printer job untouched.
  if (dialog.exec() != QDialog::Accepted) return;

  printer.SetTitle(QStringLiteral("Cone-") + PartNumber->text());
  // BeginDoc can fail before anything is painted; the message then names the selected printer.
  if (!printer.BeginDoc()) {
    show_message(QStringLiteral("The report could not be printed: the printer did not start "
                                "the job.\n") +
                 printer.Printer().printerName());
    return;
  }
  paint_report(*printer.Canvas(), printer.Printer(),
               QSizeF(printer.PageWidth(), printer.PageHeight()), report_content(), *CadDraw1,
               *CadDraw2);
  printer.EndDoc();
  // An error may only show once the job is ended, so the state is checked after EndDoc as well.
  if (printer.Printer().printerState() == QPrinter::Error)
    show_message(QStringLiteral("The report could not be printed: the printer reported an "
                                "error.\n") +
                 printer.Printer().printerName());
}
