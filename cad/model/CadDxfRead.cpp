// DXF reading: the entities of model space, polylines old and light with their bulges, and
// block inserts (nested, scaled, turned, in arrays); paper space and tables are passed over.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <istream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cad/model/CadConstruction.h"
#include "cad/model/CadFileCommon.h"
#include "cad/model/CadFiles.h"
#include "cad/model/CadPlanar.h"
#include "cad/model/CadRounding.h"
#include "cad/model/CadSpaceArc.h"

namespace {

using namespace std::string_view_literals;

// Blocks inserted into blocks deeper than this are taken for blocks that insert themselves.
constexpr int32_t kMaxBlockDepth = 16;
// Elements, and block instances, that inserts may make at most: a few nested arrays of
// inserts would otherwise make billions.
constexpr int64_t kMaxInsertedElements = 1'000'000;
// Names of entities not read that a failed load lists at most.
constexpr size_t kNamesListed = 5;

// No group 62: the colour of the layer, which this reader does not know.
constexpr int32_t kNoColor = INT32_MIN;
// A code line that is no number: its group is passed over.
constexpr int32_t kJunkCode = INT32_MIN;
// group 62 value BYBLOCK: the colour of the insert.
constexpr int32_t kByBlock = 0;

// Views of the extrusion directions along an axis (arcs only): geom/CadCodes.h.
constexpr int32_t kViewFront = code(ElementView::Front);
constexpr int32_t kViewBack = code(ElementView::Back);
constexpr int32_t kViewMirrored = code(ElementView::Mirrored);
constexpr int32_t kViewPlusX = code(ElementView::PlusX);
constexpr int32_t kViewMinusX = code(ElementView::MinusX);

// Planes of the DXF arbitrary axis algorithm for those directions (rows: x axis, y axis,
// normal); views 5 and 6 have no place in the settings' table of views 1 to 4.
constexpr TPlaneRecord kFrontPlane{{{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}, true};
constexpr TPlaneRecord kBackPlane{{{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}}, true};

// POLYLINE flags (group 70): closed; 3D polyline, polygon mesh, polyface mesh (vertices in
// world coordinates, no bulges).
constexpr int32_t kPolylineClosed = 1;
constexpr int32_t kPolylineInSpace = 8 | 16 | 64;
// VERTEX flags: a spline's frame point and a polyface mesh's face record are not on the line.
constexpr int32_t kSplineFrame = 16;
constexpr int32_t kMeshVertex = 64;
constexpr int32_t kFaceRecord = 128;

enum class Kind {
  Other,
  Section,
  EndSection,
  Block,
  EndBlock,
  Point,
  Line,
  Arc,
  Circle,
  Polyline,
  Vertex,
  SeqEnd,
  LightPolyline,
  Insert,
  End,
};

Kind kind_of(std::string_view name) {
  static constexpr std::pair<std::string_view, Kind> kNames[] = {
      {"LINE"sv, Kind::Line},         {"VERTEX"sv, Kind::Vertex},
      {"ARC"sv, Kind::Arc},           {"CIRCLE"sv, Kind::Circle},
      {"POINT"sv, Kind::Point},       {"LWPOLYLINE"sv, Kind::LightPolyline},
      {"POLYLINE"sv, Kind::Polyline}, {"SEQEND"sv, Kind::SeqEnd},
      {"INSERT"sv, Kind::Insert},     {"SECTION"sv, Kind::Section},
      {"ENDSEC"sv, Kind::EndSection}, {"BLOCK"sv, Kind::Block},
      {"ENDBLK"sv, Kind::EndBlock},   {"EOF"sv, Kind::End}};
  for (const auto& [text, kind] : kNames)
    if (name == text) return kind;
  return Kind::Other;
}

enum class Section { None, Header, Blocks, Entities, Other };

Section section_of(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  if (name == "HEADER") return Section::Header;
  if (name == "BLOCKS") return Section::Blocks;
  if (name == "ENTITIES") return Section::Entities;
  return Section::Other;
}

// A code line that is "0" once spaces are removed.
bool is_zero_code(std::string_view line) {
  bool zero = false;
  for (char c : line) {
    if (c == ' ') continue;
    if (c != '0' || zero) return false;
    zero = true;
  }
  return zero;
}

struct Vertex {
  double x = 0, y = 0, z = 0, bulge = 0;
};

// One entity as its groups give it.
struct Entity {
  Kind kind = Kind::Other;
  std::string name;   // the value of its group 0
  std::string label;  // group 2: a section's, block's or insert's name
  int32_t layer = 1;
  bool layer_zero = true;  // layer "0" (or none, or not a number): an insert's, in a block
  int32_t linetype = 1;
  int32_t color = kNoColor;
  TDPoint first, second;  // groups 10, 20, 30 and 11, 21, 31
  double radius = 0, start = 0, end = 0, bulge = 0, elevation = 0;
  double scale[3] = {1, 1, 1};
  double spacing[2] = {0, 0};
  int32_t flags = 0, rows = 0;
  double extrusion[3] = {0, 0, 1};
  bool paper = false;
  std::vector<Vertex> vertices;  // a light polyline's, or a polyline's from its VERTEX entities

  void reset(std::string_view entity_name) {
    kind = kind_of(entity_name);
    name.assign(entity_name);
    label.clear();
    layer = 1;
    layer_zero = true;
    linetype = 1;
    color = kNoColor;
    first = second = TDPoint{};
    radius = start = end = bulge = elevation = 0;
    scale[0] = scale[1] = scale[2] = 1;
    spacing[0] = spacing[1] = 0;
    flags = rows = 0;
    extrusion[0] = extrusion[1] = 0;
    extrusion[2] = 1;
    paper = false;
    vertices.clear();
  }
};

double& axis_of(TDPoint& p, int c) { return c == 0 ? p.x : c == 1 ? p.y : p.z; }

TDPoint cross(const TDPoint& a, const TDPoint& b) {
  return TDPoint{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

TDPoint unit(const TDPoint& a) {
  const double n = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return n > 0 ? TDPoint{a.x / n, a.y / n, a.z / n} : TDPoint{0, 0, 1};
}

// The object coordinate system of an extrusion direction (DXF's arbitrary axis algorithm)
// as the map from object to world coordinates.
SpaceTransform object_to_world(const double (&extrusion)[3]) {
  const TDPoint n = unit(TDPoint{extrusion[0], extrusion[1], extrusion[2]});
  constexpr double kNearAxis = 1.0 / 64;
  const TDPoint ax =
      unit(std::fabs(n.x) < kNearAxis && std::fabs(n.y) < kNearAxis ? cross(TDPoint{0, 1, 0}, n)
                                                                    : cross(TDPoint{0, 0, 1}, n));
  const TDPoint ay = unit(cross(n, ax));
  SpaceTransform m;
  const TDPoint axes[3] = {ax, ay, n};
  for (int c = 0; c < 3; ++c) {
    m.rows[0][c] = axes[c].x;
    m.rows[1][c] = axes[c].y;
    m.rows[2][c] = axes[c].z;
  }
  return m;
}

// Mirrors an angle of an arc seen from below (extrusion 0, 0, -1) into the top view.
double mirror_angle(double a) {
  if (a >= 0 && a <= 180) return 180 - a;
  if (a > 180 && a <= 360) return 540 - a;
  return NormalizeAngle(180 - a);
}

// The arc of a polyline segment from a to b with the bulge of a (the tangent of a quarter
// of its angle, counter-clockwise when positive), in the polyline's own plane.
bool bulge_arc(const Vertex& a, const Vertex& b, double& cx, double& cy, double& r, double& start,
               double& end) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double chord = std::hypot(dx, dy);
  if (!(chord > 0) || !std::isfinite(chord)) return false;
  // The centre lies off the chord's middle, to the left for a positive bulge below a half
  // circle.
  const double off = (1 - a.bulge * a.bulge) / (4 * a.bulge);
  cx = (a.x + b.x) / 2 - dy * off;
  cy = (a.y + b.y) / 2 + dx * off;
  r = std::hypot(a.x - cx, a.y - cy);
  const double sa = std::atan2(a.y - cy, a.x - cx) * kCadDegrees;
  const double ea = std::atan2(b.y - cy, b.x - cx) * kCadDegrees;
  start = a.bulge > 0 ? sa : ea;
  end = a.bulge > 0 ? ea : sa;
  return std::isfinite(r) && std::isfinite(cx) && std::isfinite(cy);
}

// The colour and layer an insert hands to its block's entities on layer "0" and BYBLOCK.
struct Inherited {
  int32_t layer = 1;
  TAlphaColor color = 0;
};

struct BlockDefinition {
  TDPoint base;
  std::vector<Entity> entities;
};

class DxfReader {
 public:
  DxfReader(TElements& elements, TSettings& settings, TAlphaColor background)
      : elements_(elements), settings_(settings), background_(background) {}

  void group(int32_t group_code, std::string_view value_text);
  // The end of the input: the last entity, an unfinished polyline, inserts of blocks defined
  // after them.
  void finish();
  // Why the drawing is incomplete (nesting too deep, too many elements); empty when it is not.
  const std::string& failure() const { return failure_; }
  // Why nothing was read from a file that gave no element.
  std::string why_nothing() const;

 private:
  void apply_group(int32_t group_code, std::string_view value_text);
  void complete();
  void end_polyline(bool closed);
  void place(Entity& e);
  void draw_model(const Entity& e);
  void draw_arc_view(const Entity& e, TAlphaColor color);
  void draw(const Entity& e, const SpaceTransform& map, const Inherited& from, int32_t depth);
  // Returns how many elements it added.
  void draw_polyline(const Entity& e, const SpaceTransform& map, TAlphaColor color, int32_t layer);
  void expand(const Entity& insert, const SpaceTransform& outer, const Inherited& inherited,
              int32_t depth);
  TAlphaColor color_of(const Entity& e) const {
    // Without a colour of its own (kNoColor) the entity gets the reader's fallback colour.
    return DxfColor(e.color, background_);
  }
  void add_line(const TDPoint& a, const TDPoint& b, TAlphaColor color, int32_t linetype,
                int32_t layer);
  // Counts what inserts make; false once they have made too much.
  bool spend(int64_t count);

  TElements& elements_;
  TSettings& settings_;
  TAlphaColor background_;
  Entity current_;
  bool started_ = false;
  Section section_ = Section::None;
  bool section_named_ = true;  // the SECTION entity under way has had its name
  std::string header_variable_;
  Entity polyline_;
  bool polyline_open_ = false;
  std::unordered_map<std::string, BlockDefinition> blocks_;
  BlockDefinition* block_ = nullptr;  // the definition under way
  BlockDefinition ignored_block_;     // a second definition of a name: not used
  std::vector<Entity> pending_inserts_;
  bool stored_view_[kViewMinusX + 1] = {};
  int64_t budget_ = kMaxInsertedElements;
  bool too_deep_ = false;
  bool too_many_ = false;
  int64_t paper_entities_ = 0, missing_blocks_ = 0;
  std::set<std::string> other_names_;
  std::string failure_;
};

void DxfReader::group(int32_t group_code, std::string_view value_text) {
  if (group_code == 0) {
    if (started_) complete();
    started_ = true;
    current_.reset(value_text);
    if (current_.kind == Kind::Section) section_named_ = false;
    return;
  }
  if (!started_) return;
  if (section_ == Section::Header && current_.kind == Kind::Section && section_named_) {
    // Header variables: a group 9 names one, the groups after it are its value.
    if (group_code == 9) {
      header_variable_.assign(value_text);
    } else if (group_code == 70 && header_variable_ == "$INSUNITS") {
      const int32_t units = cadmodel::TruncToInt(ReadValue(value_text));
      if (units == 4) settings_.metric_machine = true;
      if (units == 1) settings_.metric_machine = false;
    }
    return;
  }
  if (current_.kind == Kind::Section && group_code == 2 && !section_named_) {
    section_named_ = true;
    section_ = section_of(value_text);
    header_variable_.clear();
    return;
  }
  apply_group(group_code, value_text);
}

void DxfReader::apply_group(int32_t group_code, std::string_view value_text) {
  Entity& e = current_;
  if (group_code == 2) {
    e.label.assign(value_text);
    return;
  }
  const double v = ReadValue(value_text);
  switch (group_code) {
    case 6: {
      const int32_t lt = cadmodel::TruncToInt(v);
      e.linetype = lt == 0 ? 1 : lt;
      break;
    }
    case 8: {
      const int32_t layer = cadmodel::TruncToInt(v);
      e.layer_zero = layer == 0;
      e.layer = layer == 0 ? 1 : layer;
      break;
    }
    case 10:
      // Each group 10 of a light polyline starts its next vertex.
      if (e.kind == Kind::LightPolyline) e.vertices.push_back(Vertex{v, 0, 0, 0});
      e.first.x = v;
      break;
    case 20:
      if (e.kind == Kind::LightPolyline && !e.vertices.empty()) e.vertices.back().y = v;
      e.first.y = v;
      break;
    case 30: e.first.z = v; break;
    case 11:
    case 21:
    case 31: axis_of(e.second, group_code / 10 - 1) = v; break;
    case 38: e.elevation = v; break;
    case 40: e.radius = v; break;
    case 41: e.scale[0] = v; break;
    case 42:
      if (e.kind == Kind::Insert) {
        e.scale[1] = v;
      } else if (e.kind == Kind::LightPolyline) {
        if (!e.vertices.empty()) e.vertices.back().bulge = v;
      } else {
        e.bulge = v;
      }
      break;
    case 43: e.scale[2] = v; break;
    case 44:
    case 45: e.spacing[group_code - 44] = v; break;
    case 50: e.start = v; break;
    case 51: e.end = v; break;
    case 62: e.color = cadmodel::TruncToInt(v); break;
    case 67: e.paper = cadmodel::TruncToInt(v) == 1; break;
    case 70: e.flags = cadmodel::TruncToInt(v); break;
    case 71: e.rows = cadmodel::TruncToInt(v); break;
    case 210:
    case 220:
    case 230: e.extrusion[group_code / 10 - 21] = v; break;
    default: break;
  }
}

void DxfReader::complete() {
  Entity& e = current_;
  switch (e.kind) {
    case Kind::Section: break;
    case Kind::EndSection:
      if (polyline_open_) end_polyline(false);
      section_ = Section::None;
      block_ = nullptr;
      break;
    case Kind::Block:
      if (polyline_open_) end_polyline(false);
      if (const auto [it, added] = blocks_.try_emplace(e.label); added) {
        block_ = &it->second;
        block_->base = e.first;
      } else {
        ignored_block_.entities.clear();
        block_ = &ignored_block_;
      }
      break;
    case Kind::EndBlock:
      if (polyline_open_) end_polyline(false);
      block_ = nullptr;
      break;
    case Kind::Polyline:
      if (polyline_open_) end_polyline(false);
      polyline_ = std::move(e);
      polyline_.vertices.clear();
      polyline_open_ = true;
      break;
    case Kind::Vertex:
      if (polyline_open_ && !(e.flags & kSplineFrame) &&
          !((e.flags & kFaceRecord) && !(e.flags & kMeshVertex)))
        polyline_.vertices.push_back(Vertex{e.first.x, e.first.y, e.first.z, e.bulge});
      break;
    case Kind::SeqEnd:
      if (polyline_open_) end_polyline(true);
      break;
    case Kind::End: settings_.abort2 = true; break;
    case Kind::Other:
      if (polyline_open_) end_polyline(false);
      if (!block_ && (section_ == Section::Entities || section_ == Section::None) &&
          other_names_.size() < kNamesListed)
        other_names_.insert(e.name);
      break;
    default:
      if (polyline_open_) end_polyline(false);
      place(e);
      break;
  }
}

// A polyline ends with its SEQEND; one cut short by another entity or the file's end is
// drawn open.
void DxfReader::end_polyline(bool closed) {
  polyline_open_ = false;
  if (!closed) polyline_.flags &= ~kPolylineClosed;
  place(polyline_);
}

void DxfReader::place(Entity& e) {
  if (section_ == Section::Header || section_ == Section::Other) return;
  if (block_) {
    block_->entities.push_back(e);
    return;
  }
  if (section_ == Section::Blocks) return;
  if (e.paper) {
    ++paper_entities_;
    return;
  }
  draw_model(e);
}

void DxfReader::add_line(const TDPoint& a, const TDPoint& b, TAlphaColor color, int32_t linetype,
                         int32_t layer) {
  AddElement(elements_, settings_, code(ElementType::Line), color, a.x, a.y, a.z, b.x, b.y, b.z, 0,
             linetype, layer, intptr_t{0}, 1, ExtentsUpdate::Later);
}

void DxfReader::draw_model(const Entity& e) {
  const TAlphaColor color = color_of(e);
  const TTextOrHighlight normal = intptr_t{0};
  switch (e.kind) {
    case Kind::Point:
      AddElement(elements_, settings_, code(ElementType::Point), color, e.first.x, e.first.y,
                 e.first.z, 0, 0, 0, 0, 0, e.layer, normal, 1, ExtentsUpdate::Later);
      break;
    case Kind::Line: add_line(e.first, e.second, color, e.linetype, e.layer); break;
    case Kind::Arc:
    case Kind::Circle: draw_arc_view(e, color); break;
    case Kind::Polyline:
    case Kind::LightPolyline: draw_polyline(e, SpaceTransform{}, color, e.layer); break;
    case Kind::Insert:
      if (blocks_.count(e.label))
        expand(e, SpaceTransform{}, Inherited{e.layer, color}, 0);
      else
        pending_inserts_.push_back(e);
      break;
    default: break;
  }
}

// An arc of model space in the view its extrusion direction names: the top view, seen from
// below (mirrored into the top view), front and back (their planes stored in the settings
// once), or along the x axis (views 5 and 6, not drawn); other directions count as the top.
void DxfReader::draw_arc_view(const Entity& e, TAlphaColor color) {
  const double x = std::nearbyint(e.extrusion[0]), y = std::nearbyint(e.extrusion[1]),
               z = std::nearbyint(e.extrusion[2]);
  int32_t view = 1;
  if (x == 0 && y == -1 && z == 0)
    view = kViewFront;
  else if (x == 0 && y == 1 && z == 0)
    view = kViewBack;
  else if (x == 0 && y == 0 && z == -1)
    view = kViewMirrored;
  else if (x == 1 && y == 0 && z == 0)
    view = kViewPlusX;
  else if (x == -1 && y == 0 && z == 0)
    view = kViewMinusX;
  if ((view == kViewFront || view == kViewBack) && !stored_view_[view]) {
    stored_view_[view] = true;
    settings_.arc_view[view] = view == kViewFront ? kFrontPlane : kBackPlane;
  }
  TDPoint c = e.first;
  double sa = e.kind == Kind::Arc ? e.start : 0, ea = e.kind == Kind::Arc ? e.end : 0;
  if (view == kViewMirrored) {
    c.x = -c.x;
    c.z = -c.z;
    std::swap(sa, ea);
    sa = NormalizeAngle(mirror_angle(sa));
    ea = NormalizeAngle(mirror_angle(ea));
    view = 1;
  }
  AddElement(elements_, settings_, code(ElementType::Arc), color, c.x, c.y, c.z, e.radius, sa, ea,
             0, e.linetype, e.layer, intptr_t{0}, view, ExtentsUpdate::Later);
}

void DxfReader::draw_polyline(const Entity& e, const SpaceTransform& map, TAlphaColor color,
                              int32_t layer) {
  const std::vector<Vertex>& v = e.vertices;
  const size_t n = v.size();
  if (n < 2) return;
  // A light polyline and a 2D polyline lie in their own plane at their elevation; the other
  // polylines' vertices are points of space.
  const bool in_space = e.kind == Kind::Polyline && (e.flags & kPolylineInSpace);
  const double elevation = e.kind == Kind::LightPolyline ? e.elevation : e.first.z;
  const SpaceTransform plane = in_space ? SpaceTransform{} : object_to_world(e.extrusion);
  const SpaceTransform placed = plane.then(map);
  const auto point = [&](const Vertex& p) {
    return placed.apply(TDPoint{p.x, p.y, in_space ? p.z : elevation});
  };
  const size_t segments = (e.flags & kPolylineClosed) ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    const Vertex& a = v[i];
    const Vertex& b = v[(i + 1) % n];
    double cx = 0, cy = 0, r = 0, start = 0, end = 0;
    if (!in_space && a.bulge != 0 && bulge_arc(a, b, cx, cy, r, start, end)) {
      const TDPoint centre = plane.apply(TDPoint{cx, cy, elevation});
      const SpaceArc arc{centre, plane.turn(TDPoint{r, 0, 0}), plane.turn(TDPoint{0, r, 0}), start,
                         end};
      add_space_arc(elements_, settings_, arc.transformed(map), color, e.linetype, layer);
    } else {
      add_line(point(a), point(b), color, e.linetype, layer);
    }
  }
}

bool DxfReader::spend(int64_t count) {
  budget_ -= count;
  if (budget_ >= 0) return true;
  too_many_ = true;
  return false;
}

// An entity of a block, placed by the inserts that lead to it.
void DxfReader::draw(const Entity& e, const SpaceTransform& map, const Inherited& from,
                     int32_t depth) {
  const Inherited own{e.layer_zero ? from.layer : e.layer,
                      e.color == kByBlock ? from.color : color_of(e)};
  const int64_t before = elements_.Count();
  switch (e.kind) {
    case Kind::Point: {
      const TDPoint p = map.apply(e.first);
      AddElement(elements_, settings_, code(ElementType::Point), own.color, p.x, p.y, p.z, 0, 0, 0,
                 0, 0, own.layer, intptr_t{0}, 1, ExtentsUpdate::Later);
      break;
    }
    case Kind::Line:
      add_line(map.apply(e.first), map.apply(e.second), own.color, e.linetype, own.layer);
      break;
    case Kind::Arc:
    case Kind::Circle: {
      const SpaceTransform plane = object_to_world(e.extrusion);
      const bool arc = e.kind == Kind::Arc;
      const SpaceArc a{plane.apply(e.first), plane.turn(TDPoint{e.radius, 0, 0}),
                       plane.turn(TDPoint{0, e.radius, 0}), arc ? e.start : 0, arc ? e.end : 0};
      add_space_arc(elements_, settings_, a.transformed(map), own.color, e.linetype, own.layer);
      break;
    }
    case Kind::Polyline:
    case Kind::LightPolyline: draw_polyline(e, map, own.color, own.layer); break;
    case Kind::Insert: expand(e, map, own, depth + 1); return;
    default: break;
  }
  spend(elements_.Count() - before);
}

// The block an insert names, at each place of its array (one for a plain INSERT): moved to
// its base point, scaled, turned, moved to the insertion point in the insert's own plane,
// then placed by the inserts around it.
void DxfReader::expand(const Entity& insert, const SpaceTransform& outer,
                       const Inherited& inherited, int32_t depth) {
  if (depth >= kMaxBlockDepth) {
    too_deep_ = true;
    return;
  }
  const auto found = blocks_.find(insert.label);
  if (found == blocks_.end()) {
    ++missing_blocks_;
    return;
  }
  const BlockDefinition& block = found->second;
  const double turn = insert.start / kCadDegrees;  // group 50: the rotation
  const double c = std::cos(turn), s = std::sin(turn);
  const double sx = insert.scale[0], sy = insert.scale[1], sz = insert.scale[2];
  const SpaceTransform plane = object_to_world(insert.extrusion);
  const int32_t columns = std::max(insert.flags, 1), rows = std::max(insert.rows, 1);
  for (int32_t row = 0; row < rows; ++row)
    for (int32_t column = 0; column < columns; ++column) {
      if (too_many_ || too_deep_ || !spend(1)) return;
      // In the insert's plane: p -> insertion + turn * (scale * (p - base) + array step).
      SpaceTransform m;
      const double ox = column * insert.spacing[0], oy = row * insert.spacing[1];
      const double lx[2] = {c * sx, -s * sy}, ly[2] = {s * sx, c * sy};
      m.rows[0][0] = lx[0];
      m.rows[0][1] = lx[1];
      m.rows[1][0] = ly[0];
      m.rows[1][1] = ly[1];
      m.rows[2][2] = sz;
      const TDPoint& b = block.base;
      m.shift[0] = insert.first.x + c * ox - s * oy - (lx[0] * b.x + lx[1] * b.y);
      m.shift[1] = insert.first.y + s * ox + c * oy - (ly[0] * b.x + ly[1] * b.y);
      m.shift[2] = insert.first.z - sz * b.z;
      const SpaceTransform map = m.then(plane).then(outer);
      for (const Entity& e : block.entities) {
        draw(e, map, inherited, depth);
        if (too_many_ || too_deep_) return;
      }
    }
}

void DxfReader::finish() {
  if (started_) complete();
  started_ = false;
  if (polyline_open_) end_polyline(false);
  block_ = nullptr;
  for (const Entity& insert : pending_inserts_) {
    if (too_many_ || too_deep_) break;
    expand(insert, SpaceTransform{}, Inherited{insert.layer, color_of(insert)}, 0);
  }
  if (too_deep_)
    failure_ = "Blocks are inserted into blocks more than " + std::to_string(kMaxBlockDepth) +
               " deep (a block that inserts itself?); the drawing is not complete.";
  else if (too_many_)
    failure_ = "The blocks' inserts make more than " + std::to_string(kMaxInsertedElements) +
               " elements (block instances counted); the drawing is not complete.";
}

std::string DxfReader::why_nothing() const {
  std::string why = "The file holds no points, lines, arcs, circles, polylines or block inserts";
  why += " in model space";
  std::vector<std::string> held;
  if (paper_entities_ > 0) held.push_back(std::to_string(paper_entities_) + " in paper space");
  if (missing_blocks_ > 0)
    held.push_back(std::to_string(missing_blocks_) + " inserts of blocks it does not define");
  if (!other_names_.empty()) {
    std::string names;
    for (const std::string& n : other_names_) names += (names.empty() ? "" : ", ") + n;
    held.push_back("entities not read: " + names);
  }
  for (size_t i = 0; i < held.size(); ++i) why += (i == 0 ? "; it has " : ", ") + held[i];
  return why + ".";
}

}  // namespace

bool ReadDxf(std::istream& In, TElements& Elements, TSettings& Settings, TAlphaColor Background,
             std::string* Error) {
  if (!Settings.merge_cad) Elements.Clear();
  const int32_t before = Elements.Count();
  DxfReader reader(Elements, Settings, Background);
  TCadLineReader lines(In);
  std::string_view code_line, value;
  // group pairs are followed, so that only the value of a group 0 names an entity.
  while (lines.Next(code_line)) {
    int32_t group = 0;
    if (!is_zero_code(code_line)) {
      group = ReadCodeNumber(code_line);
      if (group == 0) group = kJunkCode;
    }
    if (!lines.Next(value)) value = {};
    reader.group(group, value);
  }
  reader.finish();
  RecomputeExtents(Elements, Settings);
  if (lines.Failed()) {
    if (Error) *Error = "The file could not be read to its end.";
    return false;
  }
  if (!reader.failure().empty()) {
    if (Error) *Error = reader.failure();
    return false;
  }
  if (Error) *Error = Elements.Count() == before ? reader.why_nothing() : std::string();
  return true;
}
