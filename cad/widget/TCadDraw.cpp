// TCadDraw: picture management and painting.
#include "TCadDraw.h"

#include <QPainter>
#include <QResizeEvent>

TCadDraw::TCadDraw(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(1, 1);
}

void TCadDraw::SetBackgroundColor(TAlphaColor c) {
  background_ = c;
  Redraw();
}

void TCadDraw::ClearElements() {}

void TCadDraw::SetExtents() {}

void TCadDraw::ZoomAll() { Redraw(); }

void TCadDraw::SetBitmapSize() {
  const qreal dpr = devicePixelRatioF();
  const QSize px(qMax(1, qRound(width() * dpr)), qMax(1, qRound(height() * dpr)));
  if (picture_.size() != px) {
    picture_ = QImage(px, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(dpr);
  }
}

void TCadDraw::Redraw() {
  SetBitmapSize();
  picture_.fill(QColor::fromRgba(background_));
  update();
}

void TCadDraw::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(QPoint(0, 0), picture_);
}

void TCadDraw::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Redraw();
}
