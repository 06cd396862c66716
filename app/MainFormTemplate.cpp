// TMainForm: "Print Template...", the pattern at full size over as many pages as it needs.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

#include "app/MainForm.h"
#include "app/StepSpinBox.h"
#include "app/platform/PrintScaling.h"
#include "cad/widget/CadPrinter.h"
#include "common/TemplatePrint.h"
#include "common/Translations.h"
#include "cone/TemplateTiles.h"

// Needs a calculated pattern; without one, only a message is shown.
void TMainForm::MenuPrintTemplateClick() {
  if (!has_pattern) {
    show_message(QStringLiteral("There is no pattern to print yet: calculate a cone first."));
    return;
  }
  TCadPrinter& printer = TCadPrinter::Instance();
  QPrintDialog dialog(&printer.Printer(), this);
  dialog.setObjectName(QStringLiteral("PrintTemplateDialog"));
  dialog.setWindowTitle(T_PRINT_TEMPLATE);
  if (dialog.exec() != QDialog::Accepted) return;
  // A template is only of use at its true size.
  force_actual_size(printer.Printer());

  const PieceOutline piece = piece_outline(state);
  // The area the printer paints, as it paints it (a PDF rounds it to whole points).
  QPrinter& device = printer.Printer();
  // Millimetres per device pixel are 25.4 mm per inch divided by dots per inch. At 600 dpi a page
  // 4960 pixels wide gives 4960 × 25.4 / 600 ≈ 210 mm.
  const double mm_per_pixel = 25.4 / device.resolution();
  TemplateLayout layout;
  std::string message;
  // The piece is tiled over pages of this printable size with kTemplateOverlap between them. When
  // it cannot be laid out, the function's message is shown and no job is started.
  if (!lay_out_template(piece, device.width() * mm_per_pixel, device.height() * mm_per_pixel,
                        kTemplateOverlap, layout, message)) {
    show_message(QString::fromStdString(message));
    return;
  }
  std::vector<TDLine> lines;
  // Roll lines are drawn only when asked for, spaced by the current mark step.
  if (RollLines->isChecked()) lines = roll_lines(piece, MarkStep->value());
  const TemplateTexts texts = template_texts(PartNumber->text());

  printer.SetTitle(QStringLiteral("Template-") + PartNumber->text());
  if (!printer.BeginDoc()) {
    show_message(QStringLiteral("The template could not be printed: the printer did not start "
                                "the job.\n") +
                 printer.Printer().printerName());
    return;
  }
  // paint_template reports whether every page was accepted.
  const bool complete =
      paint_template(*printer.Canvas(), device, device.resolution(), layout, piece, lines, texts);
  if (!complete) {
    // When a page was refused, the job is aborted rather than ended.
    printer.Abort();
    show_message(QStringLiteral("The template could not be printed: the printer refused a "
                                "page.\n") +
                 printer.Printer().printerName());
    return;
  }
  printer.EndDoc();
  if (printer.Printer().printerState() == QPrinter::Error)
    show_message(QStringLiteral("The template could not be printed: the printer reported an "
                                "error.\n") +
                 printer.Printer().printerName());
}
