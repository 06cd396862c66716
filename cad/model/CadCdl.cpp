// CDL, the canvas's own record format: VIEW records and element records, written and read.
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <string_view>

#include "cad/model/CadConstruction.h"
#include "cad/model/CadFileCommon.h"
#include "cad/model/CadFiles.h"
#include "cad/model/CadRounding.h"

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

// The record keywords. A keyword may stand anywhere in the line, and a line may hold
// several; the record is what the set of keywords found says (ReadRecord).
enum TKeyword : uint32_t {
  kView = 1U << 0,
  kSpline = 1U << 1,
  kVline = 1U << 2,
  kLinetype = 1U << 3,
  kLine = 1U << 4,
  kArc = 1U << 5,
  kCircle = 1U << 6,
  kVpoint = 1U << 7,
  kPoint = 1U << 8,
};

// Every keyword that occurs in Line, found in one pass.
uint32_t Keywords(std::string_view Line) {
  const char* const p = Line.data();
  const size_t n = Line.size();
  uint32_t found = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = p[i];
    // All keywords are capitals; digits, signs, points and commas are passed over at once.
    if (c < 'A') continue;
    const auto at = [&](std::string_view k) {
      return n - i >= k.size() && std::memcmp(p + i, k.data(), k.size()) == 0;
    };
    switch (c) {
      case 'V':
        if (at("VIEW"))
          found |= kView;
        else if (at("VLINE"))
          found |= kVline;
        else if (at("VPOINT"))
          found |= kVpoint;
        break;
      case 'S':
        if (at("SPLINE")) found |= kSpline;
        break;
      case 'L':
        if (at("LINE")) found |= at("LINETYPE") ? kLine | kLinetype : kLine;
        break;
      case 'A':
        if (at("ARC")) found |= kArc;
        break;
      case 'C':
        if (at("CIRCLE")) found |= kCircle;
        break;
      case 'P':
        if (at("POINT")) found |= kPoint;
        break;
      default: break;
    }
  }
  return found;
}

// A record's fields read where they stand in the line, as TCadFields reads them for CDL
// (CadType 1): the keyword dropped up to the first space, spaces ignored, fields between
// commas, "D" exponents, a line of 22 commas or more all zeros. A plain line (after its
// first space and the spaces that follow it, only numbers and commas) is read in one pass,
// each number converted where it stands; any other line is handed to TCadFields, which
// copies it without spaces.
class TCdlFields {
 public:
  void Parse(std::string_view Line) {
    FPlain = true;
    FClean = false;
    FAllZero = false;
    FCount = 0;
    FPrefix = Line.find(' ');
    if (FPrefix == std::string_view::npos) return Fallback(Line);
    const char* p = Line.data() + FPrefix;
    const char* const end = Line.data() + Line.size();
    while (p < end && *p == ' ') ++p;
    for (;;) {
      double v = 0;
      if (p < end && *p != ',') {
        p = Number(p, end, v);
        if (p == nullptr) return Fallback(Line);
      }
      FValues[static_cast<size_t>(FCount++)] = v;
      if (p == end) break;
      if (*p != ',') return Fallback(Line);
      ++p;
      if (FCount == kMaxCadFieldCommas) {  // with the comma CDL adds, one too many
        FAllZero = true;
        return;
      }
    }
    FClean = true;
  }

  // The line was read to its end in one pass: then no keyword can stand after its first
  // space, and Keywords need only look at what comes before.
  bool Clean() const { return FClean; }
  size_t Prefix() const { return FPrefix; }

  double Field(int32_t Index) const {
    if (!FPlain) return FFields.Field(Index);
    if (FAllZero || Index < 1 || Index > FCount) return 0;
    return FValues[static_cast<size_t>(Index - 1)];
  }

  int32_t IntField(int32_t Index) const {
    return cadmodel::TruncToInt(cadmodel::RoundHalfEven(Field(Index)));
  }

 private:
  void Fallback(std::string_view Line) {
    FPlain = false;
    FFields.Parse(Line, code(CadFileType::Cdl));
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // ReadValue of a number ending at a comma or the end of the line: an optional sign, then
  // digits or a point and a digit. Up to 15 digits without an exponent are the integer of
  // the digits over a power of ten, both exact in a double, so the quotient is the
  // correctly rounded value that std::from_chars gives too; longer numbers and exponents go
  // through std::from_chars. Null for anything else (the line is then not plain).
  static const char* Number(const char* p, const char* end, double& Value) {
    static constexpr double kPowers[] = {1,   1E1, 1E2,  1E3,  1E4,  1E5,  1E6,  1E7,
                                         1E8, 1E9, 1E10, 1E11, 1E12, 1E13, 1E14, 1E15};
    constexpr int kExactDigits = 15;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const char* const start = p;
    uint64_t m = 0;
    int digits = 0, decimals = 0;
    for (; p < end && IsDigit(*p); ++p, ++digits) m = m * 10 + static_cast<uint64_t>(*p - '0');
    if (p < end && *p == '.') {
      for (++p; p < end && IsDigit(*p); ++p, ++digits, ++decimals)
        m = m * 10 + static_cast<uint64_t>(*p - '0');
    }
    if (digits == 0) return nullptr;
    double v = 0;
    if (digits > kExactDigits || (p < end && (*p == 'e' || *p == 'E'))) {
      const auto r = std::from_chars(start, end, v, std::chars_format::general);
      if (r.ec != std::errc{}) return nullptr;
      p = r.ptr;
    } else {
      v = static_cast<double>(m) / kPowers[decimals];
    }
    Value = negative ? -v : v;
    return p;
  }

  std::array<double, kMaxCadFieldCommas> FValues{};
  int32_t FCount = 0;
  size_t FPrefix = 0;
  bool FAllZero = false;
  bool FPlain = true;
  bool FClean = false;
  TCadFields FFields;  // for the lines that are not plain
};

int32_t ViewOrTop(int32_t v) { return v >= 1 && v <= kPlotWindowCount ? v : 1; }

// One record line; elements go in through AddElement, the extents after the last record
// (ReadCdl).
void ReadRecord(std::string_view Line, TCdlFields& f, TElements& Elements, TSettings& Settings,
                TAlphaColor Background) {
  f.Parse(Line);
  const uint32_t keywords = Keywords(f.Clean() ? Line.substr(0, f.Prefix()) : Line);
  if (keywords == 0) return;
  const TTextOrHighlight normal = intptr_t{0};
  const auto layer = [&f](int32_t i) { return f.IntField(i) & kLayerBits; };
  const auto colour = [&](int32_t i) { return CdlColor(f.IntField(i), Background); };

  if (keywords & kView) {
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
  if (keywords & kSpline) return;
  if (keywords & kVline) {
    AddElement(Elements, Settings, code(ElementType::Line), colour(8), f.Field(1), f.Field(2),
               f.Field(3), f.Field(4), f.Field(5), f.Field(6), 0, f.IntField(10), layer(9), normal,
               1, ExtentsUpdate::Later);
    return;
  }
  if (keywords & kLinetype) return;
  if (keywords & kLine) {
    AddElement(Elements, Settings, code(ElementType::Line), colour(7), f.Field(1), f.Field(2),
               f.Field(3), f.Field(4), f.Field(5), f.Field(6), 0, f.IntField(9), layer(8), normal,
               1, ExtentsUpdate::Later);
  }
  if (keywords & kArc) {
    const double r = f.Field(4);
    if (r > 0) {
      double ea = f.Field(6);
      if (std::fabs(ea) < kZeroEndAngle) ea = 0;
      AddElement(Elements, Settings, code(ElementType::Arc), colour(8), f.Field(1), f.Field(2),
                 f.Field(3), r, f.Field(5), ea, 0, f.IntField(10), layer(9), normal,
                 ViewOrTop(f.IntField(7)), ExtentsUpdate::Later);
    }
  }
  if (keywords & kCircle) {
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
                 kFullCircle, 0, f.IntField(8), layer(7), normal, view, ExtentsUpdate::Later);
    }
  }
  if (keywords & kVpoint) {
    AddElement(Elements, Settings, code(ElementType::Point), colour(5), f.Field(1), f.Field(2),
               f.Field(3), 0, 0, 0, 0, 0, layer(6), normal, 1, ExtentsUpdate::Later);
    return;
  }
  if (keywords & kPoint) {
    AddElement(Elements, Settings, code(ElementType::Point), colour(4), f.Field(1), f.Field(2),
               f.Field(3), 0, 0, 0, 0, 0, layer(5), normal, 1, ExtentsUpdate::Later);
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
  TCdlFields fields;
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
