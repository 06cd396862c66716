// TCadDraw: the CAD canvas widget — the picture, the drawing primitives on it, and the
// translation of Qt events into the canvas model.
#pragma once

#include <QImage>
#include <QPen>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/model/CadDrawModel.h"

class QPainter;

class TCadDraw : public QWidget, public TCadDrawModel {
  Q_OBJECT

 public:
  explicit TCadDraw(QWidget* parent = nullptr);
  ~TCadDraw() override;

  std::string Version() const { return "3.0.0.0"; }
  const QImage& Picture() const { return FPicture; }
  // Strokes on the picture are antialiased unless this is turned off (on by default).
  bool Antialiasing() const { return FAntialiasing; }
  void SetAntialiasing(bool Value) { FAntialiasing = Value; }

  // ---- repaint ----
  void Redraw() override;
  void SetBitmapSize(int32_t x, int32_t Y) override;
  void DrawElement(int32_t Index) override;
  // Paints the elements of one layer over the picture.
  void DrawLayer(int32_t LayerNumber);
  void DrawAxis() { PaintAxis(); }
  void ClearPicture();
  void PaintElements(int32_t w, int32_t mode);
  void PaintElement(const TElement& Element);
  void PaintAxis();

  // ---- drawing surface (one pass on the picture) ----
  void BeginDraw() override;
  void EndDraw() override;

  // ---- primitives without a pass of their own ----
  void DrawLine2(float start_x, float start_y, float start_z, float end_x, float end_y, float end_z,
                 TAlphaColor Color, int32_t linetype) override;
  void DrawPoint2(float x, float Y, float Z, TAlphaColor Color) override;
  void DrawArc2(float CenterX, float CenterY, float CenterZ, float radius, float StartAngle,
                float EndAngle, TAlphaColor Color, int32_t linetype, int32_t view) override;
  void StrokeArc(float CenterX, float CenterY, float CenterZ, float radius, float StartAngle,
                 float EndAngle, TAlphaColor Color, int32_t linetype, int32_t view);
  void drawcircle2(float center_x, float center_y, float center_z, float radius, TAlphaColor Color,
                   int32_t linetype, int32_t cdl_view) override;
  void DrawCircle(float x, float Y, float Z, float radius, bool Filled);
  void drawtext(float x, float Y, float TextWidth, float TextHeight, TAlphaColor Color,
                int32_t linetype, int32_t cdl_view, const std::string& s) override;
  void drawimage(float x, float Y, float ImageWidth, float ImageHeight, intptr_t image) override;
  void drawellipse(float center_x, float center_y, float EllipseWidth, float EllipseHeight,
                   TAlphaColor Color, int32_t linetype, int32_t cdl_view) override;
  void DrawRectangle(float center_x, float center_y, float RectWidth, float RectHeight,
                     TAlphaColor LineColor, TAlphaColor FillColor, int32_t linetype,
                     int32_t cdl_view) override;
  void DrawCandle(float x, float CandleWidth, float Top, float Bottom, float TopWick,
                  float BottomWick, TAlphaColor Color) override;

  // ---- primitives that open their own pass ----
  void DrawLine(float x1, float y1, float z1, float x2, float y2, float z2);
  void DrawLineX(const TDLine& line1);
  void DrawPoint(float x, float Y, float Z);
  void DrawPointX(const TDPoint& point1);
  void DrawArc(float CenterX, float CenterY, float CenterZ, float radius, float StartAngle,
               float EndAngle, int32_t view);
  void DrawArcX(const TDArc& Arc1);
  void DrawPolygon(const std::vector<TPointF>& PolyPoints, TAlphaColor Fill);
  void DrawFilledPolygon(const std::vector<TPointF>& PolyPoints, TAlphaColor Fill);
  void DrawPie(float x, float Y, float radius, float StartAngle, float EndAngle);

  // ---- pens ----
  void SelectPen(TAlphaColor Color, int32_t linetype);
  void SelectScreenPen(TAlphaColor Color, int32_t linetype);

  // ---- printing (on the application's printer, TCadPrinter, through ElementPainter) ----
  // Without a start point: a document of its own. With one: into the document the
  // caller began, at StartPoint, the canvas width becoming `scale` times the page
  // width; returns the printer y just below the drawing. The screen view is unchanged.
  void PrintCad();
  int32_t PrintCad(TPointF StartPoint, float scale);
  int32_t PrintElements(const TElements& elements, TPointF StartPoint, float width, float scale);
  void PrintBMP();
  int32_t PrintBMP(TPointF StartPoint, float scale);
  int32_t PrintBitmap(const QImage& bitmap, TPointF StartPoint, float width, float height,
                      float scale);

  // The picture's fill colour, used by texts and filled circles.
  TAlphaColor PictureFillColor() const { return FFillColor; }

 protected:
  // ---- model hooks ----
  TControlSize ControlSize() const override;
  float ScreenScale() const override;
  void SetCanvasCursor(TCadCursor Cursor) override;
  void ZoomBoxChanged() override;
  void DrawFastPreview() override;

  // ---- Qt events ----
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  // The painter of the open pass; opens a pass for the call when none is open.
  class PassGuard;
  void StrokeLine(QPainter& p, double x1, double y1, double x2, double y2);
  void ApplyDash(int32_t linetype);

  QImage FPicture;
  QPainter* FPainter = nullptr;  // the open drawing pass on the picture
  int FPassDepth = 0;
  QPen FPen;                  // the picture's stroke
  TAlphaColor FPenColor = 0;  // FPen's colour, once FPenColorSet
  bool FPenColorSet = false;
  int32_t FPenDash = -1;  // dash kind last put in FPen; -1 before the first
  TAlphaColor FFillColor = 0xFFFFFFFF;
  bool FAntialiasing = true;
  // Brings the full picture back kWheelSettleMs after the last wheel event of a zoom that
  // showed the preview.
  QTimer FWheelTimer;
};
