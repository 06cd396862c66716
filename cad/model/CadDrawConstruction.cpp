// TCadDrawModel: element construction, group operations, duplicates, origin shift and chains.
#include <algorithm>
#include <cmath>

#include "cad/model/CadDrawModel.h"
#include "calc/CadCalc.h"
#include "geom/ElementGeometry.h"

namespace {

constexpr int32_t kDefaultView = code(ElementView::Top);
// Every element made by the Make methods starts with Highlight 0.
constexpr intptr_t kNoHighlight = 0;
// Coordinates within this of each other count as equal for duplicates.
constexpr double kDuplicateTolerance = 0.0005;
// The chain search ends after this many passes, or once this many elements follow the start.
constexpr int32_t kChainPasses = 10000;
constexpr int32_t kChainFollowLimit = 300;
// Rotated angles are wrapped by one subtraction of this.
constexpr double kFullTurn = 360;

bool Finite(double a, double b, double c) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

// The test is inclusive: 1.0 and 1.0004 count as equal, 1.0 and 1.001 do not.
bool Same(double a, double b) { return std::fabs(a - b) <= kDuplicateTolerance; }

// Compares three consecutive slots. For example, (a, 1, b, 4) matches a's first point against b's
// second point.
bool SameSlots(const TElement& a, int32_t fromA, const TElement& b, int32_t fromB) {
  for (int32_t k = 0; k < 3; ++k)
    if (!Same(a.Coord(fromA + k), b.Coord(fromB + k))) return false;
  return true;
}

// The Etype must match, and the layer only when AllLayers is false. An arc must match in centre
// (slots 1 to 3) and in radius and both angles (slots 4 to 6). Every type other than point, line
// and arc never counts as a duplicate.
bool IsDuplicate(const TElement& a, const TElement& b, bool AllLayers) {
  if (a.Etype() != b.Etype()) return false;
  if (!AllLayers && a.Layer() != b.Layer()) return false;
  switch (a.Type()) {
    case ElementType::Point: return SameSlots(a, 1, b, 1);
    case ElementType::Line:
      return (SameSlots(a, 1, b, 1) && SameSlots(a, 4, b, 4)) ||
             (SameSlots(a, 1, b, 4) && SameSlots(a, 4, b, 1));
    case ElementType::Arc: return SameSlots(a, 1, b, 1) && SameSlots(a, 4, b, 4);
    default: return false;
  }
}

// (x, y) turned by a degrees about c, keeping its distance from c.
void RotateAbout(double cx, double cy, double a, double& x, double& y) {
  // Polar rotation: the distance to the centre is kept and a is added to the point's angle, so a
  // point on the centre stays there.
  const double d = TrueDistance(cx, cy, x, y);
  const double t = (PointAngle(cx, cy, x, y) + a) / kCadDegrees;
  x = cx + d * std::cos(t);
  y = cy + d * std::sin(t);
}

// The two ends of a line or an arc in x and y.
void ElementEnds(const TElement& e, TDPoint& start, TDPoint& end) {
  // Anything that is not an arc is read as a line, so call this only for Chainable elements. z is
  // dropped.
  if (e.Type() == ElementType::Arc) {
    ArcEndPoints(element_arc(e), start, end);
  } else {
    const TDLine line = element_line(e);
    start.x = line.Point1.x;
    start.y = line.Point1.y;
    end.x = line.Point2.x;
    end.y = line.Point2.y;
  }
}

bool Chainable(const TElement& e) {
  return e.Type() == ElementType::Line || e.Type() == ElementType::Arc;
}

}  // namespace

// Always widens this canvas's extents at once, whichever collection receives the element.
int32_t TCadDrawModel::AddElement(TElements& Elements, int32_t Etype, TAlphaColor LineColor,
                                  double c1, double c2, double c3, double c4, double c5, double c6,
                                  TAlphaColor FillColor, int32_t linetype, int32_t layer,
                                  const TTextOrHighlight& TextOrHighlight, int32_t view) {
  return ::AddElement(Elements, *FSettings, Etype, LineColor, c1, c2, c3, c4, c5, c6, FillColor,
                      linetype, layer, TextOrHighlight, view);
}

// Takes the current colour, linetype and layer, with a fill of 0.
int32_t TCadDrawModel::MakePoint(double x, double Y, double Z) {
  const TSettings& s = *FSettings;
  return AddElement(*FElements, code(ElementType::Point), s.CurrentColor, x, Y, Z, 0, 0, 0, 0,
                    s.current_linetype, s.current_layer, kNoHighlight, kDefaultView);
}

int32_t TCadDrawModel::MakePointX(const TDPoint& point1) {
  return MakePoint(point1.x, point1.y, point1.z);
}

int32_t TCadDrawModel::MakeLine(double x1, double y1, double z1, double x2, double y2, double z2) {
  const TSettings& s = *FSettings;
  return AddElement(*FElements, code(ElementType::Line), s.CurrentColor, x1, y1, z1, x2, y2, z2, 0,
                    s.current_linetype, s.current_layer, kNoHighlight, kDefaultView);
}

int32_t TCadDrawModel::MakeLineX(const TDLine& line1) {
  return MakeLine(line1.Point1.x, line1.Point1.y, line1.Point1.z, line1.Point2.x, line1.Point2.y,
                  line1.Point2.z);
}

// Slots hold the centre x, y, z, then the radius, the start angle and the end angle. Only these
// arcs take a view argument; the other Make methods use kDefaultView.
int32_t TCadDrawModel::MakeArc(int32_t view, double x, double Y, double Z, double radius,
                               double StartAngle, double EndAngle) {
  const TSettings& s = *FSettings;
  return AddElement(*FElements, code(ElementType::Arc), s.CurrentColor, x, Y, Z, radius, StartAngle,
                    EndAngle, 0, s.current_linetype, s.current_layer, kNoHighlight, view);
}

int32_t TCadDrawModel::MakeArcX(const TDArc& Arc1) {
  return MakeArc(FSettings->current_view, Arc1.Center.x, Arc1.Center.y, Arc1.Center.z, Arc1.r,
                 Arc1.sa, Arc1.ea);
}

// The slots hold the centre x, y, 0, the width and the height. A rectangle passes no range check
// in AddElement and never widens the extents.
int32_t TCadDrawModel::MakeRectangle(double center_x, double center_y, double rect_width,
                                     double rect_height, TAlphaColor Fillcolor,
                                     TAlphaColor LineColor) {
  const TSettings& s = *FSettings;
  return AddElement(*FElements, code(ElementType::Rectangle), LineColor, center_x, center_y, 0,
                    rect_width, rect_height, 0, Fillcolor, s.current_linetype, s.current_layer,
                    kNoHighlight, kDefaultView);
}

// Passing the string selects the text alternative, so the text is stored with Highlight Normal and
// z 0.
int32_t TCadDrawModel::MakeText(double x1, double y1, const std::string& s) {
  const TSettings& st = *FSettings;
  return AddElement(*FElements, code(ElementType::Text), st.CurrentColor, x1, y1, 0, 0, 0, 0, 0,
                    st.current_linetype, st.current_layer, s, kDefaultView);
}

// Because 0 means the whole collection, the first element cannot be added on its own. Deleted
// elements are repainted but never highlighted.
void TCadDrawModel::AddToGroup(int32_t Index) {
  const int32_t count = FElements->Count();
  if (Index < 0 || Index >= count) return;
  // Index 0 stands for the whole collection.
  const int32_t last = Index == 0 ? count - 1 : Index;
  for (int32_t i = Index; i <= last; ++i) {
    TElement& e = (*FElements)[i];
    if (!e.Deleted()) e.SetHighlight(code(HighlightState::Group));
    e.Draw();
  }
}

// Every non-deleted element goes back to Normal, including copies and chain members, not only
// group members.
void TCadDrawModel::ClearGroup() {
  for (int32_t i = 0; i < FElements->Count(); ++i) {
    TElement& e = (*FElements)[i];
    if (!e.Deleted()) e.SetHighlight(code(HighlightState::Normal));
    e.Draw();
  }
}

// Members are only marked deleted. Their highlight is reset so that they no longer count as group
// members, and the picture is repainted once at the end.
void TCadDrawModel::DeleteGroup() {
  for (int32_t i = 0; i < FElements->Count(); ++i) {
    TElement& e = (*FElements)[i];
    if (!e.Deleted() && e.Highlight() == code(HighlightState::Group)) {
      e.SetDeleted(true);
      e.SetHighlight(code(HighlightState::Normal));
    }
  }
  Redraw();
}

void TCadDrawModel::RotateGroup(double angle, double CenterX, double CenterY, int32_t NumberOfTimes,
                                bool leave) {
  // A non-finite angle or centre would make every copy fail while the members are deleted.
  if (angle == 0 || !Finite(angle, CenterX, CenterY)) return;
  // A negative count makes no copies, yet without leave the members are still erased and deleted.
  if (NumberOfTimes == 0) NumberOfTimes = 1;
  // The count is taken before any copy is appended, and copies carry Highlight Copy, so no copy is
  // ever rotated again.
  const int32_t count = FElements->Count();
  for (int32_t idx = 0; idx < count; ++idx) {
    TElement& e = (*FElements)[idx];
    if (e.Deleted() || e.Highlight() != code(HighlightState::Group)) continue;
    for (int32_t i = 1; i <= NumberOfTimes; ++i) {
      // A single wrap only: with angle 90 and five copies, i = 5 gives 450 and so 90, while i = 4
      // keeps 360.
      double a = i * angle;
      if (a > kFullTurn) a -= kFullTurn;
      double c[6];
      for (int32_t k = 0; k < 6; ++k) c[k] = e.Coord(k + 1);
      switch (e.Type()) {
        case ElementType::Point: RotateAbout(CenterX, CenterY, a, c[0], c[1]); break;
        case ElementType::Line:
          RotateAbout(CenterX, CenterY, a, c[0], c[1]);
          RotateAbout(CenterX, CenterY, a, c[3], c[4]);
          break;
        case ElementType::Arc:
          RotateAbout(CenterX, CenterY, a, c[0], c[1]);
          // Both angles move together and wrap together, so the sweep is kept. Start 300 and end
          // 330 turned by 90 become 30 and 60.
          c[4] += a;
          c[5] += a;
          if (c[4] > kFullTurn) {
            c[4] -= kFullTurn;
            c[5] -= kFullTurn;
          }
          break;
        // Other types get no copy, but without leave they are still erased and deleted below.
        default: continue;
      }
      // A copy that AddElement rejects returns 0 and is dropped silently.
      AddElement(*FElements, e.Etype(), e.LineColor(), c[0], c[1], c[2], c[3], c[4], c[5],
                 e.FillColor(), e.linetype(), e.Layer(), intptr_t{code(HighlightState::Copy)},
                 e.view());
    }
    if (!leave) {
      // The Erasing highlight lets DrawElement paint over the member before it is reset and marked
      // deleted.
      e.SetHighlight(code(HighlightState::Erasing));
      DrawElement(idx);
      e.SetHighlight(code(HighlightState::Normal));
      e.SetDeleted(true);
    }
  }
}

void TCadDrawModel::ShiftGroup(double X, double Y, double Z, int32_t NumberOfTimes, bool leave) {
  // A non-finite offset would make every copy fail while the members are deleted.
  if (!Finite(X, Y, Z)) return;
  // Copies are made pass by pass, so all first offsets come before all second offsets in the
  // collection.
  for (int32_t i = 1; i <= NumberOfTimes; ++i) {
    // The offset grows with each pass: X = 2 gives x offsets of 2, 4 and 6 over three passes.
    const double ox = i * X, oy = i * Y, oz = i * Z;
    const int32_t count = FElements->Count();
    for (int32_t idx = 0; idx < count; ++idx) {
      const TElement& e = (*FElements)[idx];
      if (e.Deleted() || e.Highlight() != code(HighlightState::Group)) continue;
      double c[6];
      for (int32_t k = 0; k < 6; ++k) c[k] = e.Coord(k + 1);
      int32_t linetype = e.linetype();
      switch (e.Type()) {
        case ElementType::Point:
          c[0] += ox;
          c[1] += oy;
          c[2] += oz;
          // Point copies always get linetype 0.
          linetype = 0;
          break;
        case ElementType::Line:
          c[0] += ox;
          c[1] += oy;
          c[2] += oz;
          c[3] += ox;
          c[4] += oy;
          c[5] += oz;
          break;
        // Only an arc's centre moves; its radius and angles stay.
        case ElementType::Arc:
          c[0] += ox;
          c[1] += oy;
          c[2] += oz;
          break;
        default: continue;
      }
      AddElement(*FElements, e.Etype(), e.LineColor(), c[0], c[1], c[2], c[3], c[4], c[5],
                 e.FillColor(), linetype, e.Layer(), intptr_t{code(HighlightState::Copy)},
                 e.view());
    }
  }
  if (leave) return;
  // The members keep their Group highlight and are not repainted; they are only marked deleted
  // after all copies exist.
  for (int32_t idx = 0; idx < FElements->Count(); ++idx) {
    TElement& e = (*FElements)[idx];
    if (!e.Deleted() && e.Highlight() == code(HighlightState::Group)) e.SetDeleted(true);
  }
}

int32_t TCadDrawModel::DeleteDuplicates(bool AllLayers) {
  int32_t removed = 0;
  // Count() is read again each time because Delete shrinks the collection. The lower index always
  // survives.
  for (int32_t i = 0; i < FElements->Count() - 1; ++i) {
    for (int32_t j = i + 1; j < FElements->Count();) {
      if (IsDuplicate((*FElements)[i], (*FElements)[j], AllLayers)) {
        FElements->Delete(j);
        ++removed;
      } else {
        // After a delete, j stays in place so that the element that moved into slot j is tested
        // too.
        ++j;
      }
    }
  }
  return removed;
}

// Subtracts the offset, so the point (12, 5, 0) shifted by (10, 0, 0) becomes (2, 5, 0). The
// extents are left as they were.
void TCadDrawModel::ShiftAllElements(double X, double Y, double Z) {
  if (!Finite(X, Y, Z)) return;
  const auto move = [](TElement& e, int32_t slot, double by) {
    e.SetCoord(slot, e.Coord(slot) - by);
  };
  for (int32_t idx = 0; idx < FElements->Count(); ++idx) {
    TElement& e = (*FElements)[idx];
    if (e.Deleted()) continue;
    switch (e.Type()) {
      case ElementType::Point:
      case ElementType::Arc:
      case ElementType::Arrow:
        move(e, 1, X);
        move(e, 2, Y);
        move(e, 3, Z);
        break;
      case ElementType::Line:
      case ElementType::Witness:
        move(e, 1, X);
        move(e, 2, Y);
        move(e, 3, Z);
        move(e, 4, X);
        move(e, 5, Y);
        move(e, 6, Z);
        break;
      case ElementType::Text:
        move(e, 1, X);
        move(e, 2, Y);
        break;
      case ElementType::Leader:
        move(e, 1, X);
        move(e, 2, Y);
        // A leader's second point lies in slots 3 and 4.
        move(e, 3, X);
        move(e, 4, Y);
        break;
      // Rectangles, candles and other types stay where they are.
      default: break;
    }
  }
}

// From the start element the running end point Q walks from element to element: each step
// moves Q to the far end of the current element and takes the first line or arc (from
// StartSearch on, not yet in the chain) with an end within ChainTolerance of Q.
void TCadDrawModel::MakeElementChain(TElement& StartElement, const TElement* EndElement,
                                     const TDPoint& StartPoint, int32_t StartSearch,
                                     int32_t EndSearch) {
  TElementChain& chain = *FElementChain;
  // A start taken from the chain itself would be destroyed by clearing it: work on a copy.
  TElement detached;
  TElement* start = &StartElement;
  if (StartElement.Owner() == &chain) {
    detached.Assign(StartElement);
    start = &detached;
  }
  // A detached start keeps the Tag it already had, which names the element it copies; any other
  // start is tagged with its own index.
  const intptr_t startTag = start == &detached ? StartElement.Tag() : StartElement.Index();
  // Clearing only happens after the start has been copied out of the chain.
  chain.Clear();
  const int32_t count = FElements->Count();
  // A chain entry stands for the element its Tag names.
  int32_t startIndex = -1;
  // A start from some other collection, or a detached one whose Tag is out of range, gets -1 and
  // excludes no index.
  if (start->Owner() == FElements.get())
    startIndex = start->Index();
  else if (start == &detached && startTag >= 0 && startTag < count)
    startIndex = static_cast<int32_t>(startTag);
  // Only without EndElement is the start's own index kept out of every pass.
  const int32_t excluded = EndElement == nullptr ? startIndex : -1;
  int32_t current = startIndex;
  const TElement* currentElement = start;

  TDPoint chainStart = StartPoint;
  // The recorded chain start is the start element's end nearest StartPoint. StartPoint itself
  // stays the fallback.
  TCadCalc::GetClosestEndPoint(*start, StartPoint, chainStart);
  chain.SetChainStartPoint(chainStart);
  // q begins at the clicked point rather than at the snapped end, so the first step goes to the
  // end farther from the click.
  TDPoint q = StartPoint;

  TElement& first = chain.Add();
  first.Assign(*start);
  first.SetTag(startTag);
  first.SetHighlight(code(HighlightState::Chain));
  start->SetHighlight(code(HighlightState::Chain));

  // EndSearch 0 searches to the last element, and a larger value is capped: with 50 elements, 80
  // becomes 49. A negative StartSearch becomes 0.
  const int32_t lastIndex = EndSearch == 0 ? count - 1 : std::min(EndSearch, count - 1);
  const int32_t firstIndex = std::max(StartSearch, 0);
  const double tolerance = FSettings->ChainTolerance;

  // For a start that is neither a line nor an arc the loop never runs, and the chain ends at
  // StartPoint.
  bool searching = Chainable(*start);
  for (int32_t pass = 0; searching && pass < kChainPasses; ++pass) {
    TDPoint s, e;
    ElementEnds(*currentElement, s, e);
    // With the line (0, 0) to (10, 0) and q at (1, 0), q moves to (10, 0). On a tie q takes the
    // start end.
    const bool endFarther = TrueDistance(q.x, q.y, e.x, e.y) > TrueDistance(q.x, q.y, s.x, s.y);
    q.x = endFarther ? e.x : s.x;
    q.y = endFarther ? e.y : s.y;

    searching = false;
    for (int32_t k = firstIndex; k <= lastIndex; ++k) {
      // Once 301 followers have joined, the inner loop breaks with searching still false, so the
      // outer loop ends as well.
      if (chain.Count() - 1 > kChainFollowLimit) break;
      TElement& cand = (*FElements)[k];
      if (cand.Deleted() || k == excluded || k == current ||
          cand.Highlight() == code(HighlightState::Chain) || !Chainable(cand))
        continue;
      TDPoint cs, ce;
      ElementEnds(cand, cs, ce);
      // The test is strictly below the tolerance, at either end, and the lowest matching index
      // wins.
      if (TrueDistance(q.x, q.y, cs.x, cs.y) < tolerance ||
          TrueDistance(q.x, q.y, ce.x, ce.y) < tolerance) {
        TElement& copy = chain.Add();
        copy.Assign(cand);
        copy.SetTag(k);
        current = k;
        // The next pass measures from this element's ends, which is how q moves on to its far end.
        currentElement = &cand;
        cand.SetHighlight(code(HighlightState::Chain));
        DrawElement(k);
        searching = true;
        break;
      }
    }
  }
  chain.SetChainEndPoint(q);
}
