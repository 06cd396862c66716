// The printed report: the first page's grid of texts and drawings, and the marking table on
// the pages after it.
#include "common/Report.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "cad/model/CadDrawModel.h"
#include "cad/widget/ElementPainter.h"
#include "common/MarkingText.h"
#include "common/Translations.h"
#include "cone/NumberFormat.h"

namespace {

// The point size of every grid cell; text_at sets it again before each cell, so a font left on the
// painter by other painting does not carry into the grid.
constexpr int kReportFontSize = 13;
// Each drawing is scaled to this fraction of the page width, so the result and sheet drawings come
// out equally wide.
constexpr float kDrawingScale = 0.7f;
// The starting point size of the marking tables; PagedText::table shrinks it while a table is too
// wide.
constexpr double kTablePointSize = 9;

// Clamps to ±2e9 before the cast so that huge values cannot overflow int32_t; NaN fails the test
// and yields 0, and finite values truncate toward zero, 3.7 to 3 and -3.7 to -3.
int32_t trunc_to_int(double v) {
  if (!(std::fabs(v) < 2e9)) return v > 0 ? 2000000000 : v < 0 ? -2000000000 : 0;
  return static_cast<int32_t>(std::trunc(v));
}

// The first page's grid: three columns of text cells in rows, in printer pixels.
class ReportGrid {
 public:
  // With a page 5000 pixels wide the rules end at 4000, m_ is 500, columns are about 1666.7 wide
  // and column 1 text starts at x 250; the line height is one and a half times an M's height
  // measured on the device, so it is in printer pixels.
  ReportGrid(QPainter& painter, int page_width) : p_(painter) {
    pw_ = page_width;
    right_ = pw_ - pw_ / 5;
    m_ = (pw_ / 5) / 2;
    colw_ = pw_ / 3.0;
    QFont font = p_.font();
    font.setPointSize(kReportFontSize);
    p_.setFont(font);
    lineh_ = 1.5 * QFontMetricsF(p_.font(), p_.device()).boundingRect(QStringLiteral("M")).height();
  }

  double line_height() const { return lineh_; }

  // One text cell at column col (1 to 3) and row `row`; returns the start of the line below.
  QPointF text_at(int col, int row, const QString& s) {
    const double x = (col - 1) * colw_ + m_ / 2.0;
    // Rows count from 1, but row 1 still starts one line height down, which leaves an empty band
    // at the top.
    const double y = row * lineh_;
    QFont f = p_.font();
    f.setPointSize(kReportFontSize);
    p_.setFont(f);
    p_.setPen(Qt::black);
    p_.setOpacity(1);
    // The large box with TextDontClip keeps a cell on one unclipped line, so a long text can run
    // into the next column.
    p_.drawText(QRectF(x, y, 5000, 5000),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, s);
    return QPointF(x, y + lineh_);
  }

  // A rule across the page under a row.
  void rule(double y) {
    p_.setOpacity(1);
    // The stroke grows with the page but never drops below one pixel: a page 4800 pixels wide
    // gives 3.
    p_.setPen(QPen(Qt::black, std::max(1.0, pw_ / 1600.0)));
    p_.drawLine(QPointF(m_ / 2.0, y), QPointF(right_, y));
  }

 private:
  QPainter& p_;
  int pw_ = 0, right_ = 0, m_ = 0;
  double colw_ = 0, lineh_ = 0;
};

// A canvas's drawing as its view shows it, enlarged to the page's width times `scale`, its
// top left corner at `start`; returns the page height below the drawing.
int32_t paint_canvas(TCadDrawModel& model, QPainter& painter, double page_width, TPointF start,
                     float scale, PageStyle style) {
  const auto width = static_cast<float>(model.GetPixelSize().Width);
  // A canvas that was never laid out has no width to scale from: nothing to print.
  if (!(width > 0) || !ValidPlotWindow(model.CadSettings().current_plot_window))
    return trunc_to_int(start.Y);
  // The factor makes the canvas as wide as the page and scale then narrows it: an 800 pixel canvas
  // on a 4800 pixel page with scale 0.7 gives 4.2.
  double f = page_width / width;
  if (scale > 0) f *= scale;
  paint_enlarged_view(model, model.Elements(), painter, style, f, QPointF(start.X, start.Y));
  return trunc_to_int(start.Y + model.GetPixelSize().Height * f);
}

// Lines and tables down the pages, continuing on a new page (with the table's header again)
// where the page is full.
class PagedText {
 public:
  // The margin is a twentieth of the page width, used at the top, the bottom and both sides.
  PagedText(QPainter& painter, QPagedPaintDevice& device, double width, double height)
      : p_(painter), device_(device), width_(width), height_(height), margin_(width / 20) {}

  bool ok() const { return ok_; }

  bool new_page() {
    // Once one newPage fails, ok_ stays false and the short-circuit keeps the device from being
    // asked again.
    ok_ = ok_ && device_.newPage();
    y_ = margin_;
    return ok_;
  }

  void text(const QString& s, double point_size, bool bold = false) {
    set_font(point_size, bold);
    const QRectF box(margin_, 0, width_ - 2 * margin_, height_);
    // The height the wrapped text needs, measured before deciding whether it fits on this page.
    const QRectF used = p_.boundingRect(box, Qt::TextWordWrap, s);
    // Text that does not fit moves to a new page; when that page cannot be begun, the text is
    // dropped.
    if (y_ + used.height() > height_ - margin_ && !new_page()) return;
    p_.drawText(QRectF(margin_, y_, box.width(), used.height()), Qt::TextWordWrap, s);
    y_ += used.height() + line_height() / 3;
  }

  void table(const QStringList& header, const QList<QStringList>& rows) {
    // The widest cell of each column sets its width; a table wider than the page gets a
    // smaller type.
    double size = kTablePointSize;
    std::vector<double> widths;
    // Each try shrinks the type by a tenth (9, 8.1, 7.29, 6.56, 5.90, 5.31, 4.78); below 5 the
    // loop stops, and that size is used even if the table is still too wide.
    for (;; size *= 0.9) {
      widths = column_widths(header, rows, size);
      double total = 0;
      for (double w : widths) total += w;
      if (total <= width_ - 2 * margin_ || size < 5) break;
    }
    row(header, widths, size, true);
    for (const QStringList& r : rows) {
      // Before a row that would pass the bottom margin, a new page begins and the header is
      // repeated, so the columns on every page are labelled.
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
  // Measured from the painter's current font, so it must follow set_font to give the height of the
  // row being drawn.
  double line_height() const { return QFontMetricsF(p_.font(), p_.device()).height() * 1.25; }

  std::vector<double> column_widths(const QStringList& header, const QList<QStringList>& rows,
                                    double size) {
    // Headers are measured bold, as row() draws them, and cells plain; cells in columns beyond the
    // header's count are not measured.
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
    // Every column gets 1.2 widths of an M as padding, so right-aligned numbers do not touch the
    // column before.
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
      // Cells are right-aligned in a box a quarter line narrower than their column, which leaves a
      // gap before the next column.
      p_.drawText(QRectF(x, y_, w - h / 4, h), Qt::AlignRight | Qt::AlignVCenter, cells[c]);
      x += w;
    }
    y_ += h;
    if (header) {
      // The header's underline runs from the margin to the end of its last drawn column.
      p_.setPen(QPen(Qt::black, std::max(1.0, width_ / 2000)));
      p_.drawLine(QPointF(margin_, y_), QPointF(x, y_));
      p_.setPen(Qt::black);
    }
  }

  QPainter& p_;
  QPagedPaintDevice& device_;
  double width_, height_, margin_;
  double y_ = 0;
  bool ok_ = true;
};

bool paint_marking_pages(QPainter& painter, QPagedPaintDevice& device, QSizeF page,
                         const MarkingPages& m) {
  // save and restore keep the table fonts and pens from reaching the caller's painter.
  painter.save();
  painter.setOpacity(1);
  PagedText text(painter, device, page.width(), page.height());
  // The marking starts on a page of its own after the first page; if the device refuses that page,
  // nothing is painted and false is returned.
  if (text.new_page()) {
    text.text(m.title, 13, true);
    text.text(m.step_line, 10);
    text.text(m.origin_line, 10);
    text.table(m.station_header, m.station_rows);
    // The chord part is painted only when it has rows, which matches marking_pages leaving its
    // title and header empty without chords.
    if (!m.chord_rows.isEmpty()) {
      text.text(m.chord_title, 11, true);
      text.text(m.chord_step_line, 10);
      text.table(m.chord_header, m.chord_rows);
    }
  }
  painter.restore();
  return text.ok();
}

}  // namespace

QString shown_number(double x, const QLocale& locale) {
  // Formats with a point and then replaces each point with the locale's decimal separator, so 12.5
  // becomes 12,5 where the comma is the decimal separator; no group separators are added.
  return QString::fromStdString(format_number(x, '.'))
      .replace(QLatin1Char('.'), locale.decimalPoint());
}

// Uses the default locale, not a passed one, in its short date format.
QString report_date() { return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat); }

QString report_sheet_line(const QString& sheet_width, const QString& sheet_height,
                          int64_t count_upright, int64_t count_turned) {
  // The sizes appear as given, upright first and then turned, each layout followed by its count.
  return QStringLiteral("Sheet:") + sheet_width + QStringLiteral(" X ") + sheet_height +
         QStringLiteral(" = ") + QString::fromStdString(count_text(count_upright)) +
         QStringLiteral(" pcs.   ") + sheet_height + QStringLiteral(" X ") + sheet_width +
         QStringLiteral(" = ") + QString::fromStdString(count_text(count_turned)) +
         QStringLiteral(" pcs.");
}

QString mark_step_text(double step, const QLocale& locale) {
  QLocale plain = locale;
  // Without group separators and with one decimal, 1234.5 shows as "1234.5 °" rather than "1,234.5
  // °".
  plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return plain.toString(step, 'f', 1) + QStringLiteral(" °");
}

MarkingPages marking_pages(const QString& part_number, double mark_step, double chord_step,
                           const std::vector<MarkStation>& stations,
                           const std::vector<ChordOffset>& chords, const QLocale& locale) {
  // The lambda keeps a reference to locale, so it is used only within this call, by the cell
  // functions.
  const NumberText number = [&locale](double x) { return shown_number(x, locale); };
  MarkingPages m;
  m.title = T_MARKING;
  if (!part_number.isEmpty())
    m.title += QStringLiteral(" - ") + T_PART_NUMBER + QStringLiteral(": ") + part_number;
  m.step_line = T_MARK_STEP + QLatin1Char(' ') + mark_step_text(mark_step, locale);
  m.origin_line = T_MARKING_ORIGIN;
  m.station_header = station_header();
  for (const MarkStation& s : stations) m.station_rows.append(station_cells(s, number));
  // Without chords the chord fields stay empty, and an empty chord_rows is what
  // paint_marking_pages tests.
  if (!chords.empty()) {
    m.chord_title = T_CHORD_OFFSETS;
    m.chord_step_line = T_CHORD_STEP + QLatin1Char(' ') + number(chord_step);
    m.chord_header = chord_header();
    for (const ChordOffset& o : chords) m.chord_rows.append(chord_cells(o, number));
  }
  return m;
}

bool paint_report(QPainter& painter, QPagedPaintDevice& device, QSizeF page, const ReportContent& c,
                  TCadDrawModel& result, TCadDrawModel& sheet) {
  painter.setBrush(Qt::black);
  const int pw = static_cast<int>(page.width());
  ReportGrid grid(painter, pw);

  // p keeps the start of the line below the last column 1 cell, which places the rules and later
  // the drawings.
  QPointF p = grid.text_at(1, 1, QStringLiteral("Date: ") + c.date);
  grid.text_at(2, 1, QStringLiteral("Cone Dimensions:"));
  grid.rule(p.y());
  grid.text_at(1, 2, QStringLiteral("Diameter A: ") + c.dia_a);
  grid.text_at(2, 2, QStringLiteral("Diameter B: ") + c.dia_b);
  grid.text_at(3, 2, QStringLiteral("Height: ") + c.height);
  p = grid.text_at(1, 3, QStringLiteral("Angle: ") + c.angle);
  grid.text_at(2, 3, QStringLiteral("Length: ") + c.length);
  grid.text_at(3, 3, c.half_cone ? QStringLiteral("Half Cone") : QStringLiteral("Full Cone"));
  grid.rule(p.y());
  // plate_row is empty for a thin sheet; texts beyond three columns are ignored.
  for (int column = 0; column < std::min<int>(3, c.plate_row.size()); ++column)
    grid.text_at(column + 1, 4, c.plate_row[column]);
  if (!c.weight_line.isEmpty()) grid.text_at(1, 5, c.weight_line);
  grid.text_at(2, 5, QStringLiteral("Flat Pattern:"));
  grid.text_at(1, 6, QStringLiteral("Part Number: ") + c.part_number);
  grid.text_at(2, 6, QStringLiteral("Large Radius: ") + c.large_radius);
  grid.text_at(3, 6, QStringLiteral("Small Radius: ") + c.small_radius);
  p = grid.text_at(1, 7, QStringLiteral("Angle A: ") + c.angle_a);
  grid.text_at(2, 7, QStringLiteral("Width X: ") + c.width_x);
  grid.text_at(3, 7, QStringLiteral("Height Y: ") + c.height_y);
  grid.text_at(1, 8, QStringLiteral("Inner Cord: ") + c.inner_chord);
  if (!c.pieces_line.isEmpty()) grid.text_at(2, 8, c.pieces_line);
  if (!c.weld_gap_line.isEmpty()) grid.text_at(3, 8, c.weld_gap_line);

  // The drawings in black, their strokes a hundredth of an eighth of the page wide.
  const double sw = std::nearbyint(pw / 8.0);
  // A page 4800 pixels wide gives sw 600 and strokes 6 pixels wide.
  const PageStyle style{true, static_cast<float>(sw * 0.01)};
  // The drawing starts in column 1 at nine tenths of the y below row 7, a little way up into that
  // row's band.
  TPointF start{static_cast<float>(p.x()), static_cast<float>(0.9 * p.y())};
  const int32_t y_end = paint_canvas(result, painter, pw, start, kDrawingScale, style);

  if (!c.sheet_line.isEmpty()) {
    start.Y = static_cast<float>(0.9 * y_end);
    // The sheet line's row is the drawing's new top divided by the line height and truncated:
    // y_end 3000 with lines of 100 pixels gives row 27, whose text starts at y 2700, the same
    // height as the sheet drawing.
    grid.text_at(1, static_cast<int>(std::trunc(0.9 * y_end / grid.line_height())), c.sheet_line);
    paint_canvas(sheet, painter, pw, start, kDrawingScale, style);
  }
  // The marking pages follow only when present, and their success is the report's result; without
  // them the report always returns true.
  if (c.marking) return paint_marking_pages(painter, device, page, *c.marking);
  return true;
}
