// Elements as vectors on any painter.
#include "cad/widget/ElementPainter.h"

#include <QFont>
#include <QPainter>
#include <cmath>

#include "cad/model/ArcStroke.h"
#include "geom/ElementGeometry.h"

namespace {
// Each arm of a point's cross reaches this far from the point in device units, so the cross is 10
// units wide and 10 high.
constexpr int kMarkerArm = 5;

float single(double v) { return static_cast<float>(v); }

// Puts the view of one plot window back however painting ends.
class ViewRestore {
 public:
  // The view of window w is copied when the object is made and written back by the destructor, so
  // an exception thrown while painting still leaves the screen view as it was; w must already be a
  // valid window.
  ViewRestore(TSettings& s, int32_t w)
      : s_(s),
        w_(w),
        xs_(s.xscale[w]),
        ys_(s.yscale[w]),
        xo_(s.x_plot_origin[w]),
        yo_(s.y_plot_origin[w]) {}
  ~ViewRestore() {
    s_.xscale[w_] = xs_;
    s_.yscale[w_] = ys_;
    s_.x_plot_origin[w_] = xo_;
    s_.y_plot_origin[w_] = yo_;
  }
  ViewRestore(const ViewRestore&) = delete;
  ViewRestore& operator=(const ViewRestore&) = delete;

 private:
  TSettings& s_;
  int32_t w_;
  double xs_, ys_;
  float xo_, yo_;
};

// Sets print_on while the page is painted and clears it however painting ends.
class PrintingFlag {
 public:
  explicit PrintingFlag(TSettings& s) : s_(s) { s_.print_on = true; }
  ~PrintingFlag() { s_.print_on = false; }
  PrintingFlag(const PrintingFlag&) = delete;
  PrintingFlag& operator=(const PrintingFlag&) = delete;

 private:
  TSettings& s_;
};

}  // namespace

void paint_enlarged_view(TCadDrawModel& model, const TElements& elements, QPainter& painter,
                         PageStyle style, double factor, QPointF offset) {
  TSettings& s = model.CadSettings();
  const int32_t w = s.current_plot_window;
  // An invalid window returns before anything is changed.
  if (!ValidPlotWindow(w)) return;
  // The snapshot must be taken before the scale and origin are changed below.
  ViewRestore restore(s, w);
  s.xscale[w] *= factor;
  s.yscale[w] *= factor;
  // The origin is scaled, rounded to a whole device unit, then moved: origin 120.4, factor 6 and
  // offset 100 give nearbyint(722.4) + 100 = 822.
  s.x_plot_origin[w] = static_cast<float>(std::nearbyint(s.x_plot_origin[w] * factor) + offset.x());
  s.y_plot_origin[w] = static_cast<float>(std::nearbyint(s.y_plot_origin[w] * factor) + offset.y());
  QFont font(QStringLiteral("ARIAL"));
  font.setPointSize(10);
  painter.setFont(font);
  // Locals are destroyed in reverse order, so print_on is cleared before the view is restored.
  PrintingFlag printing(s);
  ElementPainter(model, painter, style).paint(elements);
}

ElementPainter::ElementPainter(const TCadDrawModel& model, QPainter& painter, PageStyle style)
    : model_(model), painter_(painter), style_(style) {
  // Round caps make the near-zero dashes set in select_pen print as dots.
  pen_.setCapStyle(Qt::RoundCap);
  pen_.setWidthF(style_.stroke_width);
}

void ElementPainter::paint(const TElements& elements) {
  const TSettings& s = model_.CadSettings();
  for (int32_t i = 0; i < elements.Count(); ++i) {
    const TElement& e = elements[i];
    // Deleted elements and elements on hidden layers are skipped, and the rest paint in list
    // order.
    if (e.Deleted() || !s.LayerVisible(e.Layer())) continue;
    paint_element(e);
  }
}

// A highlight replaces the element's line colour and Erasing takes the model's background colour;
// a white line colour then prints black even when the element is highlighted, and monochrome turns
// every result black.
TAlphaColor ElementPainter::page_color(const TElement& e) const {
  TAlphaColor color = e.LineColor();
  switch (e.Highlight()) {
    case code(HighlightState::Picked): color = TAlphaColors::Yellow; break;
    case code(HighlightState::Group): color = TAlphaColors::Red; break;
    case code(HighlightState::Erasing): color = model_.BackgroundColor(); break;
    case code(HighlightState::Copy): color = TAlphaColors::Fuchsia; break;
    default: break;
  }
  // White strokes on a dark screen print black.
  if (e.LineColor() == TAlphaColors::White) color = TAlphaColors::Black;
  return style_.monochrome ? TAlphaColors::Black : color;
}

void ElementPainter::paint_element(const TElement& e) {
  const TAlphaColor color = page_color(e);
  switch (e.Type()) {
    // Only points, lines and arcs are printed; every other element type is skipped.
    case ElementType::Point: point(element_point(e), color); break;
    case ElementType::Line: {
      const TDLine l = element_line(e);
      line(l.Point1, l.Point2, color, e.linetype());
      break;
    }
    case ElementType::Arc: arc(e, color); break;
    default: break;
  }
}

void ElementPainter::select_pen(TAlphaColor color, int32_t linetype) {
  pen_.setColor(QColor::fromRgba(color));
  // Dashed linetypes print dashed as well; the round caps add a stroke width to every dash,
  // so the shortest dashes print as dots.
  const int32_t base = linetype > kLinetypeAlias ? linetype - kLinetypeAlias : linetype;
  switch (static_cast<Linetype>(base)) {
    case Linetype::Dashed:
    // setDashPattern also sets the pen style to a custom dash; the pattern's lengths are multiples
    // of the pen width.
    case Linetype::DashedNoExtents: pen_.setDashPattern({0.01, 3}); break;
    case Linetype::DashDot: pen_.setDashPattern({6, 3, 0.01, 3}); break;
    case Linetype::DashDotDot: pen_.setDashPattern({6, 3, 0.01, 3, 0.01, 3}); break;
    // Setting a solid style drops any dash pattern left by an earlier element.
    default: pen_.setStyle(Qt::SolidLine); break;
  }
  painter_.setPen(pen_);
}

void ElementPainter::line(const TDPoint& a, const TDPoint& b, TAlphaColor color, int32_t linetype) {
  // Coordinates go through single precision, as the screen's primitives take them.
  const auto pa = model_.ProjectPoint(single(a.x), single(a.y), single(a.z));
  const auto pb = model_.ProjectPoint(single(b.x), single(b.y), single(b.z));
  // A segment with an end the model cannot project is skipped whole.
  if (!pa || !pb) return;
  select_pen(color, linetype);
  painter_.drawLine(QPointF(pa->X, pa->Y), QPointF(pb->X, pb->Y));
}

void ElementPainter::point(const TDPoint& p, TAlphaColor color) {
  const auto pp = model_.ProjectPoint(single(p.x), single(p.y), single(p.z));
  if (!pp) return;
  select_pen(color, code(Linetype::Solid));
  const double x = pp->X, y = pp->Y;
  painter_.drawLine(QPointF(x + kMarkerArm, y), QPointF(x - kMarkerArm, y));
  painter_.drawLine(QPointF(x, y + kMarkerArm), QPointF(x, y - kMarkerArm));
}

void ElementPainter::arc(const TElement& e, TAlphaColor color) {
  const TDArc a = element_arc(e);
  const std::vector<TDPoint> points =
      arc_stroke_points(model_.CadSettings(), single(a.Center.x), single(a.Center.y),
                        single(a.Center.z), single(a.r), single(a.sa), single(a.ea), e.view());
  // The arc prints as straight segments between consecutive stroke points, and fewer than two
  // points print nothing; each segment is projected separately, so one with an unprojectable end
  // leaves a gap.
  for (size_t i = 1; i < points.size(); ++i) line(points[i - 1], points[i], color, e.linetype());
}
