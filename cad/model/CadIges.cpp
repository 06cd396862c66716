// IGES: the fixed-format writer of points, lines and arcs and the reader of entities 116, 110, 100.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cad/model/CadConstruction.h"
#include "cad/model/CadFileCommon.h"
#include "cad/model/CadFiles.h"
#include "cad/model/CadPlanar.h"

namespace {

using namespace TAlphaColors;

constexpr size_t kRecordWidth = 80;
constexpr size_t kStartNameLength = 70;
constexpr size_t kSequenceDigits = 7;
constexpr size_t kFieldWidth = 8;
constexpr size_t kParameterWidth = 64;

constexpr int32_t kIgesArc = 100;
constexpr int32_t kIgesLine = 110;
constexpr int32_t kIgesPoint = 116;
constexpr int32_t kIgesMatrix = 124;

constexpr int32_t kDashedFont = 2;

constexpr char kMetricUnits[] = "2HMM";
constexpr int32_t kLayerBits = 0xFF;
constexpr int32_t kTopLayer = 254;
// A parameter entry is joined over at most this many records.
constexpr int32_t kMaxContinuationRecords = 100;

struct TColorNumber {
  TAlphaColor Color;
  int32_t Number;
};
constexpr TColorNumber kWriteColors[] = {{Black, 0},  {Maroon, 2}, {Red, 2},     {Green, 3},
                                         {Lime, 3},   {Navy, 4},   {Blue, 4},    {Olive, 5},
                                         {Yellow, 5}, {Purple, 6}, {Fuchsia, 6}, {Teal, 7},
                                         {Aqua, 7},   {Gray, 8},   {Silver, 8},  {White, 8}};
constexpr int32_t kOtherColorNumber = 3;
constexpr TAlphaColor kReadColors[] = {Black, Red, Red,    Lime, Blue, Yellow, Fuchsia, Aqua,
                                       White, Red, Yellow, Aqua, Lime, Blue,   Fuchsia, White};
constexpr TAlphaColor kOtherColor = Lime;

void AppendInt(std::string& t, int64_t v) {
  char buf[24];
  t.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void AppendPadded(std::string& t, int64_t v, size_t Digits, char Pad) {
  char buf[24];
  char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  const auto n = static_cast<size_t>(end - buf);
  if (n < Digits) t.append(Digits - n, Pad);
  t.append(buf, end);
}

// A record built at the end of the writer's text: data, then spaces up to column 80 less
// the sequence text, then the sequence text (a prefix, the section letter, seven digits).
class TRecord {
 public:
  explicit TRecord(TCadTextWriter& Out) : FOut(Out), FText(Out.Text()), FStart(FText.size()) {}

  std::string& Text() { return FText; }
  // Directory entry fields of 8 columns, numbers right-aligned; a missing value is blank.
  TRecord& Field(int64_t v) {
    AppendPadded(FText, v, kFieldWidth, ' ');
    return *this;
  }
  TRecord& Blank(size_t Fields = 1) {
    FText.append(Fields * kFieldWidth, ' ');
    return *this;
  }
  void End(std::string_view Prefix, char Section, int64_t n) {
    char buf[24];
    char* e = std::to_chars(buf, buf + sizeof buf, n).ptr;
    const std::string_view digits(buf, static_cast<size_t>(e - buf));
    const size_t padding = digits.size() < kSequenceDigits ? kSequenceDigits - digits.size() : 0;
    const size_t sequence = Prefix.size() + 1 + padding + digits.size();
    const size_t data = FText.size() - FStart;
    if (data + sequence < kRecordWidth) FText.append(kRecordWidth - sequence - data, ' ');
    FText.append(Prefix);
    FText += Section;
    FText.append(padding, '0');
    FText.append(digits);
    FText += "\r\n";
    FOut.Written();
  }

 private:
  TCadTextWriter& FOut;
  std::string& FText;
  size_t FStart;
};

void Record(TCadTextWriter& Out, std::string_view Data, std::string_view Prefix, char Section,
            int64_t n) {
  TRecord r(Out);
  r.Text().append(Data);
  r.End(Prefix, Section, n);
}

int32_t EntityType(int32_t Etype) {
  switch (static_cast<ElementType>(Etype)) {
    case ElementType::Point: return kIgesPoint;
    case ElementType::Line: return kIgesLine;
    case ElementType::Arc:
    case ElementType::Circle: return kIgesArc;
    default: return 0;
  }
}

bool Written(const TSettings& Settings, const TElement& e) {
  return EntityType(e.Etype()) != 0 && CadElementWritten(Settings, e);
}

// Appends the parameter data of an element to Text.
void AppendParameterData(const TElement& e, std::string& Text) {
  const auto c = [&e](int32_t k) { return e.Coord(k); };
  std::string& t = Text;
  AppendInt(t, EntityType(e.Etype()));
  const auto put = [&t](double v) {
    t += ',';
    AppendCadNumber(t, v);
  };
  switch (e.Type()) {
    case ElementType::Point: put(c(1)), put(c(2)), put(c(3)); break;
    case ElementType::Line:
      for (int32_t k = 1; k <= 6; ++k) put(c(k));
      break;
    default: {
      // A circle is the arc whose start and end meet.
      const bool circle = e.Type() == ElementType::Circle;
      TDPoint start, end;
      ArcEndPoints(TDArc{{c(1), c(2), c(3)}, c(4), circle ? 0 : c(5), circle ? 0 : c(6)}, start,
                   end);
      put(c(3)), put(c(1)), put(c(2)), put(start.x), put(start.y), put(end.x), put(end.y);
      break;
    }
  }
  t += ';';
}

// Parameter data goes into columns 1 to 64, the directory pointer into 65 to 72: longer
// data continues on further records, each broken after the last delimiter within the 64
// columns (a value longer than the field stands alone, up to its delimiter). Appends the
// end of each record's data, as an offset from the start of Data plus From, to Ends;
// returns how many records there are.
int32_t ParameterBreaks(std::string_view Data, size_t From, std::vector<size_t>& Ends) {
  const auto delimiter = [](char c) { return c == ',' || c == ';'; };
  int32_t n = 0;
  size_t at = 0;
  while (at < Data.size()) {
    const size_t left = Data.size() - at;
    const char* const p = Data.data() + at;
    size_t end = 0;
    // The last delimiter within the field; the data of an entry ends in one, so the whole
    // of a short entry is found at once.
    for (size_t i = std::min(left, kParameterWidth); i > 0; --i)
      if (delimiter(p[i - 1])) {
        end = i;
        break;
      }
    if (end == 0) {
      end = left;
      for (size_t i = kParameterWidth; i < left; ++i)
        if (delimiter(p[i])) {
          end = i + 1;
          break;
        }
    }
    at += end;
    Ends.push_back(From + at);
    ++n;
  }
  return n;
}

void WriteRecords(TCadTextWriter& Out, const TElements& Elements, const TSettings& Settings) {
  std::string name = Settings.cdl_filename;
  if (name.size() > kStartNameLength) name.erase(0, name.size() - kStartNameLength);
  // A control character in a file name would break the record.
  for (char& ch : name)
    if (static_cast<unsigned char>(ch) < ' ') ch = '_';
  Record(Out, name, "", 'S', 1);
  std::string g = "1H,,1H;,,,6HKESTRA,1H1,16,8,24,8,56,,1.,";
  g += Settings.metric_machine ? "2,2HMM" : "1,4HINCH";
  g += ",1,0.01,";
  Record(Out, g, "", 'G', 1);
  Record(Out, "13H850101.010000,1.000000000E-04,100.,,;", "", 'G', 2);

  constexpr std::string_view status = "00000000";
  TRecord(Out)
      .Field(kIgesMatrix)
      .Field(1)
      .Field(1)
      .Field(1)
      .Field(1)
      .Blank()
      .Field(0)
      .Blank()
      .End(status, 'D', 1);
  TRecord(Out).Field(kIgesMatrix).Field(0).Field(3).Field(1).Blank(4).End("", 'D', 2);

  // The parameter data of every element written, one after the other, broken into records
  // once: the records of entry k end at record_ends[first_record[k]] and on.
  std::string data;
  std::vector<size_t> record_ends;
  std::vector<size_t> first_record;
  for (int32_t i = 0; i < Elements.Count(); ++i) {
    const TElement& e = Elements[i];
    if (!Written(Settings, e)) continue;
    const size_t from = data.size();
    AppendParameterData(e, data);
    first_record.push_back(record_ends.size());
    ParameterBreaks(std::string_view(data).substr(from), from, record_ends);
  }
  first_record.push_back(record_ends.size());

  int64_t k = 0;
  int64_t next = 2;  // parameter sequence number of the next element's data
  for (int32_t i = 0; i < Elements.Count(); ++i) {
    const TElement& e = Elements[i];
    if (!Written(Settings, e)) continue;
    const int32_t type = EntityType(e.Etype());
    int64_t linetype = e.linetype();
    if (linetype > kLinetypeAlias) linetype -= kLinetypeAlias;
    const auto lines = static_cast<int32_t>(first_record[static_cast<size_t>(k) + 1] -
                                            first_record[static_cast<size_t>(k)]);
    ++k;
    TRecord(Out)
        .Field(type)
        .Field(next)
        .Field(1)
        .Field(linetype)
        .Field(0)
        .Field(0)
        .Field(0)
        .Blank()
        .End(status, 'D', 2 * k + 1);
    // The layer stands where files of this format have always kept it: in the form number.
    TRecord(Out)
        .Field(type)
        .Field(0)
        .Field(IgesColorNumber(e.LineColor()))
        .Field(lines)
        .Field(e.Layer())
        .Blank(3)
        .End("", 'D', 2 * k + 2);
    next += lines;
  }

  Record(Out, "124,1.,0.,0.,0.,0.,1.,0.,0.,0.,0.,1.,0.;", "1", 'P', 1);
  next = 2;
  std::string pointer;
  for (size_t j = 0; j + 1 < first_record.size(); ++j) {
    pointer.clear();
    AppendInt(pointer, 2 * static_cast<int64_t>(j) + 3);
    for (size_t r = first_record[j]; r < first_record[j + 1]; ++r) {
      const size_t from = r == 0 ? 0 : record_ends[r - 1];
      Record(Out, std::string_view(data).substr(from, record_ends[r] - from), pointer, 'P', next++);
    }
  }

  TRecord t(Out);
  t.Text() += "S0000001G0000002D";
  AppendPadded(t.Text(), 2 * k + 2, kSequenceDigits, '0');
  t.Text() += 'P';
  AppendPadded(t.Text(), next - 1, kSequenceDigits, '0');
  t.End("", 'T', 1);
}

// Columns From to To (from 1) of a record, as far as it reaches.
std::string_view Columns(std::string_view r, size_t From, size_t To) {
  if (r.size() < From) return {};
  return r.substr(From - 1, std::min(To, r.size()) - From + 1);
}

bool FirstDirectoryRecord(std::string_view r) {
  return r.size() >= 73 && r[72] == 'D' && r[71] != ' ';
}
bool ParameterRecord(std::string_view r) { return r.size() >= 73 && r[72] == 'P'; }

// A directory entry read, waiting for its parameter data.
struct TEntry {
  int32_t Type = 0;
  int32_t Etype = 0;
  TAlphaColor Color = 0;
  int32_t Linetype = 1;
  int32_t Layer = 1;
  bool Filled = false;
  double c[6] = {};
};

int32_t ElementTypeOfEntity(int32_t IgesType) {
  switch (IgesType) {
    case kIgesPoint: return code(ElementType::Point);
    case kIgesLine: return code(ElementType::Line);
    case kIgesArc: return code(ElementType::Arc);
    default: return code(ElementType::Empty);
  }
}

void Fill(TEntry& e, const TCadFields& f) {
  switch (e.Type) {
    case kIgesPoint:
      for (int32_t k = 0; k < 3; ++k) e.c[k] = f.Field(k + 2);
      break;
    case kIgesLine:
      for (int32_t k = 0; k < 6; ++k) e.c[k] = f.Field(k + 2);
      break;
    default: {
      const double cx = f.Field(3), cy = f.Field(4);
      const double sx = f.Field(5), sy = f.Field(6), ex = f.Field(7), ey = f.Field(8);
      e.c[0] = cx;
      e.c[1] = cy;
      e.c[2] = f.Field(2);
      e.c[3] = PlanarDistance(cx, cy, sx, sy);
      e.c[4] = PointAngle(cx, cy, sx, sy);
      e.c[5] = PointAngle(cx, cy, ex, ey);
      if (e.c[4] == e.c[5]) {
        e.c[4] = 0;
        e.c[5] = 360;
      }
      break;
    }
  }
  e.Filled = true;
}

// Cuts a record after its last comma within the first 80 columns.
std::string_view UpToLastComma(std::string_view r) {
  const size_t comma = r.substr(0, kRecordWidth).rfind(',');
  return comma == std::string_view::npos ? std::string_view{} : r.substr(0, comma + 1);
}

}  // namespace

int32_t IgesColorNumber(TAlphaColor Color) {
  for (const TColorNumber& c : kWriteColors)
    if (c.Color == Color) return c.Number;
  return kOtherColorNumber;
}

TAlphaColor IgesColor(int32_t Number) {
  return Number >= 0 && Number <= 15 ? kReadColors[Number] : kOtherColor;
}

bool WriteIges(std::ostream& Out, const TElements& Elements, const TSettings& Settings) {
  return WriteCadRecords(Out, Elements, Settings, WriteRecords);
}

bool WriteIges(const std::string& FileName, const TElements& Elements, TSettings& Settings,
               std::string* Error) {
  return WriteCadRecords(FileName, Elements, Settings, WriteRecords, Error);
}

bool ReadIges(std::istream& In, TElements& Elements, TSettings& Settings) {
  if (!Settings.merge_cad) Elements.Clear();
  Settings.metric_machine = false;
  std::vector<TEntry> entries;
  std::unordered_map<int32_t, size_t> byPointer;
  TCadLineReader lines(In);
  TCadFields fields;
  std::string_view r;
  std::string joined;
  const auto next = [&](std::string_view& Record) {
    if (!lines.Next(Record)) return false;
    if (Record.find(kMetricUnits) != std::string_view::npos) Settings.metric_machine = true;
    return true;
  };
  while (next(r)) {
    if (FirstDirectoryRecord(r)) {
      const int32_t type = ReadCodeNumber(Columns(r, 1, 8));
      const int32_t pointer = ReadCodeNumber(Columns(r, 9, 16));
      const int32_t font = ReadCodeNumber(Columns(r, 25, 32));
      if (!next(r)) break;
      if (ReadCodeNumber(Columns(r, 1, 8)) != type ||
          ElementTypeOfEntity(type) == code(ElementType::Empty))
        continue;
      TEntry e;
      e.Type = type;
      e.Etype = ElementTypeOfEntity(type);
      e.Color = IgesColor(ReadCodeNumber(Columns(r, 18, 25)));
      e.Linetype = font == kDashedFont ? 2 : 1;
      e.Layer = ReadCodeNumber(Columns(r, 33, 40)) & kLayerBits;
      if (e.Layer == 0) e.Layer = 1;
      if (e.Layer == kLayerBits) e.Layer = kTopLayer;
      if (byPointer.emplace(pointer, entries.size()).second) entries.push_back(e);
      continue;
    }
    if (!ParameterRecord(r)) continue;
    const int32_t sequence = ReadCodeNumber(Columns(r, 74, 80));
    fields.Parse(r, code(CadFileType::Iges));
    const int32_t type = fields.IntField(1);
    if (ElementTypeOfEntity(type) == code(ElementType::Empty)) continue;
    if (r.find(';') == std::string_view::npos) {
      // Parameter data that goes on over the next records.
      joined.assign(UpToLastComma(r));
      for (int32_t n = 0; n < kMaxContinuationRecords && next(r); ++n) {
        if (r.find(';') != std::string_view::npos || joined.size() + r.size() > kMaxCadLineLength) {
          joined.append(r);
          break;
        }
        joined.append(UpToLastComma(r));
      }
      fields.Parse(joined, code(CadFileType::Iges));
    }
    const auto it = byPointer.find(sequence);
    if (it == byPointer.end()) continue;
    TEntry& e = entries[it->second];
    if (e.Type == type && !e.Filled) Fill(e, fields);
  }
  // Entries without parameter data would be elements made of zeros: they are left out.
  const TTextOrHighlight normal = intptr_t{0};
  for (const TEntry& e : entries)
    if (e.Filled)
      AddElement(Elements, Settings, e.Etype, e.Color, e.c[0], e.c[1], e.c[2], e.c[3], e.c[4],
                 e.c[5], 0, e.Linetype, e.Layer, normal, 1);
  RecomputeExtents(Elements, Settings);
  return !lines.Failed();
}

bool ReadIges(const std::string& FileName, TElements& Elements, TSettings& Settings,
              std::string* Error) {
  std::ifstream in;
  if (!OpenCadFile(FileName, in, Error)) return false;
  Settings.cdl_filename = FileName;
  try {
    if (ReadIges(in, Elements, Settings)) return true;
    if (Error) *Error = "The file could not be read to its end.";
  } catch (const std::exception& e) {
    if (Error) *Error = e.what();
  }
  return false;
}
