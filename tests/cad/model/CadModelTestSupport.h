// Test double of the canvas: a window-less TCadDrawModel that records repaints, hooks and drawing
// calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cad/model/CadDrawModel.h"

namespace cadmodel_test {

// One primitive the canvas was asked to paint: the operation's name and its colour. For a
// rectangle this is the line colour, and for an image it is always 0.
struct TDrawCall {
  std::string Op;
  TAlphaColor Color = 0;
};

// Overrides the drawing model's virtual hooks so that nothing reaches a window. Each repaint,
// preview, zoom-box change, cursor change, bitmap resize, element paint and primitive call is
// counted or appended in call order, so a test can compare these records before and after an
// operation.
class TFakeCanvas : public TCadDrawModel {
 public:
  // Width and height come back from ControlSize and the scale from ScreenScale. The defaults give
  // a 400 by 300 control at scale 1.
  explicit TFakeCanvas(float Width = 400, float Height = 300, float PictureScale = 1)
      : Size{Width, Height}, Scale(PictureScale) {}

  TControlSize Size;
  float Scale = 1;

  // These counters start at 0 and only ever grow, so a test reads the change an operation made.
  int RedrawCount = 0;
  int PreviewCount = 0;
  int ZoomBoxChanges = 0;
  // One per BeginDraw call, that is, one per drawing pass.
  int Passes = 0;
  // Element indices in the order DrawElement received them, out-of-range ones left out.
  std::vector<int32_t> DrawnElements;
  // Highlight of each element at the moment DrawElement painted it.
  std::vector<intptr_t> DrawnHighlights;
  std::vector<TDrawCall> Calls;
  std::vector<std::pair<int32_t, int32_t>> BitmapSizes;
  std::vector<TCadCursor> Cursors;

  // As the widget does: the rotation is brought up to date by every repaint.
  void Redraw() override {
    ++RedrawCount;
    // Coefficients are recomputed only when at least one element exists. Every repaint, even on an
    // empty drawing, leaves redraw_mode at 1.
    if (Elements().Count() > 0) ComputeCoefficients();
    CadSettings().redraw_mode = 1;
  }
  // Each resize is both recorded and counted as a repaint.
  void SetBitmapSize(int32_t x, int32_t Y) override {
    BitmapSizes.emplace_back(x, Y);
    Redraw();
  }
  void DrawElement(int32_t Index) override {
    // An index outside the element list is dropped without being recorded. This keeps
    // DrawnElements and DrawnHighlights the same length.
    if (Index < 0 || Index >= Elements().Count()) return;
    DrawnElements.push_back(Index);
    DrawnHighlights.push_back(Elements()[Index].Highlight());
  }

  void BeginDraw() override { ++Passes; }
  void EndDraw() override {}
  void DrawPoint2(float, float, float, TAlphaColor Color) override {
    Calls.push_back({"point", Color});
  }
  void DrawLine2(float, float, float, float, float, float, TAlphaColor Color, int32_t) override {
    Calls.push_back({"line", Color});
  }
  void DrawArc2(float, float, float, float, float, float, TAlphaColor Color, int32_t,
                int32_t) override {
    Calls.push_back({"arc", Color});
  }
  void drawcircle2(float, float, float, float, TAlphaColor Color, int32_t, int32_t) override {
    Calls.push_back({"circle", Color});
  }
  void drawtext(float, float, float, float, TAlphaColor Color, int32_t, int32_t,
                const std::string&) override {
    Calls.push_back({"text", Color});
  }
  void drawimage(float, float, float, float, intptr_t) override { Calls.push_back({"image", 0}); }
  void drawellipse(float, float, float, float, TAlphaColor Color, int32_t, int32_t) override {
    Calls.push_back({"ellipse", Color});
  }
  void DrawRectangle(float, float, float, float, TAlphaColor LineColor, TAlphaColor, int32_t,
                     int32_t) override {
    Calls.push_back({"rectangle", LineColor});
  }
  void DrawCandle(float, float, float, float, float, float, TAlphaColor Color) override {
    Calls.push_back({"candle", Color});
  }

  // Short names for the settings in tests.
  TSettings& S() const { return CadSettings(); }
  // The plot window currently chosen in the settings.
  int32_t W() const { return CadSettings().current_plot_window; }

 protected:
  TControlSize ControlSize() const override { return Size; }
  float ScreenScale() const override { return Scale; }
  void SetCanvasCursor(TCadCursor Cursor) override { Cursors.push_back(Cursor); }
  void ZoomBoxChanged() override { ++ZoomBoxChanges; }
  void DrawFastPreview() override { ++PreviewCount; }
};

// The picture pixel of a model point, which must be drawable.
inline TPointF Pixel(const TCadDrawModel& Canvas, double x, double y, double z = 0) {
  // A point that cannot be projected fails the test but still returns a default point, so the
  // caller can go on.
  const auto p = Canvas.ProjectPoint(x, y, z);
  EXPECT_TRUE(p.has_value());
  return p.value_or(TPointF{});
}

}  // namespace cadmodel_test
