// TCadDraw: the picture, the repaint pipeline, the element painters and the Qt events.
#include "cad/widget/TCadDraw.h"

#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <cmath>

namespace {

// This colour is used by PaintAxis for all three axes.
constexpr TAlphaColor kAxisColor = 0xFFFF0000;

// Buttons and modifiers both go into the one shift-state set the model expects.
TShiftState shift_state(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  TShiftState s = 0;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  if (mods & Qt::ShiftModifier) s |= ssShift;
  if (mods & Qt::ControlModifier) s |= ssCtrl;
  if (mods & Qt::AltModifier) s |= ssAlt;
  return s;
}

// On a button other than left, right or middle it returns false and leaves out unset.
bool model_button(Qt::MouseButton b, TMouseButton& out) {
  switch (b) {
    case Qt::LeftButton: out = TMouseButton::mbLeft; return true;
    case Qt::RightButton: out = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: out = TMouseButton::mbMiddle; return true;
    default: return false;
  }
}

float single(double v) { return static_cast<float>(v); }

}  // namespace

// Each canvas attribute below may be changed later: WA_OpaquePaintEvent is reset by ClearPicture,
// and the 1 by 1 picture exists so that filling and painting work before the first resize; the
// wheel timer fires once per start.
TCadDraw::TCadDraw(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setMinimumSize(1, 1);
  FPen.setCapStyle(Qt::FlatCap);
  FPen.setJoinStyle(Qt::MiterJoin);
  FPicture = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
  ClearPicture();
  FWheelTimer.setSingleShot(true);
  FWheelTimer.setInterval(kWheelSettleMs);
  connect(&FWheelTimer, &QTimer::timeout, this, [this] { EndWheelZoom(); });
}

// Any passes left open are closed so the painter ends before the picture it draws on is destroyed.
TCadDraw::~TCadDraw() {
  while (FPassDepth > 0) EndDraw();
}

// ---- picture ----

void TCadDraw::ClearPicture() {
  // Opaque only while the background is: a transparent picture lets what lies beneath show,
  // so the widget must not promise to cover it (old strokes would stay on screen).
  setAttribute(Qt::WA_OpaquePaintEvent, qAlpha(BackgroundColor()) == 255);
  FPicture.fill(QColor::fromRgba(BackgroundColor()));
}

// Open passes are closed first because their painter draws on the image being replaced; each side
// is clamped to at least 1, so x = 0 gives a picture 1 pixel wide.
void TCadDraw::SetBitmapSize(int32_t x, int32_t Y) {
  while (FPassDepth > 0) EndDraw();
  FPicture = QImage(std::max(1, x), std::max(1, Y), QImage::Format_ARGB32_Premultiplied);
  FPicture.setDevicePixelRatio(ScreenScale());
  Redraw();
}

void TCadDraw::BeginDraw() {
  // Passes nest: only the outermost BeginDraw makes the painter, and inner calls only raise the
  // depth.
  if (FPassDepth++ == 0) {
    FPainter = new QPainter(&FPicture);
    FPainter->setRenderHint(QPainter::Antialiasing, FAntialiasing);
    // Work in picture pixels whatever the device pixel ratio.
    FPainter->resetTransform();
    // With a device pixel ratio of 2 the scale is 0.5, which cancels the device's own scaling so
    // one unit is one image pixel.
    FPainter->scale(1 / FPicture.devicePixelRatio(), 1 / FPicture.devicePixelRatio());
  }
}

void TCadDraw::EndDraw() {
  // An EndDraw without a matching BeginDraw is ignored.
  if (FPassDepth == 0) return;
  if (--FPassDepth == 0) {
    FPainter->end();
    delete FPainter;
    FPainter = nullptr;
    // The widget is repainted only when the outermost pass closes.
    update();
  }
}

void TCadDraw::Redraw() {
  ClearPicture();
  // With no elements the picture is only cleared.
  if (Elements().Count() > 0) {
    ComputeCoefficients();
    PaintElements(CadSettings().current_plot_window, CadSettings().redraw_mode);
    // The mode falls back to visible layers after each redraw, so another mode lasts for a single
    // redraw.
    CadSettings().redraw_mode = code(PaintMode::VisibleLayers);
  }
  update();
}

void TCadDraw::PaintElements(int32_t w, int32_t mode) {
  if (!ValidPlotWindow(w)) return;
  BeginDraw();
  const int32_t count = Elements().Count();
  int32_t painted = 0;
  // Count is read again on each step, so the loop stops early if the list becomes shorter while
  // painting.
  for (int32_t i = 0; i < count && i < Elements().Count(); ++i) {
    const TElement& e = Elements()[i];
    if (e.Deleted() || !PaintModeSelects(mode, e)) continue;
    PaintElement(e);
    // Mode 4 is the fast preview, which stops after kPreviewElementCount painted elements.
    if (mode == 4 && ++painted >= kPreviewElementCount) break;
  }
  EndDraw();
  // The axes are painted after the elements, in a pass of their own.
  if (CadSettings().draw_axis_flag) PaintAxis();
}

// An index outside the list is ignored.
void TCadDraw::DrawElement(int32_t Index) {
  if (Index < 0 || Index >= Elements().Count()) return;
  BeginDraw();
  PaintElement(Elements()[Index]);
  EndDraw();
}

void TCadDraw::DrawLayer(int32_t LayerNumber) {
  // Layer modes are the layer plus 9; a layer whose mode has no int32_t paints nothing, as
  // every other layer without a mode.
  constexpr int32_t kLayerModeOffset = code(PaintMode::FirstLayer) - 1;
  // The overflow check stops the addition from wrapping: a layer too large for a mode gets -1, and
  // otherwise layer 3 gets mode 3 + kLayerModeOffset.
  const int32_t mode =
      LayerNumber > INT32_MAX - kLayerModeOffset ? -1 : LayerNumber + kLayerModeOffset;
  // Layers always paint in plot window 1, not in the current window.
  PaintElements(1, mode);
}

void TCadDraw::PaintElement(const TElement& e) {
  if (e.Deleted()) return;
  TAlphaColor color = e.LineColor();
  // While the clipboard is on, highlights are ignored and elements keep their own line colour.
  if (!ClipboardOn()) {
    switch (e.Highlight()) {
      case code(HighlightState::Picked):
      case code(HighlightState::Chain): color = TAlphaColors::Yellow; break;
      case code(HighlightState::Group): color = TAlphaColors::Red; break;
      case code(HighlightState::Erasing): color = BackgroundColor(); break;
      case code(HighlightState::Copy): color = TAlphaColors::Fuchsia; break;
      case code(HighlightState::User): color = kHighlightUserColor; break;
      default: break;
    }
  }
  // c(i) reads coordinate i of the element as a float; coordinates here count from 1.
  auto c = [&e](int32_t i) { return single(e.Coord(i)); };
  switch (e.Type()) {
    case ElementType::Point: DrawPoint2(c(1), c(2), c(3), color); break;
    case ElementType::Line:
      try {
        DrawLine2(c(1), c(2), c(3), c(4), c(5), c(6), color, e.linetype());
      } catch (...) {
        // A line that cannot be drawn must not stop the repaint.
      }
      break;
    case ElementType::Arc:
      DrawArc2(c(1), c(2), c(3), c(4), c(5), c(6), color, e.linetype(), e.view());
      break;
    case ElementType::Circle:
      drawcircle2(c(1), c(2), c(3), c(4), color, e.linetype(), e.view());
      break;
    case ElementType::Text:
      drawtext(c(1), c(2), c(3), c(4), e.FillColor(), e.linetype(), e.view(), e.text());
      break;
    case ElementType::Image:
      drawimage(c(1), c(2), c(3), c(4), static_cast<intptr_t>(e.FillColor()));
      break;
    case ElementType::Ellipse:
      // Ellipses and rectangles take the line colour directly, so a highlight does not recolour
      // them.
      drawellipse(c(1), c(2), c(5), c(6), e.LineColor(), e.linetype(), e.view());
      break;
    case ElementType::Rectangle:
      DrawRectangle(c(1), c(2), c(4), c(5), e.LineColor(), e.FillColor(), e.linetype(), 100);
      break;
    case ElementType::Candle:
      DrawCandle(c(1), static_cast<float>(e.Highlight()), c(2), c(3), c(4), c(5), e.FillColor());
      break;
    default: break;
  }
}

void TCadDraw::PaintAxis() {
  const TSettings& s = CadSettings();
  const int32_t w = s.current_plot_window;
  if (!ValidPlotWindow(w)) return;
  // The axes reach past the view on either side: a screen centre of (-40, 25) and a view height of
  // 100 give c = 140, so each axis runs from -140 to 140.
  const double m = std::max(std::fabs(s.screen_center_x[w]), std::fabs(s.screen_center_y[w]));
  const float c = single(m + s.view_height[w]);
  BeginDraw();
  DrawLine2(-c, 0, 0, c, 0, 0, kAxisColor, 0);
  DrawLine2(0, -c, 0, 0, c, 0, kAxisColor, 0);
  DrawLine2(0, 0, -c, 0, 0, c, kAxisColor, 0);
  EndDraw();
}

void TCadDraw::DrawFastPreview() {
  ClearPicture();
  if (Elements().Count() == 0) return;
  ComputeCoefficients();
  // Mode 4 paints only the first kPreviewElementCount elements that pass the mode, for a quick
  // picture.
  PaintElements(CadSettings().current_plot_window, 4);
  update();
}

// ---- model hooks ----

TControlSize TCadDraw::ControlSize() const {
  return TControlSize{static_cast<float>(width()), static_cast<float>(height())};
}

float TCadDraw::ScreenScale() const {
  const qreal r = devicePixelRatioF();
  // A ratio that is zero, negative or not finite falls back to 1.
  return r > 0 && std::isfinite(r) ? static_cast<float>(r) : 1.0f;
}

void TCadDraw::SetCanvasCursor(TCadCursor Cursor) {
  // Every cursor other than crCross shows as an arrow.
  setCursor(Cursor == TCadCursor::crCross ? Qt::CrossCursor : Qt::ArrowCursor);
}

void TCadDraw::ZoomBoxChanged() { update(); }

// ---- Qt events ----

void TCadDraw::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The zoom box is drawn over the picture on the screen only, so the picture itself never holds
  // it.
  p.drawImage(QPointF(0, 0), FPicture);
  const TZoomBox& box = ZoomBox();
  if (box.Visible) {
    QRectF r(box.Left, box.Top, box.Width, box.Height);
    QPen pen(Qt::white, 1, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Normalising lets a box dragged up or to the left, with a negative width or height, draw
    // correctly.
    p.drawRect(r.normalized());
  }
}

void TCadDraw::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Resized();
}

void TCadDraw::mousePressEvent(QMouseEvent* e) {
  TMouseButton b;
  // Only left, right and middle presses reach the model; Qt's handler runs for every press.
  if (model_button(e->button(), b)) {
    TShiftState s = shift_state(e->buttons(), e->modifiers());
    MouseDown(b, s, single(e->position().x()), single(e->position().y()));
  }
  QWidget::mousePressEvent(e);
}

void TCadDraw::mouseMoveEvent(QMouseEvent* e) {
  // Qt's default handling runs only when MouseMove returns true.
  if (MouseMove(shift_state(e->buttons(), e->modifiers()), single(e->position().x()),
                single(e->position().y())))
    QWidget::mouseMoveEvent(e);
}

void TCadDraw::mouseReleaseEvent(QMouseEvent* e) {
  TMouseButton b;
  bool pass_on = true;
  if (model_button(e->button(), b))
    pass_on = MouseUp(b, shift_state(e->buttons() | e->button(), e->modifiers()),
                      single(e->position().x()), single(e->position().y()));
  if (pass_on) QWidget::mouseReleaseEvent(e);
}

void TCadDraw::wheelEvent(QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  // Only vertical wheel movement zooms; a purely horizontal event has a zero y delta and is
  // skipped.
  if (delta != 0) MouseWheel(delta);
  // Each wheel event starts the wait anew; the full picture comes back once the wheel rests.
  if (WheelZoomPending()) FWheelTimer.start();
  // Every wheel event is accepted, so none passes on to the parent widget.
  e->accept();
}
