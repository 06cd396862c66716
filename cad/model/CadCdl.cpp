// CDL, the canvas's own record format: VIEW records and element records, written and read.
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>
#include <string_view>

#include "cad/model/CadConstruction.h"
#include "cad/model/CadFileCommon.h"
#include "cad/model/CadFiles.h"

namespace {

using namespace TAlphaColors;

// Colour of each index 0 to 15; the index written is the position in this table.
constexpr TAlphaColor kIndexColors[] = {Black,  Green,   Maroon, Olive, Yellow, Teal,
                                        Purple, Gray,    Navy,   Blue,  Lime,   Aqua,
                                        Red,    Fuchsia, Silver, White};
constexpr int32_t kOtherColorIndex = 10;
constexpr int32_t kBlackIndex = 0;
constexpr int32_t kWhiteIndex = 15;
constexpr int32_t kLastIndex = 15;

// Angles and views as the records carry them.
constexpr double kZeroEndAngle = 0.0001;
constexpr double kFullCircle = 360;
constexpr int32_t kLayerBits = 0xFF;

void AppendInt(std::string& t, int64_t v) {
  char buf[24];
  t.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void Numbers(std::string& t, std::initializer_list<double> values) {
  for (double v : values) {
    AppendCadNumber(t, v);
    t += ',';
  }
}

void Ints(std::string& t, std::initializer_list<int64_t> values) {
  bool first = true;
  for (int64_t v : values) {
    if (!first) t += ',';
    AppendInt(t, v);
    first = false;
  }
}

void WriteRecords(TCadTextWriter& Out, const TElements& Elements, const TSettings& Settings) {
  for (int32_t v = 1; v <= kPlotWindowCount; ++v) {
    const TPlaneRecord& p = Settings.arc_view[v];
    if (!p.Defined) continue;
    std::string& t = Out.Text();
    t += "VIEW   ";
    AppendInt(t, v);
    for (int col = 0; col < 3; ++col)
      for (int row = 0; row < 3; ++row) {
        t += ',';
        AppendGeneralNumber(t, p.Rows[row][col]);
      }
    t += "\r\n";
  }
  for (int32_t i = 0; i < Elements.Count(); ++i) {
    const TElement& e = Elements[i];
    if (!CadElementWritten(Settings, e)) continue;
    const auto c = [&e](int32_t k) { return e.Coord(k); };
    const int64_t colour = CdlColorIndex(e.LineColor());
    std::string& t = Out.Text();
    switch (e.Type()) {
      case ElementType::Point:
        t += "POINT  ";
        Numbers(t, {c(1), c(2), c(3)});
        Ints(t, {colour, e.Layer(), e.linetype()});
        break;
      case ElementType::Line:
        t += "LINE   ";
        Numbers(t, {c(1), c(2), c(3), c(4), c(5), c(6)});
        Ints(t, {colour, e.Layer(), e.linetype(), 1});
        break;
      case ElementType::Arc:
        t += "ARC    ";
        Numbers(t, {c(1), c(2), c(3), c(4), c(5), c(6)});
        Ints(t, {e.view(), colour, e.Layer(), e.linetype(), 1});
        break;
      case ElementType::Circle:
        t += "CIRCLE ";
        Numbers(t, {c(1), c(2), c(3), c(4)});
        Ints(t, {e.view(), colour, e.Layer(), e.linetype()});
        t += ",,1";
        break;
      case ElementType::Arrow:
        t += "ARROW  ";
        Numbers(t, {c(1), c(2), c(3), c(4)});
        Ints(t, {e.view(), colour, e.Layer()});
        break;
      case ElementType::Leader:
        t += "LEADER  ";
        Numbers(t, {c(3), c(4), c(1), c(2)});
        t += ".1,0,";
        Ints(t, {e.view(), colour, e.Layer()});
        break;
      case ElementType::Witness:
        t += "WITNESS  ";
        Numbers(t, {c(1), c(2), c(4), c(5)});
        Ints(t, {e.view(), colour, e.Layer()});
        break;
      default: continue;
    }
    t += "\r\n";
    Out.Written();
  }
}

bool Has(std::string_view Line, std::string_view Keyword) {
  return Line.find(Keyword) != std::string_view::npos;
}

int32_t ViewOrTop(int32_t v) { return v >= 1 && v <= kPlotWindowCount ? v : 1; }

// One record line; elements go in through AddElement.
void ReadRecord(std::string_view Line, TCadFields& f, TElements& Elements, TSettings& Settings,
                TAlphaColor Background) {
  const TTextOrHighlight normal = intptr_t{0};
  const auto layer = [&f](int32_t i) { return f.IntField(i) & kLayerBits; };
  const auto colour = [&](int32_t i) { return CdlColor(f.IntField(i), Background); };
  bool parsed = false;
  const auto parse = [&] {
    if (!parsed) f.Parse(Line, code(CadFileType::Cdl));
    parsed = true;
  };

  if (Has(Line, "VIEW")) {
    parse();
    int32_t v = f.IntField(1);
    if (v > kPlotWindowCount) v = kPlotWindowCount;
    // The table has planes 1 to 4 only; a record for a plane below 1 has no place.
    if (v >= 1) {
      TPlaneRecord& p = Settings.arc_view[v];
      for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) p.Rows[row][col] = f.Field(2 + col * 3 + row);
      p.Defined = true;
    }
  }
  if (Has(Line, "SPLINE")) return;
  if (Has(Line, "VLINE")) {
    parse();
    AddElement(Elements, Settings, code(ElementType::Line), colour(8), f.Field(1), f.Field(2),
               f.Field(3), f.Field(4), f.Field(5), f.Field(6), 0, f.IntField(10), layer(9), normal,
               1);
    return;
  }
  if (Has(Line, "LINETYPE")) return;
  if (Has(Line, "LINE")) {
    parse();
    AddElement(Elements, Settings, code(ElementType::Line), colour(7), f.Field(1), f.Field(2),
               f.Field(3), f.Field(4), f.Field(5), f.Field(6), 0, f.IntField(9), layer(8), normal,
               1);
  }
  if (Has(Line, "ARC")) {
    parse();
    const double r = f.Field(4);
    if (r > 0) {
      double ea = f.Field(6);
      if (std::fabs(ea) < kZeroEndAngle) ea = 0;
      AddElement(Elements, Settings, code(ElementType::Arc), colour(8), f.Field(1), f.Field(2),
                 f.Field(3), r, f.Field(5), ea, 0, f.IntField(10), layer(9), normal,
                 ViewOrTop(f.IntField(7)));
    }
  }
  if (Has(Line, "CIRCLE")) {
    parse();
    const double r = f.Field(4);
    if (r > 0) {
      const double x = f.Field(1), y = f.Field(2), z = f.Field(3);
      TDPoint c{x, y, z};
      int32_t view = 1;
      switch (ViewOrTop(f.IntField(5))) {
        case 2: c = {x, -z, y}, view = 2; break;
        case 3: c = {-x, z, y}, view = 2; break;
        case 4: c = {-x, y, -z}; break;
        default: break;
      }
      AddElement(Elements, Settings, code(ElementType::Arc), colour(6), c.x, c.y, c.z, r, 0,
                 kFullCircle, 0, f.IntField(8), layer(7), normal, view);
    }
  }
  if (Has(Line, "VPOINT")) {
    parse();
    AddElement(Elements, Settings, code(ElementType::Point), colour(5), f.Field(1), f.Field(2),
               f.Field(3), 0, 0, 0, 0, 0, layer(6), normal, 1);
    return;
  }
  if (Has(Line, "POINT")) {
    parse();
    AddElement(Elements, Settings, code(ElementType::Point), colour(4), f.Field(1), f.Field(2),
               f.Field(3), 0, 0, 0, 0, 0, layer(5), normal, 1);
  }
}

}  // namespace

int32_t CdlColorIndex(TAlphaColor Color) {
  for (int32_t i = 0; i <= kLastIndex; ++i)
    if (kIndexColors[i] == Color) return i;
  return kOtherColorIndex;
}

TAlphaColor CdlColor(int32_t Index, TAlphaColor Background) {
  if (Index < 0) return Silver;
  if (Index > kLastIndex) return Green;
  if (Index == kBlackIndex) return Background == Black ? Silver : Black;
  if (Index == kWhiteIndex) return Background == White ? Silver : White;
  return kIndexColors[Index];
}

bool WriteCdl(std::ostream& Out, const TElements& Elements, const TSettings& Settings) {
  return WriteCadRecords(Out, Elements, Settings, WriteRecords);
}

bool WriteCdl(const std::string& FileName, const TElements& Elements, TSettings& Settings,
              std::string* Error) {
  return WriteCadRecords(FileName, Elements, Settings, WriteRecords, Error);
}

bool ReadCdl(std::istream& In, TElements& Elements, TSettings& Settings, TAlphaColor Background) {
  if (Settings.merge_cad)
    Settings.merge_cad = false;
  else
    Elements.Clear();
  Settings.abort2 = false;
  TCadLineReader lines(In);
  TCadFields fields;
  std::string_view line;
  while (!Settings.abort2 && lines.Next(line))
    ReadRecord(line, fields, Elements, Settings, Background);
  RecomputeExtents(Elements, Settings);
  return !lines.Failed();
}

bool ReadCdl(const std::string& FileName, TElements& Elements, TSettings& Settings,
             TAlphaColor Background, std::string* Error) {
  std::ifstream in;
  if (!OpenCadFile(FileName, in, Error)) return false;
  try {
    if (ReadCdl(in, Elements, Settings, Background)) return true;
    if (Error) *Error = "The file could not be read to its end.";
  } catch (const std::exception& e) {
    if (Error) *Error = e.what();
  }
  return false;
}
