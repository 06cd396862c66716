// The roll lines on the result drawing.
#include "cone/Drawings.h"
#include "cone/Marking.h"
#include "geom/CadCodes.h"

void draw_roll_lines(TCadDrawModel& canvas, const CalculationState& state, double step,
                     const DrawingColors& colors) {
  TElements& els = canvas.Elements();
  // Deleting from the back keeps the indices not yet visited valid. Old roll lines are removed
  // even when the step then draws nothing.
  for (int32_t i = els.Count() - 1; i >= 0; --i)
    if (els[i].Layer() == kMarkLayer) els.Delete(i);
  if (!(step > 0)) return;
  TSettings& s = canvas.CadSettings();
  // The current layer, linetype and colour are saved here and restored after the lines are made,
  // so the canvas settings end as they were found.
  const int32_t layer = s.current_layer, linetype = s.current_linetype;
  const TAlphaColor color = s.CurrentColor;
  s.current_layer = kMarkLayer;
  s.current_linetype = code(Linetype::Dashed);
  s.CurrentColor = colors.marks;
  for (const TDLine& l : roll_lines(piece_outline(state), step))
    canvas.MakeLine(l.Point1.x, l.Point1.y, 0, l.Point2.x, l.Point2.y, 0);
  s.current_layer = layer;
  s.current_linetype = linetype;
  s.CurrentColor = color;
}
