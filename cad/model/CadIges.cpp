// IGES: the fixed-format writer of points, lines and arcs and the reader of entities 116, 110, 100
// with their transformations (124).
#include <algorithm>
#include <cctype>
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
#include "cad/model/CadSpaceArc.h"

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

// IGES 5.3 unit flags the reader tells millimetres by (1 is inches).
constexpr int32_t kUnitMillimetre = 2;
constexpr int32_t kUnitNamed = 3;  // the unit name says which
// Global section: data columns, the longest name written, the date written.
constexpr size_t kGlobalWidth = 72;
constexpr size_t kGlobalNameLength = 40;
constexpr char kDate[] = "13H850101.010000";
// The reader takes at most this many global parameters (IGES 5.3 has 26).
constexpr size_t kMaxGlobalParameters = 64;
// Transformations applied one after the other at most (each may refer to another).
constexpr int32_t kMaxMatrixChain = 16;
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

// A text parameter of the global section: printable ASCII (anything else becomes "_"),
// cut to `Limit` characters from the end, as a hollerith string ("5Hsheet").
std::string hollerith(std::string_view text, size_t limit) {
  if (text.size() > limit) text.remove_prefix(text.size() - limit);
  std::string t;
  if (text.empty()) return t;
  AppendInt(t, static_cast<int64_t>(text.size()));
  t += 'H';
  for (char ch : text) t += ch >= ' ' && ch <= '~' ? ch : '_';
  return t;
}

// The largest distance of what is written from the origin along any axis.
double max_coordinate(const TElements& elements, const TSettings& settings) {
  double m = 0;
  for (int32_t i = 0; i < elements.Count(); ++i) {
    const TElement& e = elements[i];
    if (!Written(settings, e)) continue;
    const auto c = [&e](int32_t k) { return std::fabs(e.Coord(k)); };
    const bool curve = e.Type() == ElementType::Arc || e.Type() == ElementType::Circle;
    const double reach = curve ? c(4) : 0;
    m = std::max({m, c(1) + reach, c(2) + reach, c(3)});
    if (e.Type() == ElementType::Line) m = std::max({m, c(4), c(5), c(6)});
  }
  return m;
}

// The global section: the 26 parameters of IGES 5.3, packed into records of 72 columns
// without breaking a parameter. Returns how many records it took.
int64_t write_global(TCadTextWriter& Out, const TElements& Elements, const TSettings& Settings) {
  // The drawing's name: the file name without its folder.
  std::string_view file = Settings.cdl_filename;
  if (const size_t slash = file.find_last_of("/\\"); slash != std::string_view::npos)
    file.remove_prefix(slash + 1);
  const std::string product = hollerith(file, kGlobalNameLength);
  std::string largest;
  AppendCadNumber(largest, max_coordinate(Elements, Settings));
  const bool mm = Settings.metric_machine;
  // clang-format off
  const std::string parameters[] = {
      "1H,", "1H;",                            // parameter and record delimiters
      product,                                 // product identification of the sender
      product,                                 // file name
      "6HKESTRA", "1H1",                       // native system, preprocessor version
      "32", "38", "6", "308", "15",            // integer bits, single and double precision
      product,                                 // product identification of the receiver
      "1.",                                    // model space scale
      mm ? "2" : "1", mm ? "2HMM" : "4HINCH",  // unit flag and name
      "1", "0.01",                             // line weight gradations and the widest
      kDate,                                   // when the file was made
      "1.000000000E-04",                       // resolution
      largest,                                 // the largest coordinate
      "", "",                                  // author and organisation
      "11",                                    // IGES 5.3
      "0",                                     // no drafting standard
      kDate,                                   // the model's last change
      ""};                                     // application protocol
  // clang-format on
  std::string record;
  int64_t n = 0;
  constexpr size_t kCount = std::size(parameters);
  for (size_t i = 0; i < kCount; ++i) {
    const std::string item = parameters[i] + (i + 1 < kCount ? ',' : ';');
    if (!record.empty() && record.size() + item.size() > kGlobalWidth) {
      Record(Out, record, "", 'G', ++n);
      record.clear();
    }
    record += item;
  }
  Record(Out, record, "", 'G', ++n);
  return n;
}

void WriteRecords(TCadTextWriter& Out, const TElements& Elements, const TSettings& Settings) {
  std::string name = Settings.cdl_filename;
  if (name.size() > kStartNameLength) name.erase(0, name.size() - kStartNameLength);
  // A control character in a file name would break the record.
  for (char& ch : name)
    if (static_cast<unsigned char>(ch) < ' ') ch = '_';
  Record(Out, name, "", 'S', 1);
  const int64_t global_records = write_global(Out, Elements, Settings);

  // Directory entries: the entity type, its parameter data, structure 0, the line font, the
  // layer as the level, no view, no transformation, ... and in the second record the colour,
  // the count of parameter records and form 0.
  constexpr std::string_view status = "00000000";
  TRecord(Out)
      .Field(kIgesMatrix)
      .Field(1)
      .Field(0)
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
        .Field(0)
        .Field(linetype)
        .Field(e.Layer())
        .Field(0)
        .Field(0)
        .Blank()
        .End(status, 'D', 2 * k + 1);
    TRecord(Out)
        .Field(type)
        .Field(0)
        .Field(IgesColorNumber(e.LineColor()))
        .Field(lines)
        .Field(0)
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
  t.Text() += "S0000001G";
  AppendPadded(t.Text(), global_records, kSequenceDigits, '0');
  t.Text() += 'D';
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
bool global_record(std::string_view r) { return r.size() >= 73 && r[72] == 'G'; }

// A directory entry read, waiting for its parameter data.
struct TEntry {
  int32_t Type = 0;
  int32_t Etype = 0;
  int32_t Sequence = 0;  // of the entry's first directory record
  int32_t Matrix = 0;    // the directory entry of its transformation, 0 for none
  TAlphaColor Color = 0;
  int32_t Linetype = 1;
  int32_t Layer = 1;
  bool Filled = false;
  double c[12] = {};  // the element's six coordinates, or a matrix's twelve values
};

int32_t ElementTypeOfEntity(int32_t IgesType) {
  switch (IgesType) {
    case kIgesPoint: return code(ElementType::Point);
    case kIgesLine: return code(ElementType::Line);
    case kIgesArc: return code(ElementType::Arc);
    default: return code(ElementType::Empty);
  }
}

// Entities the reader takes: the elements and the transformations they may refer to.
bool read_entity(int32_t iges_type) {
  return iges_type == kIgesMatrix || ElementTypeOfEntity(iges_type) != code(ElementType::Empty);
}

void Fill(TEntry& e, const TCadFields& f) {
  switch (e.Type) {
    case kIgesPoint:
      for (int32_t k = 0; k < 3; ++k) e.c[k] = f.Field(k + 2);
      break;
    case kIgesLine:
      for (int32_t k = 0; k < 6; ++k) e.c[k] = f.Field(k + 2);
      break;
    case kIgesMatrix:
      // R11 R12 R13 T1 R21 R22 R23 T2 R31 R32 R33 T3
      for (int32_t k = 0; k < 12; ++k) e.c[k] = f.Field(k + 2);
      break;
    default: {
      const double cx = f.Field(3), cy = f.Field(4);
      const double sx = f.Field(5), sy = f.Field(6), ex = f.Field(7), ey = f.Field(8);
      e.c[0] = cx;
      e.c[1] = cy;
      e.c[2] = f.Field(2);
      e.c[3] = std::hypot(sx - cx, sy - cy);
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

SpaceTransform matrix_of(const TEntry& m) {
  SpaceTransform t;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) t.rows[r][c] = m.c[4 * r + c];
    t.shift[r] = m.c[4 * r + 3];
  }
  return t;
}

// The parameters of a global section as text: its own delimiters (parameters 1 and 2, "," and
// ";" when left empty) and hollerith strings ("4HINCH") taken whole.
std::vector<std::string> global_parameters(std::string_view g) {
  std::vector<std::string> out;
  char delimiter = ',', end = ';';
  size_t i = 0;
  while (i < g.size() && out.size() < kMaxGlobalParameters) {
    std::string value;
    size_t digits = i;
    while (digits < g.size() && g[digits] >= '0' && g[digits] <= '9') ++digits;
    if (digits > i && digits < g.size() && g[digits] == 'H') {
      size_t n = 0;
      for (size_t k = i; k < digits && n <= g.size(); ++k)
        n = n * 10 + static_cast<size_t>(g[k] - '0');
      n = std::min(n, g.size() - digits - 1);
      value.assign(g.substr(digits + 1, n));
      i = digits + 1 + n;
      while (i < g.size() && g[i] != delimiter && g[i] != end) ++i;
    } else {
      while (i < g.size() && g[i] != delimiter && g[i] != end) {
        if (g[i] != ' ') value += g[i];
        ++i;
      }
    }
    out.push_back(value);
    if (out.size() == 1 && value.size() == 1) delimiter = value[0];
    if (out.size() == 2 && value.size() == 1) end = value[0];
    if (i >= g.size() || g[i] == end) break;
    ++i;
  }
  return out;
}

// Whether a global section names millimetres: unit flag 2, or 3 with the name "MM".
bool global_millimetres(std::string_view g) {
  const std::vector<std::string> p = global_parameters(g);
  if (p.size() < 14) return false;
  const double flag = ReadValue(p[13]);
  std::string name = p.size() > 14 ? p[14] : std::string();
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return flag == kUnitMillimetre || (flag == kUnitNamed && name == "MM");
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
  std::string joined, global;
  const auto next = [&](std::string_view& Record) { return lines.Next(Record); };
  while (next(r)) {
    if (global_record(r)) {
      if (global.size() < kMaxCadLineLength) global.append(Columns(r, 1, kGlobalWidth));
      continue;
    }
    if (FirstDirectoryRecord(r)) {
      const int32_t type = ReadCodeNumber(Columns(r, 1, 8));
      const int32_t pointer = ReadCodeNumber(Columns(r, 9, 16));
      const int32_t font = ReadCodeNumber(Columns(r, 25, 32));
      const int32_t level = ReadCodeNumber(Columns(r, 33, 40));
      const int32_t matrix = ReadCodeNumber(Columns(r, 49, 56));
      const int32_t sequence = ReadCodeNumber(Columns(r, 74, 80));
      if (!next(r)) break;
      if (ReadCodeNumber(Columns(r, 1, 8)) != type || !read_entity(type)) continue;
      const int32_t form = ReadCodeNumber(Columns(r, 33, 40));
      TEntry e;
      e.Type = type;
      e.Etype = ElementTypeOfEntity(type);
      e.Sequence = sequence;
      e.Matrix = matrix;
      e.Color = IgesColor(ReadCodeNumber(Columns(r, 18, 25)));
      e.Linetype = font == kDashedFont ? 2 : 1;
      // The layer is the level; files written before the level was used keep it in the form
      // number, with level 0.
      e.Layer = (level > 0 ? level : form > 0 ? form : 1) & kLayerBits;
      if (e.Layer == 0) e.Layer = 1;
      if (e.Layer == kLayerBits) e.Layer = kTopLayer;
      if (byPointer.emplace(pointer, entries.size()).second) entries.push_back(e);
      continue;
    }
    if (!ParameterRecord(r)) continue;
    const int32_t sequence = ReadCodeNumber(Columns(r, 74, 80));
    fields.Parse(r, code(CadFileType::Iges));
    const int32_t type = fields.IntField(1);
    if (!read_entity(type)) continue;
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
  Settings.metric_machine = global_millimetres(global);

  // Transformations by their directory entry.
  std::unordered_map<int32_t, size_t> matrices;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].Type == kIgesMatrix && entries[i].Filled)
      matrices.emplace(entries[i].Sequence, i);
  // An entry's transformation, then the one that refers to, and so on: a chain of at most
  // kMaxMatrixChain, each applied once (a cycle ends where it comes round). False when there
  // is none.
  const auto transformation = [&](int32_t pointer, SpaceTransform& m) {
    m = SpaceTransform{};
    int32_t used[kMaxMatrixChain];
    int32_t depth = 0;
    for (; pointer > 0 && depth < kMaxMatrixChain; ++depth) {
      const auto found = matrices.find(pointer);
      if (found == matrices.end() || std::find(used, used + depth, pointer) != used + depth) break;
      used[depth] = pointer;
      m = m.then(matrix_of(entries[found->second]));
      pointer = entries[found->second].Matrix;
    }
    return depth > 0;
  };

  // Entries without parameter data would be elements made of zeros: they are left out.
  const TTextOrHighlight normal = intptr_t{0};
  SpaceTransform m;
  for (TEntry& e : entries) {
    if (!e.Filled || e.Etype == code(ElementType::Empty)) continue;
    if (transformation(e.Matrix, m)) {
      if (e.Type == kIgesArc) {
        const double radius = e.c[3];
        const SpaceArc arc{
            {e.c[0], e.c[1], e.c[2]}, {radius, 0, 0}, {0, radius, 0}, e.c[4], e.c[5]};
        add_space_arc(Elements, Settings, arc.transformed(m), e.Color, e.Linetype, e.Layer);
        continue;
      }
      for (int32_t k = 0; k < (e.Type == kIgesLine ? 6 : 3); k += 3) {
        const TDPoint p = m.apply(TDPoint{e.c[k], e.c[k + 1], e.c[k + 2]});
        e.c[k] = p.x;
        e.c[k + 1] = p.y;
        e.c[k + 2] = p.z;
      }
    }
    AddElement(Elements, Settings, e.Etype, e.Color, e.c[0], e.c[1], e.c[2], e.c[3], e.c[4], e.c[5],
               0, e.Linetype, e.Layer, normal, 1, ExtentsUpdate::Later);
  }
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
