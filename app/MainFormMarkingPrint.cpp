// TMainForm: the marking table on the printed report, on the pages after the first.
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "app/MainForm.h"
#include "app/MarkingText.h"
#include "app/StepSpinBox.h"
#include "app/Translations.h"
#include "cad/widget/CadPrinter.h"

namespace {

constexpr double kTablePointSize = 9;

// Lines and tables down the pages of an open print job, continuing on a new page (with the
// table's header again) where the page is full.
class PagedText {
 public:
  PagedText(QPainter& painter, QPrinter& printer, double width, double height)
      : p_(painter), printer_(printer), width_(width), height_(height), margin_(width / 20) {}

  bool ok() const { return ok_; }

  bool new_page() {
    ok_ = ok_ && printer_.newPage();
    y_ = margin_;
    return ok_;
  }

  void text(const QString& s, double point_size, bool bold = false) {
    set_font(point_size, bold);
    const QRectF box(margin_, 0, width_ - 2 * margin_, height_);
    const QRectF used = p_.boundingRect(box, Qt::TextWordWrap, s);
    if (y_ + used.height() > height_ - margin_ && !new_page()) return;
    p_.drawText(QRectF(margin_, y_, box.width(), used.height()), Qt::TextWordWrap, s);
    y_ += used.height() + line_height() / 3;
  }

  void table(const QStringList& header, const QList<QStringList>& rows) {
    // The widest cell of each column sets its width; a table wider than the page gets a
    // smaller type.
    double size = kTablePointSize;
    std::vector<double> widths;
    for (;; size *= 0.9) {
      widths = column_widths(header, rows, size);
      double total = 0;
      for (double w : widths) total += w;
      if (total <= width_ - 2 * margin_ || size < 5) break;
    }
    row(header, widths, size, true);
    for (const QStringList& r : rows) {
      if (y_ + line_height() > height_ - margin_) {
        if (!new_page()) return;
        row(header, widths, size, true);
      }
      row(r, widths, size, false);
    }
    y_ += line_height() / 2;
  }

 private:
  void set_font(double point_size, bool bold) {
    QFont f = p_.font();
    f.setPointSizeF(point_size);
    f.setBold(bold);
    p_.setFont(f);
    p_.setPen(Qt::black);
  }
  double line_height() const { return QFontMetricsF(p_.font(), p_.device()).height() * 1.25; }

  std::vector<double> column_widths(const QStringList& header, const QList<QStringList>& rows,
                                    double size) {
    set_font(size, true);
    const QFontMetricsF bold(p_.font(), p_.device());
    std::vector<double> w;
    for (const QString& h : header) w.push_back(bold.horizontalAdvance(h));
    set_font(size, false);
    const QFontMetricsF plain(p_.font(), p_.device());
    for (const QStringList& r : rows)
      for (int c = 0; c < r.size() && c < static_cast<int>(w.size()); ++c)
        w[static_cast<size_t>(c)] =
            std::max(w[static_cast<size_t>(c)], plain.horizontalAdvance(r[c]));
    const double pad = 1.2 * plain.horizontalAdvance(QLatin1Char('M'));
    for (double& x : w) x += pad;
    return w;
  }

  void row(const QStringList& cells, const std::vector<double>& widths, double size, bool header) {
    set_font(size, header);
    const double h = line_height();
    double x = margin_;
    for (int c = 0; c < cells.size() && c < static_cast<int>(widths.size()); ++c) {
      const double w = widths[static_cast<size_t>(c)];
      p_.drawText(QRectF(x, y_, w - h / 4, h), Qt::AlignRight | Qt::AlignVCenter, cells[c]);
      x += w;
    }
    y_ += h;
    if (header) {
      p_.setPen(QPen(Qt::black, std::max(1.0, width_ / 2000)));
      p_.drawLine(QPointF(margin_, y_), QPointF(x, y_));
      p_.setPen(Qt::black);
    }
  }

  QPainter& p_;
  QPrinter& printer_;
  double width_, height_, margin_;
  double y_ = 0;
  bool ok_ = true;
};

}  // namespace

void TMainForm::print_marking_pages() {
  if (!has_pattern || station_rows.empty()) return;
  TCadPrinter& printer = TCadPrinter::Instance();
  QPainter* canvas = printer.Canvas();
  if (!canvas) return;
  canvas->save();
  canvas->setOpacity(1);
  PagedText page(*canvas, printer.Printer(), printer.PageWidth(), printer.PageHeight());
  if (page.new_page()) {
    QString title = T_MARKING;
    if (!PartNumber->text().isEmpty())
      title += QStringLiteral(" - ") + T_PART_NUMBER + QStringLiteral(": ") + PartNumber->text();
    page.text(title, 13, true);
    page.text(T_MARK_STEP + QLatin1Char(' ') + MarkStep->text(), 10);
    page.text(T_MARKING_ORIGIN, 10);
    const NumberText number = [this](double x) { return format_number(x); };
    QList<QStringList> rows;
    for (const MarkStation& s : station_rows) rows.append(station_cells(s, number));
    page.table(station_header(), rows);
    if (!chord_rows.empty()) {
      page.text(T_CHORD_OFFSETS, 11, true);
      page.text(T_CHORD_STEP + QLatin1Char(' ') + format_number(ChordStep->value()), 10);
      rows.clear();
      for (const ChordOffset& o : chord_rows) rows.append(chord_cells(o, number));
      page.table(chord_header(), rows);
    }
  }
  canvas->restore();
}
