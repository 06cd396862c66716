// TCadDrawModel: pick filter, hit tests, nearest element and the pick event.
#include <cmath>
#include <limits>

#include "cad/model/CadDrawModel.h"
#include "calc/CadCalc.h"
#include "geom/ElementGeometry.h"

namespace {

constexpr int32_t kNormalPick = 10;
constexpr int32_t kPointsOnlyPick = 11;
// Points, texts and arrows are hit from twice the tolerance.
constexpr double kPointToleranceFactor = 2;
// A candidate this close to the mouse ends the search at once.
constexpr double kExactHit = 0.05;
// Start and end angles this close make a full circle.
constexpr double kFullCircleAngle = 1E-5;
constexpr int32_t kFilterBits = 0xFF;
constexpr double kFullTurn = 360;

// A model point reduced to the plane a plot window shows.
struct TPlanePoint {
  double u, v;
};

TPlanePoint InPlane(int32_t w, const TDPoint& p) {
  switch (w) {
    case 2: return {p.x, p.z};
    case 3: return {p.y, p.z};
    default: return {p.x, p.y};
  }
}

double Between(const TPlanePoint& a, const TPlanePoint& b) {
  return TrueDistance(a.u, a.v, b.u, b.v);
}

bool PickableWindow(int32_t w) { return w >= 1 && w <= 3; }

bool PointLike(int32_t Etype) {
  return Etype == code(ElementType::Point) || Etype == code(ElementType::Text) ||
         Etype == code(ElementType::Arrow);
}

bool LineLike(int32_t Etype) {
  return Etype == code(ElementType::Line) || Etype == code(ElementType::Leader) ||
         Etype == code(ElementType::Witness);
}

void LineEnds(const TElement& e, TDPoint& a, TDPoint& b) {
  const TDLine line = element_line(e);
  a = line.Point1;
  b = line.Point2;
}

// Foot of the perpendicular from q on the infinite line through a and b, by projection
// (exact also for steep lines far from the origin); a for a line of no length.
TPlanePoint Foot(const TPlanePoint& a, const TPlanePoint& b, const TPlanePoint& q) {
  const double du = b.u - a.u;
  const double dv = b.v - a.v;
  const double len2 = du * du + dv * dv;
  if (!(len2 > 0)) return a;
  const double t = ((q.u - a.u) * du + (q.v - a.v) * dv) / len2;
  return {a.u + t * du, a.v + t * dv};
}

TDPoint OnCircle(const TElement& e, double angle) {
  return element_circle_point(e, angle / kCadDegrees);
}

}  // namespace

void TCadDrawModel::Pick(bool active) {
  FSettings->type_of_pick = kNormalPick;
  FSettings->pick_flag = active;
}

TDFilter TCadDrawModel::PickFilter() const {
  switch (static_cast<PickFilterCode>(FSettings->pick_filter & kFilterBits)) {
    case PickFilterCode::Points: return fPoints;
    case PickFilterCode::Lines: return fLines;
    case PickFilterCode::Arcs: return fArcs;
    case PickFilterCode::LinesArcs: return fLineArc;
    case PickFilterCode::PointsLines: return fPointLine;
    case PickFilterCode::PointsArcs: return fPointArc;
    default: return fAll;
  }
}

void TCadDrawModel::SetPickFilter(TDFilter Value) {
  PickFilterCode stored = PickFilterCode::All;
  switch (Value) {
    case fAll: stored = PickFilterCode::All; break;
    case fPoints: stored = PickFilterCode::Points; break;
    case fLines: stored = PickFilterCode::Lines; break;
    case fArcs: stored = PickFilterCode::Arcs; break;
    case fPointLine: stored = PickFilterCode::PointsLines; break;
    case fPointArc: stored = PickFilterCode::PointsArcs; break;
    case fLineArc: stored = PickFilterCode::LinesArcs; break;
  }
  FSettings->pick_filter = code(stored);
}

bool TCadDrawModel::FilterAdmits(int32_t filter, int32_t Etype) {
  const auto type = static_cast<ElementType>(Etype);
  switch (static_cast<PickFilterCode>(filter & kFilterBits)) {
    case PickFilterCode::Points: return type == ElementType::Point;
    case PickFilterCode::Lines: return type == ElementType::Line;
    case PickFilterCode::Arcs: return type == ElementType::Arc;
    case PickFilterCode::Texts: return type == ElementType::Text;
    case PickFilterCode::Arrows: return type == ElementType::Arrow;
    case PickFilterCode::LinesArcs: return type == ElementType::Line || type == ElementType::Arc;
    case PickFilterCode::PointsLines:
      return type == ElementType::Point || type == ElementType::Line;
    case PickFilterCode::PointsArcs: return type == ElementType::Point || type == ElementType::Arc;
    default: return true;
  }
}

bool TCadDrawModel::HitPoint(const TElement& Element, const TDPoint& P, double scale,
                             double tol) const {
  const int32_t w = FSettings->current_plot_window;
  if (!PickableWindow(w)) return false;
  const TPlanePoint a = InPlane(w, element_point(Element));
  return Between(a, InPlane(w, P)) * scale < tol;
}

bool TCadDrawModel::HitLine(const TElement& Element, const TDPoint& P, double scale, double tol,
                            TDPoint& NearEnd, TDPoint& FarEnd) const {
  const int32_t w = FSettings->current_plot_window;
  if (!PickableWindow(w)) return false;
  TDPoint start, end;
  LineEnds(Element, start, end);
  const TPlanePoint a = InPlane(w, start);
  const TPlanePoint b = InPlane(w, end);
  const TPlanePoint q = InPlane(w, P);
  // Outside the circle on the segment as diameter: beyond an end of the line.
  const TPlanePoint m{a.u + (b.u - a.u) / 2, a.v + (b.v - a.v) / 2};
  if (Between(m, q) > Between(m, a)) return false;
  if (Between(q, Foot(a, b, q)) * scale >= tol) return false;
  const bool startNearer = Between(q, b) > Between(q, a);
  NearEnd = startNearer ? start : end;
  FarEnd = startNearer ? end : start;
  return true;
}

bool TCadDrawModel::HitArc(const TElement& Element, const TDPoint& P, double scale, double tol,
                           TDPoint& NearEnd, TDPoint& FarEnd) const {
  const int32_t w = FSettings->current_plot_window;
  if (!PickableWindow(w) || Element.view() != w) return false;
  // The arc's own coordinates already lie in the plane of its view.
  const TPlanePoint q = InPlane(w, P);
  const TDArc arc = element_arc(Element);
  const TPlanePoint c{arc.Center.x, arc.Center.y};
  const double r = arc.r;
  if (std::fabs(std::hypot(q.u - c.u, q.v - c.v) - r) * scale >= tol) return false;

  double phi = PointAngle(c.u, c.v, q.u, q.v);
  double sa = arc.sa;
  double ea = arc.ea;
  if (sa < 0 || ea < 0) {
    sa = NormalizeAngle(sa);
    ea = NormalizeAngle(ea);
  }
  if (std::fabs(std::fabs(sa) - std::fabs(ea)) < kFullCircleAngle) {
    sa = 0;
    ea = kFullTurn;
  }
  if (sa > ea) ea += kFullTurn;
  if (ea > kFullTurn && phi < sa) phi += kFullTurn;
  if (!(sa <= phi && phi <= ea)) return false;

  const TDPoint e1 = OnCircle(Element, sa);
  const TDPoint e2 = OnCircle(Element, ea);
  const TPlanePoint p1{e1.x, e1.y};
  const TPlanePoint p2{e2.x, e2.y};
  const bool firstNearer = Between(p2, q) >= Between(p1, q);
  NearEnd = firstNearer ? e1 : e2;
  FarEnd = firstNearer ? e2 : e1;
  return true;
}

bool TCadDrawModel::HitElement(const TElement& Element, const TDPoint& P, double scale, double tol,
                               TDPoint& NearEnd, TDPoint& FarEnd) const {
  if (!FSettings->LayerVisible(Element.Layer())) return false;
  const int32_t type = Element.Etype();
  bool hit = false;
  if (FSettings->type_of_pick == kPointsOnlyPick) {
    hit = type == code(ElementType::Point) && HitPoint(Element, P, scale, tol);
  } else if (PointLike(type)) {
    hit = HitPoint(Element, P, scale, kPointToleranceFactor * tol);
  } else if (LineLike(type)) {
    return HitLine(Element, P, scale, tol, NearEnd, FarEnd);
  } else if (type == code(ElementType::Arc)) {
    return HitArc(Element, P, scale, tol, NearEnd, FarEnd);
  }
  if (hit) {
    NearEnd = element_point(Element);
    FarEnd = NearEnd;
  }
  return hit;
}

TDPoint TCadDrawModel::ClosestPoint(const TElement& Element, const TDPoint& P) {
  const int32_t type = Element.Etype();
  if (LineLike(type)) {
    TDPoint start, end;
    LineEnds(Element, start, end);
    const TPlanePoint f = Foot({start.x, start.y}, {end.x, end.y}, {P.x, P.y});
    return {f.u, f.v, 0};
  }
  const TDPoint centre = element_point(Element);
  if (type == code(ElementType::Arc))
    return OnCircle(Element, PointAngle(centre.x, centre.y, P.x, P.y));
  return centre;
}

namespace {

struct ViewNearest {
  TDPoint closest;
  double distance;
};

// The element's point nearest P and its distance, both in the plane that window w shows:
// x-y in the top view (where Closest keeps z 0), x-z in the front and y-z in the side view,
// where a line's closest point keeps the z (or y) of its place along the line. An arc's own
// coordinates already lie in the plane of its view.
ViewNearest NearestInView(int32_t w, const TElement& e, const TDPoint& P) {
  if (w == 1) {
    const TDPoint c = TCadDrawModel::ClosestPoint(e, P);
    return {c, TrueDistance(c.x, c.y, P.x, P.y)};
  }
  const TPlanePoint q = InPlane(w, P);
  if (LineLike(e.Etype())) {
    TDPoint a, b;
    LineEnds(e, a, b);
    const TPlanePoint pa = InPlane(w, a), pb = InPlane(w, b);
    const double du = pb.u - pa.u, dv = pb.v - pa.v, len2 = du * du + dv * dv;
    const double t = len2 > 0 ? ((q.u - pa.u) * du + (q.v - pa.v) * dv) / len2 : 0;
    const TDPoint c{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
    return {c, Between(InPlane(w, c), q)};
  }
  const TDPoint centre = element_point(e);
  if (e.Type() == ElementType::Arc) {
    const TDPoint c = OnCircle(e, PointAngle(centre.x, centre.y, q.u, q.v));
    return {c, TrueDistance(c.x, c.y, q.u, q.v)};
  }
  return {centre, Between(InPlane(w, centre), q)};
}

}  // namespace

// The nearest accepted candidate wins, the earlier on a tie. Distances beyond the planar
// cut-off count as the true distance, so no far element passes for a near one.
std::optional<TPickHit> TCadDrawModel::FindNearest(int32_t px, int32_t py, int32_t filter) const {
  const TSettings& s = *FSettings;
  const int32_t w = s.current_plot_window;
  if (!PickableWindow(w)) return std::nullopt;
  const TDPoint P = PixelToModel(w, px, py);
  std::optional<TPickHit> best;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (int32_t i = 0; i < FElements->Count(); ++i) {
    const TElement& e = (*FElements)[i];
    if (e.Deleted() || e.Type() == ElementType::Empty || !FilterAdmits(filter, e.Etype())) continue;
    TDPoint nearEnd, farEnd;
    if (!HitElement(e, P, s.xscale[w], s.pick_tolerance, nearEnd, farEnd)) continue;
    const double d = NearestInView(w, e, P).distance;
    if (!best || d < bestDistance) {
      best = TPickHit{i, nearEnd, farEnd};
      bestDistance = d;
      if (d < kExactHit) break;
    }
  }
  return best;
}

void TCadDrawModel::PickAt(int32_t filter, int32_t px, int32_t py) {
  const std::optional<TPickHit> hit = FindNearest(px, py, filter);
  if (!hit) return;
  const TElement& e = (*FElements)[hit->Index];
  const int32_t w = FSettings->current_plot_window;
  const TDPoint closest = NearestInView(w, e, PixelToModel(w, px, py)).closest;
  TDPoint mid = hit->NearEnd;
  if (LineLike(e.Etype())) {
    mid = TCadCalc::MidPoint2Points(hit->NearEnd, hit->FarEnd);
  } else if (e.Type() == ElementType::Arc) {
    const TDArc arc = element_arc(e);
    mid = OnCircle(e, arc.sa + ArcSweep(kArcCounterClockwise, arc.sa, arc.ea) / 2);
  }
  if (OnPick) OnPick(*this, hit->Index, hit->NearEnd, hit->FarEnd, mid, closest);
}
