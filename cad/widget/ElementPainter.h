// Paints the elements of a canvas model as vectors onto any QPainter: the printer's page, a
// PDF writer, an image. It projects through the model's current view, so the caller sets
// the view (scale and origin) for the device first; nothing of the model is changed.
#pragma once

#include <QPen>
#include <QPointF>

#include "cad/model/CadDrawModel.h"

class QPainter;

// How the strokes look on paper.
struct PageStyle {
  bool monochrome = false;  // every stroke black
  float stroke_width = 0;   // in the device's units; 0 the thinnest line
};

class ElementPainter {
 public:
  ElementPainter(const TCadDrawModel& model, QPainter& painter, PageStyle style);

  // Points, lines and arcs that are not deleted and lie on a visible layer, in order.
  void paint(const TElements& elements);
  void paint_element(const TElement& element);

 private:
  TAlphaColor page_color(const TElement& element) const;
  void select_pen(TAlphaColor color, int32_t linetype);
  void line(const TDPoint& a, const TDPoint& b, TAlphaColor color, int32_t linetype);
  void point(const TDPoint& p, TAlphaColor color);
  void arc(const TElement& element, TAlphaColor color);

  const TCadDrawModel& model_;
  QPainter& painter_;
  PageStyle style_;
  QPen pen_;
};

// Paints `elements` of `model` onto `painter` as the model's view shows them on its canvas,
// enlarged `factor` times and moved by `offset` (device units): the view's scale and origin
// are scaled for the page while painting and put back afterwards, however painting ends.
// print_on is set meanwhile, and the painter's font is the printing font (Arial, 10 points).
void paint_enlarged_view(TCadDrawModel& model, const TElements& elements, QPainter& painter,
                         PageStyle style, double factor, QPointF offset);
