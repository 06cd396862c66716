// DXF: the ASCII writer (entities, with a HEADER when asked) and the reader of LINE, ARC, CIRCLE,
// POINT and POLYLINE.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>
#include <string_view>
#include <utility>

#include "cad/model/CadConstruction.h"
#include "cad/model/CadFileCommon.h"
#include "cad/model/CadFiles.h"
#include "cad/model/CadPlanar.h"
#include "cad/model/CadRounding.h"

namespace {

using namespace TAlphaColors;
using namespace std::string_view_literals;

struct TColorCode {
  TAlphaColor Color;
  int32_t Code;
};

// First match wins; 0 is fully transparent black, which DXF calls BYBLOCK.
constexpr TColorCode kWriteColors[] = {{0, 0},      {Red, 1},    {Yellow, 2},  {Lime, 3},
                                       {Teal, 4},   {Blue, 5},   {Fuchsia, 6}, {White, 7},
                                       {Gray, 8},   {Maroon, 9}, {Olive, 10},  {Aqua, 11},
                                       {Green, 12}, {Navy, 13},  {Purple, 14}, {Silver, 15}};
constexpr int32_t kOtherColorCode = 3;
// Colours of codes 1 to 16; code 0 depends on the background.
constexpr TAlphaColor kReadColors[] = {Red,    Yellow, Lime, Teal,  Blue, Fuchsia, White,  Gray,
                                       Maroon, Olive,  Aqua, Green, Navy, Purple,  Silver, White};
constexpr TAlphaColor kOtherColor = Lime;

enum TKind { kNone = 0, kPointKind = 1, kLineKind = 2, kArcKind = 3 };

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

// POLYLINE flag: the polyline is closed (DXF group 70, bit 1).
constexpr int32_t kPolylineClosed = 1;

struct TFileState {
  bool InPolyline = false;
  bool HeaderDone = false;
  bool VertexSeen = false;
  bool SegmentMode = false;
  bool ClosePending = false;
  bool Closed = false;
  TDPoint P;  // previous vertex
  TDPoint F;  // first vertex
  TDPoint S;  // segment start
  bool Stored[kViewMinusX + 1] = {};
};

struct TEntity {
  TKind Kind = kNone;
  bool Polyline = false;
  bool SeqEnd = false;
  int32_t Layer = 1;
  int32_t Linetype = 1;
  TDPoint First;
  TDPoint Second;
  double Radius = 0, StartAngle = 0, EndAngle = 0;
  TAlphaColor Color = kOtherColor;
  int32_t View = 1;
  double Extrusion[3] = {0, 0, 1};
};

void AppendInt(std::string& t, int64_t v) {
  char buf[24];
  t.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// A group code line (with its CR LF) and the value line.
void Group(std::string& t, std::string_view CodeLine, double v) {
  t.append(CodeLine);
  AppendCadNumber(t, v);
  t.append("\r\n"sv);
}

// The box of the elements a file takes: points, line ends and arcs' true extents.
struct TBox {
  double Min[3] = {0, 0, 0}, Max[3] = {0, 0, 0};
  bool Empty = true;

  void Add(double x, double y, double z) {
    const double p[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
      Min[k] = Empty ? p[k] : std::min(Min[k], p[k]);
      Max[k] = Empty ? p[k] : std::max(Max[k], p[k]);
    }
    Empty = false;
  }
  void Add(const TElement& e) {
    const auto c = [&e](int32_t k) { return e.Coord(k); };
    switch (e.Type()) {
      case ElementType::Point: Add(c(1), c(2), c(3)); break;
      case ElementType::Line:
        Add(c(1), c(2), c(3));
        Add(c(4), c(5), c(6));
        break;
      case ElementType::Arc:
      case ElementType::Circle: {
        const bool circle = e.Type() == ElementType::Circle;
        const double from = circle ? 0 : NormalizeAngle(c(5));
        const double sweep =
            circle ? 360 : ArcSweep(kArcCounterClockwise, from, NormalizeAngle(c(6)));
        TDPoint start, end;
        ArcEndPoints(TDArc{{c(1), c(2), c(3)}, c(4), from, from + sweep}, start, end);
        Add(start.x, start.y, c(3));
        Add(end.x, end.y, c(3));
        // Every axis crossing within the sweep.
        for (int quarter = 0; quarter < 4; ++quarter) {
          double axis = 90.0 * quarter - from;
          if (axis < 0) axis += 360;
          if (axis <= sweep)
            Add(c(1) + c(4) * (quarter == 0   ? 1
                               : quarter == 2 ? -1
                                              : 0),
                c(2) + c(4) * (quarter == 1   ? 1
                               : quarter == 3 ? -1
                                              : 0),
                c(3));
        }
        break;
      }
      default: break;
    }
  }
};

// $INSUNITS: the drawing's unit.
constexpr int32_t kDxfMillimetres = 4;
constexpr int32_t kDxfInches = 1;

// The HEADER section: the oldest version that reads these entities (R12), the unit and the
// extents of what is written.
void WriteHeader(TCadTextWriter& Out, const TElements& Elements, const TSettings& Settings) {
  TBox box;
  for (int32_t i = 0; i < Elements.Count(); ++i) {
    const TElement& e = Elements[i];
    if (e.Etype() >= code(ElementType::Point) && e.Etype() <= code(ElementType::Circle) &&
        CadElementWritten(Settings, e))
      box.Add(e);
  }
  for (const char* line : {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009",
                           "  9", "$INSUNITS", " 70"})
    Out.Line(line);
  std::string& t = Out.Text();
  AppendInt(t, Settings.metric_machine ? kDxfMillimetres : kDxfInches);
  t.append("\r\n"sv);
  for (const auto& [name, corner] : {std::pair{"$EXTMIN", box.Min}, {"$EXTMAX", box.Max}}) {
    t.append("  9\r\n"sv);
    t.append(name);
    t.append("\r\n"sv);
    Group(t, " 10\r\n"sv, corner[0]);
    Group(t, " 20\r\n"sv, corner[1]);
    Group(t, " 30\r\n"sv, corner[2]);
  }
  Out.Written();
  for (const char* line : {"  0", "ENDSEC"}) Out.Line(line);
}

void WriteEntities(TCadTextWriter& Out, const TElements& Elements, const TSettings& Settings) {
  if (Settings.dxf_header) WriteHeader(Out, Elements, Settings);
  for (const char* line : {"  0", "SECTION", "  2", "ENTITIES", "  0"}) Out.Line(line);
  for (int32_t i = 0; i < Elements.Count(); ++i) {
    const TElement& e = Elements[i];
    const int32_t type = e.Etype();
    if (type < code(ElementType::Point) || type > code(ElementType::Circle) ||
        !CadElementWritten(Settings, e))
      continue;
    static constexpr std::string_view kNames[] = {"", "POINT\r\n8\r\n", "LINE\r\n8\r\n",
                                                  "ARC\r\n8\r\n", "CIRCLE\r\n8\r\n"};
    std::string& t = Out.Text();
    t.append(kNames[type]);
    AppendInt(t, e.Layer());
    t.append("\r\n"sv);
    Group(t, "10\r\n"sv, e.Coord(1));
    Group(t, "20\r\n"sv, e.Coord(2));
    Group(t, "30\r\n"sv, e.Coord(3));
    if (type == code(ElementType::Line)) {
      Group(t, "11\r\n"sv, e.Coord(4));
      Group(t, "21\r\n"sv, e.Coord(5));
      Group(t, "31\r\n"sv, e.Coord(6));
    } else if (type == code(ElementType::Arc) || type == code(ElementType::Circle)) {
      Group(t, "40\r\n"sv, e.Coord(4));
      if (type == code(ElementType::Arc)) {
        Group(t, "50\r\n"sv, e.Coord(5));
        Group(t, "51\r\n"sv, e.Coord(6));
      }
    }
    t.append("62\r\n"sv);
    AppendInt(t, DxfColorCode(e.LineColor()));
    t.append("\r\n0\r\n"sv);
    Out.Written();
  }
  for (const char* line : {"ENDSEC", "0", "EOF"}) Out.Line(line);
}

// A code line that is "0" once spaces are removed.
bool IsZeroCode(std::string_view Line) {
  bool zero = false;
  for (char c : Line) {
    if (c == ' ') continue;
    if (c != '0' || zero) return false;
    zero = true;
  }
  return zero;
}

// Starts an entity for a name line; false for names that are not read.
bool StartEntity(std::string_view Name, TEntity& e, TFileState& f, TSettings& Settings) {
  if (Name == "LINE") {
    e.Kind = kLineKind;
  } else if (Name == "ARC" || Name == "CIRCLE") {
    e.Kind = kArcKind;
  } else if (Name == "POINT") {
    e.Kind = kPointKind;
  } else if (Name == "POLYLINE") {
    e.Kind = kLineKind;
    e.Polyline = true;
    f.InPolyline = true;
    f.VertexSeen = false;
  } else if (Name == "VERTEX") {
    e.Kind = kLineKind;
    if (f.InPolyline && f.HeaderDone && f.VertexSeen) f.SegmentMode = true;
    f.VertexSeen = true;
  } else if (Name == "SEQEND") {
    e.Kind = kLineKind;
    e.SeqEnd = true;
    f.VertexSeen = f.SegmentMode = f.InPolyline = f.HeaderDone = false;
    f.ClosePending = f.Closed;
    f.Closed = false;
  } else if (Name == "EOF") {
    e.Kind = kNone;
    Settings.abort2 = true;
  } else {
    return false;
  }
  return true;
}

double& Axis(TDPoint& p, int c) { return c == 0 ? p.x : c == 1 ? p.y : p.z; }

void ClassifyExtrusion(TEntity& e, TFileState& f, TSettings& Settings) {
  const double x = e.Extrusion[0], y = e.Extrusion[1], z = e.Extrusion[2];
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
  e.View = view;
  if (view == kViewMirrored || view == code(ElementView::Top) || f.Stored[view]) return;
  f.Stored[view] = true;
  if (view == kViewFront) Settings.arc_view[kViewFront] = kFrontPlane;
  if (view == kViewBack) Settings.arc_view[kViewBack] = kBackPlane;
}

void ApplyGroup(int32_t Code, double v, TEntity& e, TFileState& f, TSettings& Settings,
                TAlphaColor Background) {
  switch (Code) {
    case 6: {
      const int32_t lt = cadmodel::TruncToInt(v);
      e.Linetype = lt == 0 ? 1 : lt;
      break;
    }
    case 8: {
      const int32_t layer = cadmodel::TruncToInt(v);
      e.Layer = layer == 0 ? 1 : layer;
      break;
    }
    case 10:
    case 20:
    case 30: {
      const int c = Code / 10 - 1;
      if (f.SegmentMode) {
        Axis(f.S, c) = Axis(f.P, c);
        Axis(f.P, c) = v;
        f.InPolyline = f.HeaderDone = false;
      }
      if (f.HeaderDone && f.InPolyline) Axis(f.F, c) = Axis(f.P, c) = v;
      if (!f.VertexSeen && !f.InPolyline) Axis(e.First, c) = v;
      break;
    }
    case 11: e.Second.x = v; break;
    case 21: e.Second.y = v; break;
    case 31: e.Second.z = v; break;
    case 40:
      if (e.Kind == kLineKind || e.Kind == kArcKind) e.Radius = v;
      break;
    case 50: e.StartAngle = v; break;
    case 51: e.EndAngle = v; break;
    case 62: e.Color = DxfColor(cadmodel::TruncToInt(v), Background); break;
    case 70:
      // Only the polyline's own flags close it: vertex flags mean other things.
      if (e.Polyline && (cadmodel::TruncToInt(v) & kPolylineClosed)) f.Closed = true;
      break;
    case 210:
    case 220:
    case 230:
      if (e.Kind == kLineKind || e.Kind == kArcKind) {
        e.Extrusion[Code / 10 - 21] = std::nearbyint(v);
        if (Code == 230) ClassifyExtrusion(e, f, Settings);
      }
      break;
    default: break;
  }
}

// Mirrors an angle of an arc seen from below (extrusion 0, 0, -1) into the top view.
double MirrorAngle(double a) {
  if (a >= 0 && a <= 180) return 180 - a;
  if (a > 180 && a <= 360) return 540 - a;
  return NormalizeAngle(180 - a);
}

void MakeElement(TEntity& e, TFileState& f, TElements& Elements, TSettings& Settings) {
  const TTextOrHighlight normal = intptr_t{0};
  switch (e.Kind) {
    case kPointKind:
      AddElement(Elements, Settings, code(ElementType::Point), e.Color, e.First.x, e.First.y,
                 e.First.z, 0, 0, 0, 0, 0, e.Layer, normal, 1);
      break;
    case kLineKind:
      if (f.SegmentMode || f.ClosePending) {
        AddElement(Elements, Settings, code(ElementType::Line), e.Color, f.S.x, f.S.y, f.S.z, f.P.x,
                   f.P.y, f.P.z, 0, e.Linetype, e.Layer, normal, 1);
      } else if (!f.InPolyline && !f.HeaderDone && !e.SeqEnd) {
        // An open polyline's SEQEND ends it and draws nothing.
        AddElement(Elements, Settings, code(ElementType::Line), e.Color, e.First.x, e.First.y,
                   e.First.z, e.Second.x, e.Second.y, e.Second.z, 0, e.Linetype, e.Layer, normal,
                   1);
      }
      break;
    case kArcKind: {
      TDPoint c = e.First;
      double sa = e.StartAngle, ea = e.EndAngle;
      int32_t view = e.View;
      if (view == kViewMirrored) {
        c.x = -c.x;
        c.z = -c.z;
        std::swap(sa, ea);
        sa = NormalizeAngle(MirrorAngle(sa));
        ea = NormalizeAngle(MirrorAngle(ea));
        view = 1;
      }
      AddElement(Elements, Settings, code(ElementType::Arc), e.Color, c.x, c.y, c.z, e.Radius, sa,
                 ea, 0, e.Linetype, e.Layer, normal, view);
      break;
    }
    case kNone: break;
  }
}

}  // namespace

int32_t DxfColorCode(TAlphaColor Color) {
  for (const TColorCode& c : kWriteColors)
    if (c.Color == Color) return c.Code;
  return kOtherColorCode;
}

TAlphaColor DxfColor(int32_t Code, TAlphaColor Background) {
  if (Code == 0) return Background == Black ? Silver : Black;
  if (Code >= 1 && Code <= 16) return kReadColors[Code - 1];
  return kOtherColor;
}

bool WriteDxf(std::ostream& Out, const TElements& Elements, const TSettings& Settings) {
  return WriteCadRecords(Out, Elements, Settings, WriteEntities);
}

bool WriteDxf(const std::string& FileName, const TElements& Elements, TSettings& Settings,
              std::string* Error) {
  return WriteCadRecords(FileName, Elements, Settings, WriteEntities, Error);
}

bool ReadDxf(std::istream& In, TElements& Elements, TSettings& Settings, TAlphaColor Background) {
  if (!Settings.merge_cad) Elements.Clear();
  TFileState f;
  TCadLineReader lines(In);
  std::string_view line;
  bool nameNext = false;  // the next line is the value of a group 0: an entity name
  for (;;) {
    TEntity e;
    bool found = false;
    // Group pairs are followed, so that only the value of a group 0 names an entity.
    while (lines.Next(line)) {
      if (nameNext) {
        nameNext = false;
        if (StartEntity(line, e, f, Settings)) {
          found = true;
          break;
        }
      } else if (IsZeroCode(line)) {
        nameNext = true;
      } else if (!lines.Next(line)) {
        break;
      }
    }
    if (!found) break;
    while (lines.Next(line)) {
      if (IsZeroCode(line)) {
        if (f.InPolyline && !f.HeaderDone) f.HeaderDone = true;
        if (f.ClosePending) {
          f.S = f.P;
          f.P = f.F;
        }
        nameNext = true;
        break;
      }
      const int32_t code = ReadCodeNumber(line);
      std::string_view value;
      if (!lines.Next(value)) value = {};
      ApplyGroup(code, ReadValue(value), e, f, Settings, Background);
    }
    MakeElement(e, f, Elements, Settings);
    f.ClosePending = false;
  }
  RecomputeExtents(Elements, Settings);
  return !lines.Failed();
}

bool ReadDxf(const std::string& FileName, TElements& Elements, TSettings& Settings,
             TAlphaColor Background, std::string* Error) {
  std::ifstream in;
  if (!OpenCadFile(FileName, in, Error)) return false;
  Settings.cdl_filename = FileName;
  try {
    if (ReadDxf(in, Elements, Settings, Background)) return true;
    if (Error) *Error = "The file could not be read to its end.";
  } catch (const std::exception& e) {
    if (Error) *Error = e.what();
  }
  return false;
}
