// TMainForm: the printed report of the current cone.
#include <QDate>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <cmath>

#include "app/MainForm.h"
#include "cad/widget/CadPrinter.h"
#include "cad/widget/TCadDraw.h"

namespace {
constexpr int kReportFontSize = 13;
constexpr float kDrawingScale = 0.7f;

// The page geometry of the report, in printer pixels.
struct ReportPage {
  int pw = 0, right = 0, m = 0;
  double colw = 0, lineh = 0;
};
ReportPage report_page;
}  // namespace

QPointF TMainForm::print_text_at(int col, int row, const QString& s) {
  QPainter* p = TCadPrinter::Instance().Canvas();
  const double x = (col - 1) * report_page.colw + report_page.m / 2.0;
  const double y = row * report_page.lineh;
  if (p) {
    QFont f = p->font();
    f.setPointSize(kReportFontSize);
    p->setFont(f);
    p->setPen(Qt::black);
    p->setOpacity(1);
    p->drawText(QRectF(x, y, 5000, 5000),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, s);
  }
  return QPointF(x, y + report_page.lineh);
}

void TMainForm::MenuPrintClick() {
  wait_for_nesting();
  TCadPrinter& printer = TCadPrinter::Instance();
  QPrintDialog dialog(&printer.Printer(), this);
  dialog.setObjectName(QStringLiteral("PrintDialog1"));
  if (dialog.exec() != QDialog::Accepted) return;

  printer.SetTitle(QStringLiteral("Cone-") + PartNumber->text());
  if (!printer.BeginDoc()) {
    show_message(QStringLiteral("The report could not be printed: the printer did not start "
                                "the job.\n") +
                 printer.Printer().printerName());
    return;
  }
  QPainter& canvas = *printer.Canvas();
  canvas.setBrush(Qt::black);

  ReportPage& g = report_page;
  g.pw = printer.PageWidth();
  g.right = g.pw - g.pw / 5;
  g.m = (g.pw / 5) / 2;
  g.colw = g.pw / 3.0;
  QFont font = canvas.font();
  font.setPointSize(kReportFontSize);
  canvas.setFont(font);
  g.lineh =
      1.5 *
      QFontMetricsF(canvas.font(), canvas.device()).boundingRect(QStringLiteral("M")).height();

  auto rule = [&](double y) {
    canvas.setOpacity(1);
    canvas.setPen(QPen(Qt::black, std::max(1.0, g.pw / 1600.0)));
    canvas.drawLine(QPointF(g.m / 2.0, y), QPointF(g.right, y));
  };
  const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
  QPointF p = print_text_at(1, 1, QStringLiteral("Date: ") + date);
  print_text_at(2, 1, QStringLiteral("Cone Dimensions:"));
  rule(p.y());
  // Typed values as typed; calculated ones (green) as the labels show numbers, with the
  // locale's separator (the field holds them in the evaluator's language).
  auto dimension = [this](QLineEdit* field, double value) {
    return edit_text_color(field) == kCalculatedColor ? format_number(value) : field->text();
  };
  print_text_at(1, 2, QStringLiteral("Diameter A: ") + dimension(DiameterA, state.dia_a));
  print_text_at(2, 2, QStringLiteral("Diameter B: ") + dimension(DiameterB, state.dia_b));
  print_text_at(3, 2, QStringLiteral("Height: ") + dimension(HeightF, state.cone_height));
  p = print_text_at(1, 3, QStringLiteral("Angle: ") + dimension(Angle, state.cone_angle));
  print_text_at(2, 3, QStringLiteral("Length: ") + dimension(SideLength, state.side_length));
  print_text_at(3, 3,
                HalfCone->isChecked() ? QStringLiteral("Half Cone") : QStringLiteral("Full Cone"));
  rule(p.y());
  print_text_at(2, 5, QStringLiteral("Flat Pattern:"));
  print_text_at(1, 6, QStringLiteral("Part Number: ") + PartNumber->text());
  print_text_at(2, 6, QStringLiteral("Large Radius: ") + LargeRadius->text());
  print_text_at(3, 6, QStringLiteral("Small Radius: ") + SmallRadius->text());
  p = print_text_at(1, 7, QStringLiteral("Angle A: ") + AngleA->text());
  print_text_at(2, 7, QStringLiteral("Width X: ") + WidthX->text());
  print_text_at(3, 7, QStringLiteral("Height Y: ") + HeightY->text());
  print_text_at(1, 8, QStringLiteral("Inner Cord: ") + Cord->text());

  const double sw = std::nearbyint(g.pw / 8.0);
  CadDraw1->CadSettings().print_monochrome = true;
  CadDraw1->CadSettings().print_stroke_width = static_cast<float>(sw * 0.01);
  TPointF start{static_cast<float>(p.x()), static_cast<float>(0.9 * p.y())};
  const int32_t y_end = CadDraw1->PrintCad(start, kDrawingScale);

  if (state.sheet_height > 0 && state.sheet_width > 0) {
    start.Y = static_cast<float>(0.9 * y_end);
    const QString w = SheetWidth->text(), h = SheetHeight->text();
    print_text_at(1, static_cast<int>(std::trunc(0.9 * y_end / g.lineh)),
                  QStringLiteral("Sheet:") + w + QStringLiteral(" X ") + h + QStringLiteral(" = ") +
                      count_text(state.count_upright) + QStringLiteral(" pcs.   ") + h +
                      QStringLiteral(" X ") + w + QStringLiteral(" = ") +
                      count_text(state.count_turned) + QStringLiteral(" pcs."));
    CadDraw2->CadSettings().print_monochrome = true;
    CadDraw2->CadSettings().print_stroke_width = static_cast<float>(sw * 0.01);
    CadDraw2->PrintCad(start, kDrawingScale);
  }
  print_marking_pages();
  printer.EndDoc();
  if (printer.Printer().printerState() == QPrinter::Error)
    show_message(QStringLiteral("The report could not be printed: the printer reported an "
                                "error.\n") +
                 printer.Printer().printerName());
}
