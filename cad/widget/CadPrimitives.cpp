// TCadDraw: drawing primitives, pens and linetypes on the picture and the printer.
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <utility>

#include "cad/model/ArcStroke.h"
#include "cad/model/CadPlanar.h"
#include "cad/widget/TCadDraw.h"

namespace {

// Markers, circles and images further out than this are not drawn.
constexpr float kOffPicture = 100000;
// Lines and arcs on the picture run through pixel centres.
constexpr double kPixelCentre = 0.5;
// Arcs bigger than this (in pixels) are stroked as segments, which are clipped.
constexpr double kMaxNativeArcPixels = 1E6;
// Half the length, in pixels, of each stroke of the cross that marks a point.
constexpr int kMarkerArm = 5;

// The ARGB value goes to Qt as a QRgb, alpha included.
QColor qcolor(TAlphaColor c) { return QColor::fromRgba(c); }

}  // namespace

// A painter for one primitive: the open pass, or a pass opened for the call.
class TCadDraw::PassGuard {
 public:
  // A pass is opened only when none is open (FPassDepth is 0), and the destructor ends only a pass
  // that this guard opened. Primitives called inside an outer pass therefore draw into that pass.
  explicit PassGuard(TCadDraw& c) : canvas_(c), opened_(c.FPassDepth == 0) {
    if (opened_) canvas_.BeginDraw();
  }
  ~PassGuard() {
    if (opened_) canvas_.EndDraw();
  }
  // Used only while the guard keeps a pass open.
  QPainter& painter() { return *canvas_.FPainter; }

 private:
  TCadDraw& canvas_;
  bool opened_;
};

// ---- pens ----

namespace {
constexpr int32_t kSilentCircleView = 101;
constexpr std::pair<int32_t, int32_t> kSilentCircleViews1{200, 560};
constexpr std::pair<int32_t, int32_t> kSilentCircleViews2{600, 961};

// Linetypes that share a stroke pattern; 0 for codes with none of their own.
int32_t dash_kind(int32_t linetype) {
  // Each base code and its alias code share one kind; Default is drawn solid.
  switch (linetype) {
    case code(Linetype::Default):
    case code(Linetype::Solid):
    case code(Linetype::Solid) + kLinetypeAlias: return 1;
    case code(Linetype::Dashed):
    case code(Linetype::Dashed) + kLinetypeAlias: return 2;
    case code(Linetype::DashDot):
    case code(Linetype::DashDot) + kLinetypeAlias: return 3;
    case code(Linetype::DashDotDot):
    case code(Linetype::DashDotDot) + kLinetypeAlias: return 4;
    default: return 0;
  }
}
}  // namespace

void TCadDraw::ApplyDash(int32_t linetype) {
  // Every change detaches the pen from the painter's copy, so a pattern already in the
  // pen is not set again; an unknown code keeps whatever is there.
  const int32_t kind = dash_kind(linetype);
  // Example: two dashed lines in a row find kind 2 already set and return here. A code with no
  // pattern of its own, coming after a dashed line, keeps the dashes.
  if (kind == FPenDash || (kind == 0 && FPenDash > 0)) return;
  // Dashes start half a unit early so that, on lines through pixel centres, whole
  // pixels are on or off instead of every pixel half covered.
  FPen.setDashOffset(0.5);
  switch (kind) {
    case 1: FPen.setStyle(Qt::SolidLine); break;
    // Qt reads dash patterns in multiples of the pen width, so {1, 1} means one width on and one
    // width off.
    case 2: FPen.setDashPattern({1, 1}); break;
    case 3: FPen.setDashPattern({3, 1, 1, 1}); break;
    case 4: FPen.setDashPattern({3, 1, 1, 1, 1, 1}); break;
    default: break;  // the previous stroke's dashes stay
  }
  FPenDash = kind;
}

// FPenColorSet makes the first call set the colour whatever FPenColor holds.
void TCadDraw::SelectPen(TAlphaColor Color, int32_t linetype) {
  // Setting a colour builds a new brush inside the pen; a run of strokes in one colour
  // keeps the one it has.
  if (!FPenColorSet || Color != FPenColor) {
    FPen.setColor(qcolor(Color));
    FPenColor = Color;
    FPenColorSet = true;
  }
  // The width is read from the settings on every call, so a changed pen width takes effect on the
  // next stroke.
  const qreal width = CadSettings().PenWidth();
  if (FPen.widthF() != width) FPen.setWidthF(width);
  ApplyDash(linetype);
}

// Screen and plain pen selection are the same here.
void TCadDraw::SelectScreenPen(TAlphaColor Color, int32_t linetype) { SelectPen(Color, linetype); }

// ---- strokes ----

void TCadDraw::StrokeLine(QPainter& p, double x1, double y1, double x2, double y2) {
  // The line is clipped to the picture plus a margin of four pen widths, and at least 4 pixels.
  // This keeps very long or far lines off the painter while caps and dashes near the edge still
  // show. Example: width 2 gives the box -8 to width + 8.
  const double margin = 4 * std::max<double>(1, FPen.widthF());
  const double w = FPicture.width(), h = FPicture.height();
  // When nothing lies inside the box, the painter is not touched.
  if (!ClipSegment(x1, y1, x2, y2, -margin, -margin, w + margin, h + margin)) return;
  p.setPen(FPen);
  p.drawLine(QPointF(x1 + kPixelCentre, y1 + kPixelCentre),
             QPointF(x2 + kPixelCentre, y2 + kPixelCentre));
}

void TCadDraw::DrawLine2(float start_x, float start_y, float start_z, float end_x, float end_y,
                         float end_z, TAlphaColor Color, int32_t linetype) {
  // ProjectPoint may give no point; then nothing is stroked.
  const auto a = ProjectPoint(start_x, start_y, start_z);
  const auto b = ProjectPoint(end_x, end_y, end_z);
  TSettings& s = CadSettings();
  // For the clipboard only the pen is selected and nothing is painted, so the pen state matches
  // what a screen pass would leave.
  if (s.clipboard_on) {
    SelectScreenPen(Color, linetype);
  } else {
    SelectScreenPen(Color, linetype);
    if (a && b) {
      PassGuard g(*this);
      StrokeLine(g.painter(), a->X, a->Y, b->X, b->Y);
    }
  }
  // flash_flag is cleared after every call, whether or not anything was drawn.
  s.flash_flag = false;
}

void TCadDraw::DrawPoint2(float x, float Y, float Z, TAlphaColor Color) {
  const auto p = ProjectPoint(x, Y, Z);
  // Points that project nowhere, or beyond 100000 pixels on either axis, are skipped before any
  // pen change.
  if (!p || std::fabs(p->X) > kOffPicture || std::fabs(p->Y) > kOffPicture) return;
  const double px = p->X, py = p->Y;
  TSettings& s = CadSettings();
  if (s.clipboard_on) {
    SelectScreenPen(Color, 0);
  } else {
    SelectScreenPen(Color, 0);
    PassGuard g(*this);
    StrokeLine(g.painter(), px + kMarkerArm, py, px - kMarkerArm, py);
    StrokeLine(g.painter(), px, py + kMarkerArm, px, py - kMarkerArm);
  }
}

void TCadDraw::DrawArc2(float CenterX, float CenterY, float CenterZ, float radius, float StartAngle,
                        float EndAngle, TAlphaColor Color, int32_t linetype, int32_t view) {
  TSettings& s = CadSettings();
  // Any plot window other than 1 goes to the segment path if ValidPlotWindow accepts it, and draws
  // nothing otherwise.
  const int32_t w = s.current_plot_window;
  if (w != 1) {
    if (ValidPlotWindow(w))
      StrokeArc(CenterX, CenterY, CenterZ, radius, StartAngle, EndAngle, Color, linetype, view);
    return;
  }
  const auto c = ProjectFlat(CenterX, CenterY);
  const auto r = PixelLength(radius);
  SelectScreenPen(Color, linetype);
  // Qt's arc is used only for top-view arcs with line arcs off, where the centre's x and the
  // radius in pixels stay under 1E6 together. Every other case is stroked as segments.
  const bool native = !s.linearcs && view == code(ElementView::Top) && c && r &&
                      std::fabs(c->X) + std::fabs(*r) < kMaxNativeArcPixels;
  if (!native) {
    StrokeArc(CenterX, CenterY, CenterZ, radius, StartAngle, EndAngle, Color, linetype, view);
    return;
  }
  // Checked after the pen is selected, as in the other primitives.
  if (s.clipboard_on) return;
  double sa = NormalizeAngle(StartAngle);
  // An end angle of 0 is read as 360 before normalising.
  double e = EndAngle == 0 ? 360 : EndAngle;
  e = NormalizeAngle(e);
  const double sweep = ArcSweep(kArcCounterClockwise, sa, e);
  // The painted arc starts at the end angle, mirrored for Qt. Example: sa 0 and ea 90 give sweep
  // 90 and start 270, so Qt starts at -270 (straight up) and runs 90 degrees clockwise to the
  // right.
  const double start = e == 0 ? e : 360 - e;
  const double cx = c->X + kPixelCentre, cy = c->Y + kPixelCentre, rp = std::fabs(*r);
  PassGuard g(*this);
  QPainter& p = g.painter();
  p.setPen(FPen);
  p.setBrush(Qt::NoBrush);
  // Screen clockwise from `start` over `sweep`; Qt counts counter-clockwise in 1/16 degree.
  p.drawArc(QRectF(cx - rp, cy - rp, 2 * rp, 2 * rp), static_cast<int>(std::lround(-start * 16)),
            static_cast<int>(std::lround(-sweep * 16)));
}

void TCadDraw::StrokeArc(float CenterX, float CenterY, float CenterZ, float radius,
                         float StartAngle, float EndAngle, TAlphaColor Color, int32_t linetype,
                         int32_t view) {
  // The no-extents linetypes are passed on as their plain counterparts.
  if (linetype == code(Linetype::SolidNoExtents)) linetype = code(Linetype::Solid);
  if (linetype == code(Linetype::DashedNoExtents)) linetype = code(Linetype::Dashed);
  const std::vector<TDPoint> points = arc_stroke_points(CadSettings(), CenterX, CenterY, CenterZ,
                                                        radius, StartAngle, EndAngle, view);
  // Consecutive points are joined with DrawLine2, so each piece is projected and clipped on its
  // own; fewer than two points draw nothing.
  for (size_t i = 1; i < points.size(); ++i) {
    const TDPoint &from = points[i - 1], &to = points[i];
    DrawLine2(static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(from.z),
              static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(to.z), Color,
              linetype);
  }
}

void TCadDraw::drawcircle2(float center_x, float center_y, float, float radius, TAlphaColor Color,
                           int32_t linetype, int32_t cdl_view) {
  const auto c = ProjectFlat(center_x, center_y);
  const auto r = PixelLength(radius);
  // The centre's z is not used; a centre or radius that does not project draws nothing.
  if (!c || !r) return;
  const double x = c->X, y = c->Y, rp = *r;
  const double left = x - rp, right = x + rp, top = y + rp, bottom = y - rp;
  if (std::fabs(left) > kOffPicture || std::fabs(right) > kOffPicture ||
      std::fabs(top) > kOffPicture || std::fabs(bottom) > kOffPicture)
    return;
  // Example: a radius of 0.8 pixels spans 1.6 pixels both ways, which is under 2, so the circle is
  // skipped.
  if (std::fabs(right - left) < 2 && std::fabs(top - bottom) < 2) return;
  // top is y + rp, so the corners arrive upside down and normalized() puts them in order.
  const QRectF box = QRectF(QPointF(left, bottom), QPointF(right, top)).normalized();
  if (CadSettings().clipboard_on) {
    SelectScreenPen(Color, linetype);
    return;
  }
  SelectScreenPen(Color, linetype);
  // Views of the circle codes that draw nothing (reserved by the file format).
  const bool silent =
      cdl_view == kSilentCircleView ||
      (cdl_view >= kSilentCircleViews1.first && cdl_view <= kSilentCircleViews1.second) ||
      (cdl_view >= kSilentCircleViews2.first && cdl_view <= kSilentCircleViews2.second);
  // Silent views still select the pen before returning.
  if (silent) return;
  PassGuard g(*this);
  QPainter& p = g.painter();
  // The filled view uses FFillColor, as last stored by DrawRectangle, and draws no outline.
  if (cdl_view == code(ElementView::Filled)) {
    p.setPen(Qt::NoPen);
    p.setBrush(qcolor(FFillColor));
  } else {
    p.setPen(FPen);
    p.setBrush(Qt::NoBrush);
  }
  p.drawEllipse(box.translated(kPixelCentre, kPixelCentre));
}

void TCadDraw::DrawCircle(float x, float Y, float Z, float radius, bool Filled) {
  drawcircle2(x, Y, Z, radius, CadSettings().CurrentColor, CadSettings().current_linetype,
              Filled ? 100 : 1);
}

namespace {
// The box of an axis-parallel ellipse or rectangle: centre pixel, whole-pixel size,
// offset by half the size with division towards zero.
bool centred_box(const std::optional<TPointF>& c, const std::optional<float>& w,
                 const std::optional<float>& h, QRectF& box) {
  if (!c || !w || !h) return false;
  // Example: centre (50,40) with width 5 and height 4 pixels gives whole sizes 5 and 4 and halves
  // 2 and 2, so the box starts at (48,38) and is 5 by 4.
  const long long iw = std::llround(*w), ih = std::llround(*h);
  // NOLINTNEXTLINE(bugprone-integer-division): the division towards zero is meant.
  box = QRectF(c->X - static_cast<double>(iw / 2), c->Y - static_cast<double>(ih / 2),
               static_cast<double>(iw), static_cast<double>(ih));
  // Only the box's left and top are checked against kPixelLimit.
  return std::fabs(box.left()) <= kPixelLimit && std::fabs(box.top()) <= kPixelLimit;
}
}  // namespace

void TCadDraw::drawellipse(float center_x, float center_y, float EllipseWidth, float EllipseHeight,
                           TAlphaColor Color, int32_t linetype, int32_t) {
  QRectF box;
  if (!centred_box(ProjectFlat(center_x, center_y), PixelLength(EllipseWidth),
                   PixelLength(EllipseHeight), box))
    return;
  // The colour and linetype set the pen; the view argument is not used.
  SelectScreenPen(Color, linetype);
  PassGuard g(*this);
  QPainter& p = g.painter();
  p.setPen(FPen);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(box);
}

void TCadDraw::DrawRectangle(float center_x, float center_y, float RectWidth, float RectHeight,
                             TAlphaColor LineColor, TAlphaColor FillColor, int32_t linetype,
                             int32_t) {
  QRectF box;
  if (!centred_box(ProjectFlat(center_x, center_y), PixelLength(RectWidth), PixelLength(RectHeight),
                   box))
    return;
  SelectScreenPen(LineColor, linetype);
  // The fill colour is kept on the canvas, where filled circles and text read it later.
  FFillColor = FillColor;
  PassGuard g(*this);
  QPainter& p = g.painter();
  // Fills are cut to the picture plus 8 pixels on each side, so a huge box never reaches the
  // painter whole.
  const QRectF visible = box.normalized().intersected(
      QRectF(-8, -8, FPicture.width() + 16.0, FPicture.height() + 16.0));
  // A non-zero fill colour draws the fill alone, with no outline; zero draws the outline with
  // mitred corners.
  if (FillColor != 0) {
    if (!visible.isEmpty()) p.fillRect(visible, qcolor(FillColor));
  } else {
    QPen pen = FPen;
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.normalized());
  }
}

void TCadDraw::drawtext(float x, float Y, float, float, TAlphaColor Color, int32_t, int32_t,
                        const std::string& s) {
  const auto a = ProjectFlat(x, Y);
  // The settings' solid brush takes the colour even when the text is off the picture.
  CadSettings().solid_brush.Color = Color;
  if (!a || std::fabs(a->X) > kOffPicture || std::fabs(a->Y) > kOffPicture) return;
  PassGuard g(*this);
  QPainter& p = g.painter();
  const QString text = QString::fromStdString(s);
  const QFontMetricsF fm(p.font());
  // The anchor is the box's top-left corner; the box is one line high and as wide as the text.
  const QRectF box(a->X, a->Y, fm.horizontalAdvance(text), fm.height());
  // The text is painted in FFillColor, not in the Color argument.
  p.setPen(qcolor(FFillColor));
  p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// Image elements carry an opaque handle that this program never creates; nothing is drawn.
void TCadDraw::drawimage(float, float, float, float, intptr_t) {}

void TCadDraw::DrawCandle(float x, float CandleWidth, float Top, float Bottom, float TopWick,
                          float BottomWick, TAlphaColor Color) {
  // c is the middle of the body. Example: Top 12 and Bottom 8 give c 10; silver wicks run from
  // there up by TopWick and down by BottomWick, and the body is drawn after them.
  const float c = Bottom + (Top - Bottom) / 2;
  DrawLine2(x, c, 0, x, c + TopWick, 0, TAlphaColors::Silver, 0);
  DrawLine2(x, c, 0, x, c - BottomWick, 0, TAlphaColors::Silver, 0);
  // Any colour other than red or green becomes the current colour.
  if (Color != TAlphaColors::Red && Color != TAlphaColors::Green)
    Color = CadSettings().CurrentColor;
  // The body uses the one colour for both its line and its fill.
  DrawRectangle(x, c, CandleWidth, Top - Bottom, Color, Color, CadSettings().current_linetype, 100);
}

// ---- primitives with a pass of their own ----

void TCadDraw::DrawLine(float x1, float y1, float z1, float x2, float y2, float z2) {
  // Draws with the current colour and linetype between a BeginDraw and EndDraw pair.
  BeginDraw();
  DrawLine2(x1, y1, z1, x2, y2, z2, CadSettings().CurrentColor, CadSettings().current_linetype);
  EndDraw();
}

void TCadDraw::DrawLineX(const TDLine& l) {
  DrawLine(static_cast<float>(l.Point1.x), static_cast<float>(l.Point1.y),
           static_cast<float>(l.Point1.z), static_cast<float>(l.Point2.x),
           static_cast<float>(l.Point2.y), static_cast<float>(l.Point2.z));
}

void TCadDraw::DrawPoint(float x, float Y, float Z) {
  BeginDraw();
  DrawPoint2(x, Y, Z, CadSettings().CurrentColor);
  EndDraw();
}

void TCadDraw::DrawPointX(const TDPoint& p) {
  DrawPoint(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

void TCadDraw::DrawArc(float CenterX, float CenterY, float CenterZ, float radius, float StartAngle,
                       float EndAngle, int32_t view) {
  BeginDraw();
  DrawArc2(CenterX, CenterY, CenterZ, radius, StartAngle, EndAngle, CadSettings().CurrentColor,
           CadSettings().current_linetype, view);
  EndDraw();
}

void TCadDraw::DrawArcX(const TDArc& a) {
  // Every arc from a TDArc is drawn with view 1.
  DrawArc(static_cast<float>(a.Center.x), static_cast<float>(a.Center.y),
          static_cast<float>(a.Center.z), static_cast<float>(a.r), static_cast<float>(a.sa),
          static_cast<float>(a.ea), 1);
}

namespace {
QPolygonF to_polygon(const std::vector<TPointF>& pts) {
  QPolygonF poly;
  // Points that are not finite, or lie beyond kPixelLimit, are dropped rather than clamped, so the
  // polygon joins only the points that remain.
  for (const TPointF& p : pts)
    if (std::isfinite(p.X) && std::isfinite(p.Y) && std::fabs(p.X) <= kPixelLimit &&
        std::fabs(p.Y) <= kPixelLimit)
      poly << QPointF(p.X, p.Y);
  return poly;
}
}  // namespace

// The colour argument is unused; the outline uses the pen as last selected.
void TCadDraw::DrawPolygon(const std::vector<TPointF>& PolyPoints, TAlphaColor) {
  BeginDraw();
  FPainter->setPen(FPen);
  FPainter->setBrush(Qt::NoBrush);
  FPainter->drawPolygon(to_polygon(PolyPoints));
  EndDraw();
}

void TCadDraw::DrawFilledPolygon(const std::vector<TPointF>& PolyPoints, TAlphaColor) {
  BeginDraw();
  FPainter->setPen(Qt::NoPen);
  // The fill is FFillColor, not the colour argument.
  FPainter->setBrush(qcolor(FFillColor));
  FPainter->drawPolygon(to_polygon(PolyPoints));
  EndDraw();
}

// Draws nothing.
void TCadDraw::DrawPie(float, float, float, float, float) {}
