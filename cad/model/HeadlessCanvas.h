// A canvas model with no picture: it holds elements, settings and the view like any canvas
// and paints nothing. The drawings are built on it where there is no window (the cone
// core's tests, the command line); a painter draws its elements onto a page when needed.
#pragma once

#include "cad/model/CadDrawModel.h"

class HeadlessCanvas : public TCadDrawModel {
 public:
  // The size the view is fitted to, in pixels.
  explicit HeadlessCanvas(float width = 800, float height = 600) : size_{width, height} {}

  void BeginDraw() override {}
  void EndDraw() override {}
  void DrawPoint2(float, float, float, TAlphaColor) override {}
  void DrawLine2(float, float, float, float, float, float, TAlphaColor, int32_t) override {}
  void DrawArc2(float, float, float, float, float, float, TAlphaColor, int32_t, int32_t) override {}
  void drawcircle2(float, float, float, float, TAlphaColor, int32_t, int32_t) override {}
  void drawtext(float, float, float, float, TAlphaColor, int32_t, int32_t,
                const std::string&) override {}
  void drawimage(float, float, float, float, intptr_t) override {}
  void drawellipse(float, float, float, float, TAlphaColor, int32_t, int32_t) override {}
  void DrawRectangle(float, float, float, float, TAlphaColor, TAlphaColor, int32_t,
                     int32_t) override {}
  void DrawCandle(float, float, float, float, float, float, TAlphaColor) override {}

 protected:
  TControlSize ControlSize() const override { return size_; }

 private:
  TControlSize size_;
};
