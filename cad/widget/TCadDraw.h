// TCadDraw: the CAD canvas widget.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "CadDrawTypes.h"

class TCadDraw : public QWidget {
  Q_OBJECT

 public:
  explicit TCadDraw(QWidget* parent = nullptr);

  std::string Version() const { return "3.0.0.0"; }

  TAlphaColor BackgroundColor() const { return background_; }
  void SetBackgroundColor(TAlphaColor c);

  // Empties the drawing.
  void ClearElements();
  // Repaints the picture from the elements.
  void Redraw();
  // Recomputes the drawing extents and fits the view to them.
  void SetExtents();
  void ZoomAll();

  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void SetBitmapSize();

  TAlphaColor background_ = 0xFFFFFFFF;
  QImage picture_;
};
