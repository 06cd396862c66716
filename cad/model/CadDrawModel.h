// TCadDrawModel: the CAD canvas without a window (elements, construction, view, zoom, mouse,
// picking).
//
// How the canvas is split
// -----------------------
// This class holds everything of the canvas that can be computed without a window. The
// widget, `class TCadDraw : public QWidget, public TCadDrawModel`, adds only what needs Qt:
//
//  1. The drawing surface: every pure method of ICadCanvas (BeginDraw/EndDraw and the
//     primitives DrawPoint2, DrawLine2, DrawArc2, drawcircle2, drawtext, drawimage,
//     drawellipse, DrawRectangle, DrawCandle). Pixel positions come from ProjectPoint
//     (rotated projection), ProjectFlat (no rotation: texts, rectangles, circles, ellipses,
//     images, the native top-view arc) and PixelLength (radii and sizes). They return
//     std::nullopt for anything that cannot be drawn (a coordinate or view value that is
//     not finite, or no valid plot window); the primitive then draws nothing. For finite
//     input they are finite, whole and within +-kPixelLimit, so values far beyond the
//     picture still keep their direction: clip segments to the picture before handing
//     them to QPainter.
//  2. The hooks below, marked "widget". Redraw, SetBitmapSize and DrawElement are public
//     operations of the canvas; ControlSize, ScreenScale, SetCanvasCursor, ZoomBoxChanged
//     and DrawFastPreview are protected.
//     Redraw must: clear the picture to BackgroundColor(); stop if Elements() is empty;
//     ComputeCoefficients(); in one drawing pass paint, in index order, each element for
//     which PaintModeSelects(CadSettings().redraw_mode, element) holds (in mode 4 stop after
//     kPreviewElementCount painted); paint the axis when draw_axis_flag is set; set
//     redraw_mode back to 1.
//  3. Event translation. Positions are passed in the widget's own coordinates (layout
//     units, QMouseEvent::position()); the model turns them into picture pixels with
//     ScreenScale(). mousePressEvent -> MouseDown; mouseMoveEvent -> MouseMove;
//     mouseReleaseEvent -> MouseUp; wheelEvent -> MouseWheel(angleDelta().y()), and while
//     WheelZoomPending() a single-shot timer of kWheelSettleMs, restarted by each wheel
//     event, that calls EndWheelZoom; resizeEvent -> Resized. MouseMove and MouseUp return false
//     when the control's own handling (the base class handler) must not run. Mouse tracking must be
//     on: the wheel zooms about the last position MouseMove saw.
//  4. OnZoom, OnChangeView and OnPick are plain std::function members; the Sender passed
//     is this model (a TCadDraw can be reached with dynamic_cast).
//
// The settings' per-window arrays are indexed by the plot window number 1 to 4 and every
// pixel value in the settings (Mouse_x, begin_point, plot origins) is a picture pixel.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cad/model/CadConstruction.h"
#include "cad/model/CadDrawSettings.h"
#include "cad/model/CadPlanar.h"
#include "geom/CadCanvas.h"
#include "geom/CadDrawTypes.h"
#include "geom/CadElements.h"

class TCadDrawModel;

using TOnZoomEvent =
    std::function<void(TCadDrawModel& Sender, double Size, double CenterX, double CenterY)>;
using TOnChangeViewEvent = std::function<void(TCadDrawModel& Sender, TDView NewView)>;
using TOnPickEvent =
    std::function<void(TCadDrawModel& Sender, int32_t ElementNumber, const TDPoint& NearEnd,
                       const TDPoint& FarEnd, const TDPoint& Mid, const TDPoint& Closest)>;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Buttons held and modifier keys as one set; the mouse rules compare the whole set.
using TShiftState = uint32_t;
inline constexpr TShiftState ssShift = 1u << 0;
inline constexpr TShiftState ssAlt = 1u << 1;
inline constexpr TShiftState ssCtrl = 1u << 2;
inline constexpr TShiftState ssLeft = 1u << 3;
inline constexpr TShiftState ssRight = 1u << 4;
inline constexpr TShiftState ssMiddle = 1u << 5;
inline constexpr TShiftState ssDouble = 1u << 6;

enum class TCadCursor { crDefault, crCross };

// The rubber band of a zoom box, in the control's layout units. Width and height may be
// negative while the mouse is left of or above the first corner.
struct TZoomBox {
  bool Visible = false;
  float Left = 0;
  float Top = 0;
  float Width = 50;
  float Height = 50;
};

struct TControlSize {
  float Width = 0;
  float Height = 0;
};

struct TPixelSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

struct TPickHit {
  int32_t Index = 0;
  TDPoint NearEnd;
  TDPoint FarEnd;
};

// Projected pixel values are held within this, whatever the zoom.
inline constexpr float kPixelLimit = 1E15f;
// The fast preview paints this many elements.
inline constexpr int32_t kPreviewElementCount = 200;
// Above this many elements a wheel zoom shows the fast preview until the next mouse-up, or
// until the wheel has rested for kWheelSettleMs.
inline constexpr int32_t kWheelPreviewThreshold = 1000;
inline constexpr int32_t kWheelSettleMs = 150;
// view_height never drops below this after a view update.
inline constexpr double kMinViewHeight = 0.04;

class TCadDrawModel : public ICadCanvas {
 public:
  TCadDrawModel();
  ~TCadDrawModel() override;
  TCadDrawModel(const TCadDrawModel&) = delete;
  TCadDrawModel& operator=(const TCadDrawModel&) = delete;

  // ---- owned objects and properties ----
  TSettings& CadSettings() const { return *FSettings; }
  // Replaces the settings object; a null pointer is ignored.
  void SetCadSettings(std::unique_ptr<TSettings> Value);
  TElements& Elements() const { return *FElements; }
  // Copies Value's elements into this canvas's collection.
  void SetElements(const TElements& Value) { FElements->Assign(Value); }
  TElementChain& ElementChain() const { return *FElementChain; }

  TAlphaColor DrawColor() const { return FSettings->CurrentColor; }
  void SetDrawColor(TAlphaColor Value) { FSettings->CurrentColor = Value; }
  bool MousePan() const { return FSettings->mouse_pan; }
  void SetMousePan(bool Value);  // repaints
  bool ShowAxis() const { return FSettings->draw_axis_flag; }
  void SetShowAxis(bool Value);  // repaints
  int32_t CadType() const { return FSettings->cad_type; }
  // 1 CDL, 2 DXF, 3 IGES; any other value is stored as 1.
  void SetCadType(int32_t Value);
  // Fully transparent until set.
  TAlphaColor BackgroundColor() const override { return FBackgroundColor; }
  void SetBackgroundColor(TAlphaColor Value);  // repaints
  bool ClipboardOn() const override { return FSettings->clipboard_on; }

  // Whether a repaint in paint mode Mode paints Element: 0 all, 1 and 4 visible layers
  // (layer 0 to 254), 2 group members, 3 group copies, 10 to 100 layer Mode - 9, others
  // none. Deleted elements never. Mode 4 additionally stops after kPreviewElementCount.
  bool PaintModeSelects(int32_t Mode, const TElement& Element) const;

  // ---- construction (each returns the new index, or 0 when rejected) ----
  // AddElement into any collection, widening this canvas's extents.
  int32_t AddElement(TElements& Elements, int32_t Etype, TAlphaColor LineColor, double c1,
                     double c2, double c3, double c4, double c5, double c6, TAlphaColor FillColor,
                     int32_t linetype, int32_t layer, const TTextOrHighlight& TextOrHighlight,
                     int32_t view);
  int32_t MakePoint(double x, double Y, double Z);
  int32_t MakePointX(const TDPoint& point1);
  int32_t MakeLine(double x1, double y1, double z1, double x2, double y2, double z2);
  int32_t MakeLineX(const TDLine& line1);
  int32_t MakeArc(int32_t view, double x, double Y, double Z, double radius, double StartAngle,
                  double EndAngle);
  // Takes current_view as its view.
  int32_t MakeArcX(const TDArc& Arc1);
  // Stroked in LineColor, not in the current colour.
  int32_t MakeRectangle(double center_x, double center_y, double rect_width, double rect_height,
                        TAlphaColor Fillcolor, TAlphaColor LineColor);
  int32_t MakeText(double x1, double y1, const std::string& s);

  static void ExtendExtents(TSettings& Settings, const TElement& Element) {
    ::ExtendExtents(Settings, Element);
  }
  static double PlanarDistance(double x1, double y1, double x2, double y2) {
    return ::PlanarDistance(x1, y1, x2, y2);
  }
  static double PointAngle(double cx, double cy, double px, double py) {
    return ::PointAngle(cx, cy, px, py);
  }
  static double NormalizeAngle(double a) { return ::NormalizeAngle(a); }

  // ---- group operations (group members have Highlight 2) ----
  // Index 0 adds every element; an index outside the collection does nothing.
  void AddToGroup(int32_t Index);
  void ClearGroup();
  // Deletes the group members and repaints.
  void DeleteGroup();
  // Rotated copies (Highlight 5) of points, lines and arcs about (CenterX, CenterY); without
  // leave the members are erased and deleted, copied or not. Angle 0, or an angle or centre
  // that is not finite, does nothing at all. NumberOfTimes 0 counts as 1.
  void RotateGroup(double angle, double CenterX, double CenterY, int32_t NumberOfTimes, bool leave);
  // Shifted copies (Highlight 5); without leave the members are deleted (not erased from
  // the picture), also when NumberOfTimes < 1 makes no copies. An offset that is not
  // finite does nothing at all.
  void ShiftGroup(double X, double Y, double Z, int32_t NumberOfTimes, bool leave);
  // Removes (destroys) duplicates of points, lines (either direction) and arcs within
  // 0.0005 per coordinate, deleted ones included; returns how many were removed.
  int32_t DeleteDuplicates(bool AllLayers);
  // Moves every non-deleted element by (-X, -Y, -Z); an offset that is not finite does
  // nothing.
  void ShiftAllElements(double X, double Y, double Z);
  // Fills ElementChain() with copies of the lines and arcs joined end to end from
  // StartElement, each copy's Tag holding the index it copies; members get Highlight 8 and
  // are repainted with DrawElement. Pass EndElement = nullptr when there is none (then the
  // start is excluded from the search). ChainEndPoint is the running end point when the
  // search stops, for whatever reason (no follower, 301 followers, 10000 passes). A
  // StartElement that is neither a line nor an arc makes a chain of itself alone that ends
  // at StartPoint. StartElement may be an entry of ElementChain() itself.
  void MakeElementChain(TElement& StartElement, const TElement* EndElement,
                        const TDPoint& StartPoint, int32_t StartSearch, int32_t EndSearch);

  // ---- view ----
  void ComputeCoefficients();
  // Pixel of a model point in the active window (rotated in windows 2 to 4), projected
  // values in single precision, rounded half to even.
  std::optional<TPointF> ProjectPoint(double x, double y, double z) const;
  // Pixel of projected (x, y) in the active window, without rotation.
  std::optional<TPointF> ProjectFlat(double x, double y) const;
  // round(Length * xscale) of the active window.
  std::optional<float> PixelLength(double Length) const;
  // xscale[w] := (h / 2) / view_height[w]. view_height is first held to its limits (see
  // UpdateView); an h that is not positive and finite leaves the scale as it is.
  void ComputeScale(int32_t w, float h);
  // Modes: 0 fit the extents, 2 previous view, 3 double view_height, 4 halve it, 5 divide
  // it by factor (a factor of 0 or not finite changes nothing), any other value only
  // rescales. Then view_height below 0.04 becomes 0.04 and one that is not finite becomes
  // 10, a centre that is not finite becomes 0, and scale and origin follow.
  void UpdateView(double mode, float factor);
  // Zooms window w to the pixel box; W x H is the picture. Nothing happens for a box of no
  // width or height, or a picture of no width or height.
  void ZoomToBox(int32_t w, int32_t W, int32_t H, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // The model point under picture pixel (px, py) of window w; the origin for an invalid w.
  TDPoint PixelToModel(int32_t w, int32_t px, int32_t py) const;
  // PixelToModel in the active window; x and Y are picture pixels, truncated.
  TDPoint PixelToCoord(float x, float Y) const;
  // The fixed isometric mapping; z of the result is 0.
  static TDPoint IsoProject(double p, double q, double r);
  void SetExtents();
  void SetStandardAngles(int32_t w);
  // vTOP while current_plot_window holds no valid window.
  TDView view() const;
  void SetView(TDView V);
  // Angles that are not finite are ignored.
  void RotateView(double x, double Y, double Z);
  double CenterX() const;
  double CenterY() const;
  // Takes effect at the next view update; values that are not finite are ignored.
  void SetCenterX(double Value);
  void SetCenterY(double Value);
  void ViewCenter(double x, double Y);
  double ViewSize() const;
  void SetViewSize(double Value);
  void SetScale(double x);
  // Moves the drawing so that (x, Y, Z) becomes the origin, then repaints.
  void NewOrigin(double x, double Y, double Z);
  // The control's size times the screen scale, each truncated: the picture's pixels.
  TPixelSize GetPixelSize() const;

  // ---- zoom and pan ----
  void ZoomAll();
  void ZoomDouble();
  void ZoomHalf();
  void ZoomLast();
  // A factor of 0 or not finite is ignored (no repaint, no event).
  void ZoomByFactor(float factor);
  // Picture pixel corners. Ignored while the picture has no width or height.
  void ZoomWindow(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void PickZoomWindow();
  // Moves the view centre by projected units and repaints; non-finite offsets are ignored.
  // Scale and origin then follow the picture's pixels like every view update.
  void Pan(double x, double Y);
  bool ZoomWindowArmed() const { return FZoomWindow; }
  const TZoomBox& ZoomBox() const { return FZoomBox; }
  bool WheelZoomPending() const { return FWheelZoomFlag; }

  // ---- mouse and resize (positions in the control's layout units) ----
  // Shift is compared as a whole set: middle, or ctrl+left, drags a pan while MousePan is
  // on; alt+left rotates; left alone drags an armed zoom box. MouseDown never stops the
  // control's own handling; MouseMove and MouseUp return false where it must not run (zoom
  // box). A mouse-up without the zoom box's mouse-down only disarms the zoom box.
  void MouseDown(TMouseButton Button, TShiftState Shift, float X, float Y);
  bool MouseMove(TShiftState Shift, float X, float Y);
  bool MouseUp(TMouseButton Button, TShiftState Shift, float X, float Y);
  // A positive delta zooms out by 1.1, any other in by 0.9, about the last mouse position:
  // the projected point under the mouse stays under it, in every window. Above
  // kWheelPreviewThreshold elements it draws the fast preview until the next mouse-up or
  // EndWheelZoom (the widget's timer, kWheelSettleMs after the last wheel event).
  void MouseWheel(int32_t WheelDelta);
  // Brings the full picture back after a wheel zoom's preview; nothing when none is shown.
  void EndWheelZoom();
  // After a size change: resizes the picture and fits the drawing. Ignored while the
  // control has no width or height.
  void Resized();

  // ---- picking ----
  void Pick(bool active = true);
  TDFilter PickFilter() const;
  void SetPickFilter(TDFilter Value);
  static bool FilterAdmits(int32_t filter, int32_t Etype);
  void PickAt(int32_t filter, int32_t px, int32_t py);
  // The pickable element nearest picture pixel (px, py); none in the isometric view.
  std::optional<TPickHit> FindNearest(int32_t px, int32_t py, int32_t filter) const;
  bool HitElement(const TElement& Element, const TDPoint& P, double scale, double tol,
                  TDPoint& NearEnd, TDPoint& FarEnd) const;
  bool HitPoint(const TElement& Element, const TDPoint& P, double scale, double tol) const;
  bool HitLine(const TElement& Element, const TDPoint& P, double scale, double tol,
               TDPoint& NearEnd, TDPoint& FarEnd) const;
  bool HitArc(const TElement& Element, const TDPoint& P, double scale, double tol, TDPoint& NearEnd,
              TDPoint& FarEnd) const;
  // Nearest point in model x and y: the foot on a line, the circle's point towards P for
  // an arc, the element's own point for points, texts, arrows and every other type.
  static TDPoint ClosestPoint(const TElement& Element, const TDPoint& P);

  // ---- files (CDL, DXF, IGES: CadFiles.h) ----
  // Writes the elements in the format of CadType: 2 DXF, 3 IGES, any other CDL. Returns
  // false, with the reason in Error, when the file could not be written; an existing file
  // of that name is then left as it was.
  bool SaveToFile(const std::string& filename, std::string* Error = nullptr);
  // 1 when no file of that name exists (nothing else happens); otherwise, after clearing
  // merge_cad and abort2, resetting the view planes (1 the identity, 2 to 4 undefined) and
  // reading the file in the format of CadType (3 IGES, 2 DXF, any other CDL, which sets
  // CadType to 1): 0 when elements were read, 1 when the file gave none (it could not be
  // read, held junk or only entities the reader does not take); Error then says why.
  int32_t LoadFromFile(const std::string& filename, std::string* Error = nullptr);

  // ---- events ----
  TOnZoomEvent OnZoom;
  TOnChangeViewEvent OnChangeView;
  TOnPickEvent OnPick;

  // ---- widget: public operations ----
  // Repaints the whole picture (see the top of this file).
  virtual void Redraw() {}
  // Gives the picture x by Y pixels, then repaints.
  virtual void SetBitmapSize(int32_t, int32_t) {}
  // Paints element Index over the current picture; nothing for an index outside.
  virtual void DrawElement(int32_t) {}

 protected:
  // ---- widget: hooks ----
  // The control's size in layout units.
  virtual TControlSize ControlSize() const = 0;
  // Picture pixels per layout unit; anything not positive and finite counts as 1.
  virtual float ScreenScale() const { return 1; }
  virtual void SetCanvasCursor(TCadCursor) {}
  // The zoom box overlay must now show ZoomBox() (visible or hidden).
  virtual void ZoomBoxChanged() {}
  // Clear the picture and paint the fast preview: paint mode 4.
  virtual void DrawFastPreview() {}

  void DoZoom();
  void DoChangeView();
  float PictureScale() const;

 private:
  TDPoint PixelToProjected(int32_t w, int32_t px, int32_t py) const;
  std::optional<TPointF> ToPixel(int32_t w, float Xp, float Yp) const;
  void HoldViewLimits(int32_t w);
  void PlaceOrigin(int32_t w, int32_t W, int32_t H);
  void FitExtents(int32_t w, int32_t W, int32_t H);
  void MousePanStep(float X, float Y);
  void MouseRotateStep(float X, float Y);

  std::unique_ptr<TSettings> FSettings;
  std::unique_ptr<TElements> FElements;
  std::unique_ptr<TElementChain> FElementChain;
  TAlphaColor FBackgroundColor = 0;
  bool FZoomWindow = false;
  // Set by the mouse-down that starts a zoom box, so that a mouse-up without one zooms nowhere.
  bool FZoomBoxPlaced = false;
  TZoomBox FZoomBox;
  bool FWheelZoomFlag = false;
};
