// Painting the full-size template on a printer or a PDF file.
#include "common/TemplatePrint.h"

#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/Translations.h"

namespace {

constexpr double kPointsPerMm = 72 / 25.4;
constexpr double kOutlinePen = 0.35, kThinPen = 0.2, kMarkPen = 0.3;  // mm
constexpr double kCutMark = 8;   // length of a cut mark's legs, mm
constexpr double kCrossArm = 4;  // mm from a cross's centre to the end of an arm

// The piece's outline as cut, in model coordinates (y up).
QPainterPath piece_path(const PieceOutline& p) {
  const double so = p.outer_half_span(), si = p.inner_half_span();
  const double R = p.outer_radius, r = p.inner_radius;
  QPainterPath path;
  path.moveTo(p.outer_corner.x, p.outer_corner.y);
  // Qt counts angles counter-clockwise on a y-down page: in the y-up model they run the other
  // way, so every angle and sweep changes its sign.
  path.arcTo(QRectF(-R, -R, 2 * R, 2 * R), -(90 - so), -2 * so);
  path.lineTo(-p.inner_corner.x, p.inner_corner.y);
  path.arcTo(QRectF(-r, -r, 2 * r, 2 * r), -(90 + si), 2 * si);
  path.closeSubpath();
  return path;
}

// The seam lines inside the overlap strips.
std::vector<QLineF> seam_lines(const PieceOutline& p) {
  if (p.edge_offset <= 0) return {};
  const double a = (90 - p.sector / 2) * std::numbers::pi / 180;
  const QLineF right(p.inner_radius * std::cos(a), p.inner_radius * std::sin(a),
                     p.outer_radius * std::cos(a), p.outer_radius * std::sin(a));
  return {right, QLineF(-right.x1(), right.y1(), -right.x2(), right.y2())};
}

QPen pen(double width, const QColor& color = Qt::black, Qt::PenStyle style = Qt::SolidLine) {
  QPen p(color, width, style, Qt::FlatCap, Qt::MiterJoin);
  return p;
}

// One page of the template, painted in millimetres from the printable area's top-left.
class TemplatePage {
 public:
  TemplatePage(QPainter& painter, double resolution, double width, double height)
      : p_(painter), k_(resolution / 25.4), width_(width), height_(height) {}

  double width() const { return width_; }
  double height() const { return height_; }
  QPainter& painter() { return p_; }

  // Page millimetres (y down).
  void in_mm() {
    QTransform t;
    t.scale(k_, k_);
    p_.setWorldTransform(t);
  }
  // Model millimetres (y up) with the page's top-left corner at (left, top).
  void in_model(double left, double top, double scale = 1) {
    QTransform t;
    t.scale(k_, k_);
    t.scale(scale, -scale);
    t.translate(-left, -top);
    p_.setWorldTransform(t);
  }

  // Text with its top-left corner at (x, y) mm, `size` mm high.
  QRectF text(double x, double y, double size, const QString& s, bool bold = false,
              double wrap_width = 0) {
    p_.resetTransform();
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(size * kPointsPerMm);
    f.setBold(bold);
    p_.setFont(f);
    p_.setPen(Qt::black);
    QRectF box(x * k_, y * k_, (wrap_width > 0 ? wrap_width : width_ - x) * k_, height_ * k_);
    QRectF used;
    p_.drawText(box, Qt::AlignLeft | Qt::AlignTop | (wrap_width > 0 ? Qt::TextWordWrap : 0), s,
                &used);
    return QRectF(used.x() / k_, used.y() / k_, used.width() / k_, used.height() / k_);
  }

  // The 100 mm bar with a tick every 10 mm, and its label.
  void scale_bar() {
    in_mm();
    p_.fillRect(QRectF(kScaleBarLeft, kScaleBarTop, kScaleBarLength, kScaleBarHeight), Qt::black);
    p_.setPen(pen(kThinPen));
    for (int i = 0; i <= 10; ++i) {
      const double x = kScaleBarLeft + i * kScaleBarLength / 10;
      p_.drawLine(QPointF(x, kScaleBarTop + kScaleBarHeight),
                  QPointF(x, kScaleBarTop + kScaleBarHeight + (i % 5 ? 1.0 : 2.0)));
    }
    text(kScaleBarLeft + kScaleBarLength + 3, kScaleBarTop - 0.8, 3, QStringLiteral("100 mm"));
  }

 private:
  QPainter& p_;
  double k_;  // device pixels per millimetre
  double width_, height_;
};

void paint_piece(QPainter& p, const PieceOutline& piece, const std::vector<TDLine>& roll_lines,
                 double unit) {
  p.setBrush(Qt::NoBrush);
  p.setPen(pen(kOutlinePen * unit));
  p.drawPath(piece_path(piece));
  p.setPen(pen(kThinPen * unit, Qt::black, Qt::DashLine));
  for (const QLineF& l : seam_lines(piece)) p.drawLine(l);
  QPen dotted = pen(kThinPen * unit, QColor(90, 90, 90));
  dotted.setDashPattern({2, 6});
  p.setPen(dotted);
  for (const TDLine& l : roll_lines)
    p.drawLine(QPointF(l.Point1.x, l.Point1.y), QPointF(l.Point2.x, l.Point2.y));
}

void paint_map(TemplatePage& page, const TemplateLayout& l, const PieceOutline& piece,
               const std::vector<TDLine>& roll_lines, const TemplateTexts& texts) {
  QPainter& p = page.painter();
  page.scale_bar();
  double y = kScaleBarTop + 8;
  y += page.text(kScaleBarLeft, y, 6, texts.title, true).height() + 2;
  if (!texts.part_number.isEmpty())
    y += page.text(kScaleBarLeft, y, 4, texts.part_number).height() + 1;
  const QString count = texts.pages + QStringLiteral(": ") +
                        QString::number(l.printed_count() + 1) + QStringLiteral(" (") +
                        QString::number(l.columns) + QStringLiteral(" x ") +
                        QString::number(l.rows) + QStringLiteral(")");
  y += page.text(kScaleBarLeft, y, 4, count).height() + 1;
  y += page.text(kScaleBarLeft, y, 3.5, texts.how_to, false, page.width() - 2 * kScaleBarLeft)
           .height() +
       6;

  // The grid and the piece, reduced to the rest of the page.
  const double span_x = l.page_width + (l.columns - 1) * l.step_x();
  const double span_y = l.page_height + (l.rows - 1) * l.step_y();
  const double aw = page.width() - 2 * kScaleBarLeft, ah = page.height() - y - kScaleBarLeft;
  if (aw <= 0 || ah <= 0) return;
  const double s = std::min(aw / span_x, ah / span_y);
  const double ox = kScaleBarLeft + (aw - span_x * s) / 2, oy = y;
  for (const TemplateTile& t : l.tiles) {
    page.in_mm();
    const QRectF r(ox + (t.left - l.left) * s, oy + (l.top - t.top) * s, l.page_width * s,
                   l.page_height * s);
    if (t.printed) {
      p.setPen(pen(kThinPen));
    } else {
      p.setPen(pen(kThinPen, QColor(170, 170, 170), Qt::DashLine));
    }
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    if (!t.printed) continue;
    const double size = std::clamp(std::min(r.width(), r.height()) / 4, 1.5, 6.0);
    page.text(r.x() + 1, r.y() + 1, size, QString::fromStdString(t.label));
  }
  // Model to map: the grid's top-left corner lands on (ox, oy).
  page.in_model(l.left - ox / s, l.top + oy / s, s);
  paint_piece(p, piece, roll_lines, 1 / s);
}

void paint_tile(TemplatePage& page, const TemplateLayout& l, const TemplateTile& t,
                const PieceOutline& piece, const std::vector<TDLine>& roll_lines,
                const TemplateTexts& texts, int number, int count) {
  QPainter& p = page.painter();
  const double W = l.page_width, H = l.page_height;
  page.in_model(t.left, t.top);
  p.save();
  p.setClipRect(QRectF(t.left, t.top - H, W, H));
  paint_piece(p, piece, roll_lines, 1);
  // The crosses go over the pattern so that its lines never hide one.
  p.setPen(pen(kThinPen, kCrossColor));
  for (const TDPoint& c : alignment_crosses(l, t)) {
    p.drawLine(QPointF(c.x - kCrossArm, c.y), QPointF(c.x + kCrossArm, c.y));
    p.drawLine(QPointF(c.x, c.y - kCrossArm), QPointF(c.x, c.y + kCrossArm));
    p.drawEllipse(QPointF(c.x, c.y), kCrossArm / 2, kCrossArm / 2);
  }
  p.restore();

  // Cut marks along the edges at every corner: the outer side of each stroke is the edge
  // of the printable area, where the page is trimmed.
  page.in_mm();
  p.setPen(pen(kMarkPen));
  const double e = kMarkPen / 2;
  for (double x : {e, W - e})
    for (double y : {e, H - e}) {
      const double dx = x < W / 2 ? kCutMark : -kCutMark, dy = y < H / 2 ? kCutMark : -kCutMark;
      p.drawLine(QPointF(x, y), QPointF(x + dx, y));
      p.drawLine(QPointF(x, y), QPointF(x, y + dy));
    }
  page.scale_bar();
  double y = kScaleBarTop + 6;
  y += page.text(kScaleBarLeft, y, 10, QString::fromStdString(t.label), true).height();
  if (!texts.part_number.isEmpty())
    y += page.text(kScaleBarLeft, y, 3.5, texts.part_number).height();
  page.text(kScaleBarLeft, y, 3.5,
            QString::number(number) + QStringLiteral(" / ") + QString::number(count));
}

}  // namespace

TemplateTexts template_texts(const QString& part_number) {
  TemplateTexts texts;
  texts.title = T_TEMPLATE;
  texts.how_to = T_TEMPLATE_HOW;
  if (!part_number.isEmpty())
    texts.part_number = T_PART_NUMBER + QStringLiteral(": ") + part_number;
  texts.pages = T_PAGES;
  return texts;
}

bool paint_template(QPainter& painter, QPagedPaintDevice& device, double resolution,
                    const TemplateLayout& layout, const PieceOutline& piece,
                    const std::vector<TDLine>& roll_lines, const TemplateTexts& texts) {
  TemplatePage page(painter, resolution, layout.page_width, layout.page_height);
  painter.save();
  paint_map(page, layout, piece, roll_lines, texts);
  const std::vector<const TemplateTile*> tiles = layout.printed();
  const int count = static_cast<int>(tiles.size()) + 1;
  bool ok = true;
  for (size_t i = 0; i < tiles.size() && ok; ++i) {
    ok = device.newPage();
    if (ok)
      paint_tile(page, layout, *tiles[i], piece, roll_lines, texts, static_cast<int>(i) + 2, count);
  }
  painter.restore();
  return ok;
}
