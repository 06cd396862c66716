// ICadCanvas: the drawing surface an element paints itself on, implemented by the canvas widget.
#pragma once

#include <cstdint>
#include <string>

#include "geom/CadDrawTypes.h"

// The model paints single elements through this, so it never needs a widget header.
// Coordinates are model units in single precision; the canvas projects them.
class ICadCanvas {
 public:
  virtual ~ICadCanvas() = default;

  // One drawing pass on the picture.
  virtual void BeginDraw() = 0;
  virtual void EndDraw() = 0;

  // Highlight colours are not applied while the canvas renders for the clipboard.
  virtual bool ClipboardOn() const = 0;
  virtual TAlphaColor BackgroundColor() const = 0;

  virtual void DrawPoint2(float x, float Y, float Z, TAlphaColor Color) = 0;
  virtual void DrawLine2(float start_x, float start_y, float start_z, float end_x, float end_y,
                         float end_z, TAlphaColor Color, int32_t linetype) = 0;
  virtual void DrawArc2(float CenterX, float CenterY, float CenterZ, float radius, float StartAngle,
                        float EndAngle, TAlphaColor Color, int32_t linetype, int32_t view) = 0;
  virtual void drawcircle2(float center_x, float center_y, float center_z, float radius,
                           TAlphaColor Color, int32_t linetype, int32_t cdl_view) = 0;
  virtual void drawtext(float x, float Y, float TextWidth, float TextHeight, TAlphaColor Color,
                        int32_t linetype, int32_t cdl_view, const std::string& s) = 0;
  virtual void drawimage(float x, float Y, float ImageWidth, float ImageHeight, intptr_t image) = 0;
  virtual void drawellipse(float center_x, float center_y, float EllipseWidth, float EllipseHeight,
                           TAlphaColor Color, int32_t linetype, int32_t cdl_view) = 0;
  virtual void DrawRectangle(float center_x, float center_y, float RectWidth, float RectHeight,
                             TAlphaColor LineColor, TAlphaColor FillColor, int32_t linetype,
                             int32_t cdl_view) = 0;
  virtual void DrawCandle(float x, float CandleWidth, float Top, float Bottom, float TopWick,
                          float BottomWick, TAlphaColor Color) = 0;
};
