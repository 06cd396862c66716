// AddElement and ExtendExtents.
#include "cad/model/CadConstruction.h"

#include <cmath>

#include "cad/model/CadPlanar.h"

namespace {

constexpr int32_t kMinLayer = 1;
constexpr int32_t kMaxLayer = 254;
constexpr int32_t kMinView = code(ElementView::Top);

bool InRange(double c) { return c >= -kMaxElementCoord && c <= kMaxElementCoord; }

// Each bound is tested on its own, so one point can move both min and max. From the empty extents
// (min 9000, max -9000), the point (5, 7) sets min_x = max_x = 5 and min_y = max_y = 7.
void Widen(TSettings& s, double x, double y) {
  if (x > s.max_x) s.max_x = x;
  if (x < s.min_x) s.min_x = x;
  if (y > s.max_y) s.max_y = y;
  if (y < s.min_y) s.min_y = y;
}

}  // namespace

// Widens the extents at once, as ExtentsUpdate::Now does.
int32_t AddElement(TElements& Elements, TSettings& Settings, int32_t Etype, TAlphaColor LineColor,
                   double c1, double c2, double c3, double c4, double c5, double c6,
                   TAlphaColor FillColor, int32_t linetype, int32_t layer,
                   const TTextOrHighlight& TextOrHighlight, int32_t view) {
  return AddElement(Elements, Settings, Etype, LineColor, c1, c2, c3, c4, c5, c6, FillColor,
                    linetype, layer, TextOrHighlight, view, ExtentsUpdate::Now);
}

int32_t AddElement(TElements& Elements, TSettings& Settings, int32_t Etype, TAlphaColor LineColor,
                   double c1, double c2, double c3, double c4, double c5, double c6,
                   TAlphaColor FillColor, int32_t linetype, int32_t layer,
                   const TTextOrHighlight& TextOrHighlight, int32_t view, ExtentsUpdate Extents) {
  // Runs before any type test, so a candle or an empty element with a NaN or infinite coordinate
  // is also rejected, and nothing is appended.
  for (double c : {c1, c2, c3, c4, c5, c6})
    if (!std::isfinite(c)) return 0;

  if (Etype != code(ElementType::Candle)) {
    switch (static_cast<ElementType>(Etype)) {
      case ElementType::Point:
        // Only x and y reject a point; an out-of-range z is kept as 0 instead.
        if (!InRange(c1) || !InRange(c2)) return 0;
        if (!InRange(c3)) c3 = 0;
        break;
      case ElementType::Line:
      case ElementType::Arc:
      case ElementType::Circle:
        // c4 is also held to +-1E9: MakeLine passes the second x there and MakeArc the radius.
        if (!InRange(c1) || !InRange(c2) || !InRange(c4)) return 0;
        if (!InRange(c3)) c3 = 0;
        break;
      default: break;
    }
  }

  // Start and end angles closer than 0.0001 make a full circle. For example, 30 and 30.00005 are
  // stored as 0 and 360.
  if (Etype == code(ElementType::Arc) && std::fabs(c5 - c6) < kFullCircleTolerance) {
    c5 = 0;
    c6 = 360;
  }

  // The element is appended only after every rejection test has passed. An Empty element returns
  // right after its type is set, with no coordinates, colours or extents.
  TElement& e = Elements.Add();
  e.SetEtype(Etype);
  if (Etype == code(ElementType::Empty)) return e.Index();

  const double coords[6] = {c1, c2, c3, c4, c5, c6};
  for (int32_t i = 1; i <= 6; ++i) e.SetCoord(i, coords[i - 1]);
  e.SetLineColor(LineColor);
  e.SetFillColor(FillColor);
  e.SetLinetype(linetype);
  // For example, layer 0 or 255 is stored as 252.
  e.SetLayer(layer >= kMinLayer && layer <= kMaxLayer ? layer : kFallbackLayer);

  // A text takes only the string alternative and its highlight is always Normal. Any other element
  // takes only the intptr_t alternative, so a string passed for a non-text is ignored.
  if (Etype == code(ElementType::Text)) {
    if (const auto* text = std::get_if<std::string>(&TextOrHighlight)) e.SetText(*text);
    e.SetHighlight(code(HighlightState::Normal));
  } else if (const auto* highlight = std::get_if<intptr_t>(&TextOrHighlight)) {
    e.SetHighlight(*highlight);
  }

  e.SetView(view < kMinView ? kMinView : view);

  // The two NoExtents linetypes are stored as linetype / 10 in integer division. On this branch
  // the element never widens the extents and SetDeleted(false) is not called.
  if (linetype == code(Linetype::SolidNoExtents) || linetype == code(Linetype::DashedNoExtents)) {
    e.SetLinetype(linetype / 10);
  } else {
    e.SetDeleted(false);
    // With ExtentsUpdate::Later the caller must run RecomputeExtents after it has added every
    // element.
    if (Extents == ExtentsUpdate::Now) ExtendExtents(Settings, e);
  }
  return e.Index();
}

void ExtendExtents(TSettings& Settings, const TElement& Element) {
  const auto c = [&Element](int32_t i) { return Element.Coord(i); };
  switch (Element.Type()) {
    // Only x and y count; z never affects the extents.
    case ElementType::Point: Widen(Settings, c(1), c(2)); break;
    case ElementType::Line:
      Widen(Settings, c(1), c(2));
      // A line's second end lies in slots 4 and 5.
      Widen(Settings, c(4), c(5));
      break;
    case ElementType::Arc: {
      // The arc's true box: its end points and every axis crossing within its sweep,
      // counter-clockwise from start to end (an end below the start runs on across 0°).
      const double cx = c(1), cy = c(2), r = c(4);
      TDPoint start, end;
      ArcEndPoints(TDArc{{cx, cy, c(3)}, r, c(5), c(6)}, start, end);
      Widen(Settings, start.x, start.y);
      Widen(Settings, end.x, end.y);
      // Both angles are normalised before the counter-clockwise sweep is taken. For an arc at (0,
      // 0) with r 1 running from 350 to 10, the 0° crossing adds (1, 0), so max_x becomes 1
      // although both ends have x of about 0.985.
      const double from = NormalizeAngle(c(5));
      const double sweep = ArcSweep(kArcCounterClockwise, from, NormalizeAngle(c(6)));
      ForEachArcAxisCrossing(cx, cy, r, from, sweep,
                             [&Settings](double x, double y) { Widen(Settings, x, y); });
      break;
    }
    default: break;
  }
  // The clamp runs after every widening, so a point at x 20000 leaves max_x at 10000.
  if (Settings.min_x < -kExtentsLimit) Settings.min_x = -kExtentsLimit;
  if (Settings.min_y < -kExtentsLimit) Settings.min_y = -kExtentsLimit;
  if (Settings.max_x > kExtentsLimit) Settings.max_x = kExtentsLimit;
  if (Settings.max_y > kExtentsLimit) Settings.max_y = kExtentsLimit;
}

// Unlike AddElement, which widens for every element it accepts, this skips deleted elements and
// elements on layers that are not visible.
void RecomputeExtents(const TElements& Elements, TSettings& Settings) {
  // Extents that no element has widened yet.
  constexpr double kEmptyExtentsMin = 9000;
  constexpr double kEmptyExtentsMax = -9000;
  Settings.min_x = Settings.min_y = kEmptyExtentsMin;
  Settings.max_x = Settings.max_y = kEmptyExtentsMax;
  for (int32_t i = 0; i < Elements.Count(); ++i) {
    const TElement& e = Elements[i];
    if (e.Deleted() || !Settings.LayerVisible(e.Layer())) continue;
    ExtendExtents(Settings, e);
  }
}
