// DXF: the ASCII writer (entities, with a HEADER when asked), the colour tables and reading a file
// (the reader itself is CadDxfRead.cpp).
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

// A colour and its DXF colour number.
struct TColorCode {
  TAlphaColor Color;
  int32_t Code;
};

// First match wins; 0 is fully transparent black, which DXF calls BYBLOCK.
constexpr TColorCode kWriteColors[] = {{0, 0},      {Red, 1},    {Yellow, 2},  {Lime, 3},
                                       {Teal, 4},   {Blue, 5},   {Fuchsia, 6}, {White, 7},
                                       {Gray, 8},   {Maroon, 9}, {Olive, 10},  {Aqua, 11},
                                       {Green, 12}, {Navy, 13},  {Purple, 14}, {Silver, 15}};
// Colours missing from kWriteColors get code 3, the code Lime gets, and DxfColor reads unknown
// codes back as Lime.
constexpr int32_t kOtherColorCode = 3;
// Colours of codes 1 to 16; code 0 depends on the background.
constexpr TAlphaColor kReadColors[] = {Red,    Yellow, Lime, Teal,  Blue, Fuchsia, White,  Gray,
                                       Maroon, Olive,  Aqua, Green, Navy, Purple,  Silver, White};
constexpr TAlphaColor kOtherColor = Lime;

// 24 characters hold any int64_t in decimal; no line end is added.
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
struct ExtentsBox {
  // The zeros stay when nothing is added, and the header then writes them.
  double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
  bool empty = true;

  // The first point sets both bounds on each axis.
  void add(double x, double y, double z) {
    const double p[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
      low[k] = empty ? p[k] : std::min(low[k], p[k]);
      high[k] = empty ? p[k] : std::max(high[k], p[k]);
    }
    empty = false;
  }
  // Coord(1) to Coord(3) are the point, line start or centre; a line's end is 4 to 6, a radius 4
  // and arc angles 5 and 6. Arcs add their ends and the axis crossings inside their sweep, so the
  // box holds the curve, not the whole circle.
  void add(const TElement& e) {
    const auto c = [&e](int32_t k) { return e.Coord(k); };
    switch (e.Type()) {
      case ElementType::Point: add(c(1), c(2), c(3)); break;
      case ElementType::Line:
        add(c(1), c(2), c(3));
        add(c(4), c(5), c(6));
        break;
      case ElementType::Arc:
      case ElementType::Circle: {
        const bool circle = e.Type() == ElementType::Circle;
        // A circle sweeps 360 from 0; an arc runs counter-clockwise from its normalized start to
        // its end.
        const double from = circle ? 0 : NormalizeAngle(c(5));
        const double sweep =
            circle ? 360 : ArcSweep(kArcCounterClockwise, from, NormalizeAngle(c(6)));
        TDPoint start, end;
        ArcEndPoints(TDArc{{c(1), c(2), c(3)}, c(4), from, from + sweep}, start, end);
        add(start.x, start.y, c(3));
        add(end.x, end.y, c(3));
        ForEachArcAxisCrossing(c(1), c(2), c(4), from, sweep,
                               [this, &c](double x, double y) { add(x, y, c(3)); });
        break;
      }
      // Other types add nothing.
      default: break;
    }
  }
};

// $INSUNITS: the drawing's unit.
constexpr int32_t kDxfMillimetres = 4;
// Only these two unit codes are written, chosen by metric_machine.
constexpr int32_t kDxfInches = 1;

// The HEADER section: the oldest version that reads these entities (R12), the unit and the
// extents of what is written.
void write_header(TCadTextWriter& Out, const TElements& Elements, const TSettings& Settings) {
  // The same filter as WriteEntities, so the extents cover just what is written.
  ExtentsBox box;
  for (int32_t i = 0; i < Elements.Count(); ++i) {
    const TElement& e = Elements[i];
    if (e.Etype() >= code(ElementType::Point) && e.Etype() <= code(ElementType::Circle) &&
        CadElementWritten(Settings, e))
      box.add(e);
  }
  for (const char* line : {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009",
                           "  9", "$INSUNITS", " 70"})
    Out.Line(line);
  // The $INSUNITS value goes into the text after the group 70 line.
  std::string& t = Out.Text();
  AppendInt(t, Settings.metric_machine ? kDxfMillimetres : kDxfInches);
  t.append("\r\n"sv);
  // Each corner is written as groups 10, 20 and 30.
  for (const auto& [name, corner] : {std::pair{"$EXTMIN", box.low}, {"$EXTMAX", box.high}}) {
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

// Each entity writes its name, layer (group 8) and first point, then a line's end (11 to 31) or a
// radius (40) and an arc's angles (50, 51), then its colour (62), and ends with a "0" that opens
// the next entity or ENDSEC; the section's opening lines write the first entity's "0".
void WriteEntities(TCadTextWriter& Out, const TElements& Elements, const TSettings& Settings) {
  if (Settings.dxf_header) write_header(Out, Elements, Settings);
  for (const char* line : {"  0", "SECTION", "  2", "ENTITIES", "  0"}) Out.Line(line);
  for (int32_t i = 0; i < Elements.Count(); ++i) {
    const TElement& e = Elements[i];
    const int32_t type = e.Etype();
    if (type < code(ElementType::Point) || type > code(ElementType::Circle) ||
        !CadElementWritten(Settings, e))
      continue;
    // Indexed by the type code checked just above.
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

}  // namespace

// The first exact match counts, alpha included.
int32_t DxfColorCode(TAlphaColor Color) {
  for (const TColorCode& c : kWriteColors)
    if (c.Color == Color) return c.Code;
  return kOtherColorCode;
}

// Code 0 is Silver on a black background and Black on any other; codes above 16 or below 0 give
// Lime.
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

// Sets cdl_filename once the file opens, before it is read, even if the read then fails; an
// exception becomes false with its message in Error, and otherwise Error gets the reader's text,
// which is empty when elements came.
bool ReadDxf(const std::string& FileName, TElements& Elements, TSettings& Settings,
             TAlphaColor Background, std::string* Error) {
  std::ifstream in;
  if (!OpenCadFile(FileName, in, Error)) return false;
  Settings.cdl_filename = FileName;
  try {
    std::string why;
    const bool read = ReadDxf(in, Elements, Settings, Background, &why);
    if (Error) *Error = why;
    return read;
  } catch (const std::exception& e) {
    if (Error) *Error = e.what();
  }
  return false;
}
