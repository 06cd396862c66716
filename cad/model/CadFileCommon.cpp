// Numbers, fields, bounded line reading, atomic file replacement and extents for the CAD files.
#include "cad/model/CadFileCommon.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <system_error>
#include <thread>

#include "cad/model/CadConstruction.h"
#include "cad/model/CadRounding.h"

namespace {

namespace fs = std::filesystem;

// The extents SetExtents starts from before the elements widen them.
constexpr size_t kReadBlock = size_t{64} * 1024;
// Names tried for the temporary file before giving up (they clash only by chance).
constexpr int kTemporaryNameAttempts = 4;
// Room for the fixed form of the largest double with four decimals.
constexpr size_t kFixedBufferSize = 400;
// The integer path of AppendCadNumber: below this many ten-thousandths, away from ties.
constexpr double kFastLimit = 1E13;
// Largest distance of the product from its nearest integer that the integer path accepts; a
// product nearer to a half than this goes to the fixed formatting, where the rounding cannot be
// flipped by the product's error.
constexpr double kTieMargin = 0.49;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A plain decimal number at the start of s (no leading spaces): optional sign, digits,
// optional fraction and exponent. Used tells how many characters it took.
bool ParseNumber(std::string_view s, double& Value, size_t& Used) {
  // The sign is taken off here and put back on the result, because from_chars accepts no '+'. Used
  // counts from the start of s, sign included. For example, "-1.5E2x" gives -150 with Used 6. A
  // lone ".", a sign alone or "e5" is rejected.
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const bool starts =
      i < s.size() && (IsDigit(s[i]) || (s[i] == '.' && i + 1 < s.size() && IsDigit(s[i + 1])));
  if (!starts) return false;
  double v = 0;
  const auto [ptr, ec] =
      std::from_chars(s.data() + i, s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc{}) return false;
  Value = negative ? -v : v;
  Used = static_cast<size_t>(ptr - s.data());
  return true;
}

// Only an uppercase 'D' marks an exponent. "1.5D3" gives 1.5 * 10^3 = 1500. The text after 'D'
// must be a whole number, and a result that is not finite gives 0. Without a 'D', leading text
// that reads as a number is taken and the rest is ignored.
double ConvertField(std::string_view f) {
  const size_t d = f.find('D');
  if (d == std::string_view::npos) return ReadValue(f);
  const std::string_view exponent = f.substr(d + 1);
  double e = 0;
  size_t used = 0;
  if (!ParseNumber(exponent, e, used) || used != exponent.size()) return 0;
  const double v = ReadValue(f.substr(0, d)) * std::pow(10.0, e);
  return std::isfinite(v) ? v : 0;
}

std::string ErrnoText(int e) {
  std::string t = std::generic_category().message(e);
  return t.empty() ? std::string("Unknown error") : t;
}

// Mixing the clock, the thread id and a process-wide counter keeps names apart for calls in the
// same tick or on other threads. The 12 hex digits are the low 48 bits of the seed, lowest digit
// first.
std::string TemporaryName() {
  static std::atomic<uint64_t> counter{0};
  const uint64_t seed =
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (std::hash<std::thread::id>{}(std::this_thread::get_id()) << 1) ^
      (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string name = ".taperlay-";
  for (int i = 0; i < 12; ++i) name += kHex[(seed >> (4 * i)) & 0xF];
  return name + ".tmp";
}

}  // namespace

// Writes x rounded to four decimals, with no zero before the point and trailing zeros dropped, but
// keeping at least one digit after the point. For example, 1.25 gives v = 12500, integer part "1"
// and fraction "2500", which is cut to "1.25". Non-finite values and values that round to zero
// give ".0".
void AppendCadNumber(std::string& Out, double x) {
  if (!std::isfinite(x)) {
    Out += ".0";
    return;
  }
  // Away from a tie between two results (and below 1E13 ten-thousandths, where the product
  // is off by less than 0.003) the rounded product is the correctly rounded value.
  const double v = x * 10000;
  const double r = std::nearbyint(v);
  if (std::fabs(v) < kFastLimit && std::fabs(v - r) < kTieMargin) {
    const auto n = static_cast<int64_t>(r);
    if (n == 0) {
      Out += ".0";
      return;
    }
    // |v| < 1E13 keeps n well inside int64, so negating it cannot overflow.
    const uint64_t u = static_cast<uint64_t>(n < 0 ? -n : n);
    char buf[32];
    char* p = buf;
    if (n < 0) *p++ = '-';
    // Values below one get no integer digits, so 0.5 is written ".5".
    if (u >= 10000) p = std::to_chars(p, buf + sizeof buf, u / 10000).ptr;
    *p++ = '.';
    const auto frac = static_cast<uint32_t>(u % 10000);
    p[0] = static_cast<char>('0' + frac / 1000);
    p[1] = static_cast<char>('0' + frac / 100 % 10);
    p[2] = static_cast<char>('0' + frac / 10 % 10);
    p[3] = static_cast<char>('0' + frac % 10);
    int kept = 4;
    while (kept > 1 && p[kept - 1] == '0') --kept;
    Out.append(buf, p + kept);
    return;
  }
  // to_chars with precision 4 rounds correctly, so ties and large values are handled here.
  char buf[kFixedBufferSize];
  char* end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 4).ptr;
  while (end[-1] == '0') --end;  // the point stops it
  // "12.0000" is trimmed to "12." and gets its "0" back as "12.0".
  if (end[-1] == '.') *end++ = '0';
  // The leading zero is dropped: "0.5" becomes ".5", and for "-0.5" the sign is moved onto the
  // zero's place, giving "-.5".
  char* b = buf;
  if (*b == '-') {
    if (b[1] == '0') {
      b[1] = '-';
      ++b;
    }
  } else if (*b == '0') {
    ++b;
  }
  // A value that rounded to zero is written without its sign.
  if (end - b == 3 && b[0] == '-' && b[1] == '.' && b[2] == '0') ++b;
  Out.append(b, end);
}

std::string FormatCadNumber(double x) {
  std::string s;
  AppendCadNumber(s, x);
  return s;
}

// Writes up to 15 significant digits, in fixed or scientific form as to_chars chooses; zero and
// non-finite values give "0".
void AppendGeneralNumber(std::string& Out, double x) {
  if (!std::isfinite(x) || x == 0) {
    Out += '0';
    return;
  }
  char buf[64];
  char* end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15).ptr;
  Out.append(buf, end);
}

std::string RemoveSpaces(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s)
    if (c != ' ') r += c;
  return r;
}

// Spaces anywhere are skipped, so " 1 2" reads 12. One sign is allowed, before everything else,
// and any other character gives 0, so a bad code cannot be told apart from "0". "-2147483648"
// passes because the digit limit is INT32_MAX + 1.
int32_t ReadCodeNumber(std::string_view s) {
  bool any = false, digits = false, negative = false;
  int64_t v = 0;
  for (char c : s) {
    if (c == ' ') continue;
    if (c == '+' || c == '-') {
      if (any) return 0;  // a sign after the start does not convert
      negative = c == '-';
    } else if (IsDigit(c)) {
      v = v * 10 + (c - '0');
      // Stops a long string of digits before v itself could overflow.
      if (v > static_cast<int64_t>(INT32_MAX) + 1) return 0;
      digits = true;
    } else {
      return 0;
    }
    any = true;
  }
  if (!digits) return 0;
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return 0;
  return static_cast<int32_t>(v);
}

// Skips leading spaces and tabs and ignores what follows the number: "  3.5abc" gives 3.5, and
// text that is no number gives 0.
double ReadValue(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  double v = 0;
  size_t used = 0;
  return ParseNumber(s.substr(i), v, used) ? v : 0;
}

// Copies Line without spaces into FText and stores the offset of each comma, so Field can cut
// fields without parsing again. For Iges, the first ';' becomes a comma that closes the last
// field. For Cdl, the text before the first space is dropped and a closing comma is added. For
// example, Iges "1.0, 2.0;" gives "1.0,2.0," with commas at 3 and 7. Too many commas set FAllZero,
// and then every field reads 0.
void TCadFields::Parse(std::string_view Line, int32_t CadType) {
  FCommaCount = 0;
  FAllZero = false;
  if (CadType == code(CadFileType::Cdl)) {
    if (Line.empty()) {
      FText.clear();
      FAllZero = true;
      return;
    }
    const size_t space = Line.find(' ');
    if (space != std::string_view::npos) Line.remove_prefix(space);
  }
  // One extra character leaves room for the comma that Cdl adds; the final resize trims the rest.
  FText.resize(Line.size() + 1);
  char* const begin = FText.data();
  char* out = begin;
  bool semicolon = CadType != code(CadFileType::Iges);
  const auto comma = [&] {
    if (FCommaCount == kMaxCadFieldCommas)
      FAllZero = true;
    else
      FCommas[static_cast<size_t>(FCommaCount++)] = static_cast<uint32_t>(out - begin);
  };
  for (char c : Line) {
    if (c == ' ') continue;
    if (c == ';' && !semicolon) {
      c = ',';
      semicolon = true;
    }
    if (c == ',') comma();
    *out++ = c;
  }
  if (CadType == code(CadFileType::Cdl)) {
    comma();
    *out++ = ',';
  }
  FText.resize(static_cast<size_t>(out - begin));
}

// Fields are 1-based: field i is the text between comma i-1 and comma i, so text after the last
// comma is never a field. In "1,2,3" field 3 reads 0.
double TCadFields::Field(int32_t Index) const {
  if (FAllZero || Index < 1 || Index > FCommaCount) return 0;
  const size_t end = FCommas[static_cast<size_t>(Index - 1)];
  const size_t start = Index == 1 ? 0 : FCommas[static_cast<size_t>(Index - 2)] + 1;
  return ConvertField(std::string_view(FText).substr(start, end - start));
}

int32_t TCadFields::IntField(int32_t Index) const {
  // The value is rounded with RoundHalfEven before TruncToInt converts it.
  return cadmodel::TruncToInt(cadmodel::RoundHalfEven(Field(Index)));
}

// Parses the whole line on each call; to read several fields, parse once with TCadFields.
double ReadField(std::string_view Line, int32_t Index, int32_t CadType) {
  TCadFields f;
  f.Parse(Line, CadType);
  return f.Field(Index);
}

TCadLineReader::TCadLineReader(std::istream& In)
    : FIn(In), FBuffer(std::make_unique_for_overwrite<char[]>(kReadBlock)) {}

// Returns false at the end of input or after an error. A short last read still returns its bytes,
// and a stream error also sets FFailed.
bool TCadLineReader::Fill() {
  FPos = FEnd = 0;
  if (!FIn.good()) return false;
  FIn.read(FBuffer.get(), static_cast<std::streamsize>(kReadBlock));
  FEnd = static_cast<size_t>(FIn.gcount());
  if (FIn.bad()) FFailed = true;
  return FEnd > 0;
}

// A line that lies whole in the buffer is returned as a view into it, valid only until the next
// call, since Fill overwrites the buffer. Lines that run across blocks are gathered in FLong.
// Every line loses a '\r' before its '\n' and is cut to kMaxCadLineLength.
bool TCadLineReader::Next(std::string_view& Line) {
  bool spanning = false;
  size_t length = 0;  // of the whole line, also beyond what is kept
  FLong.clear();
  for (;;) {
    if (FPos == FEnd && !Fill()) {
      // At the end of input, nothing gathered means no more lines, while gathered text is a last
      // line that has no '\n'.
      if (!spanning) return false;
      break;  // a last line without an end
    }
    const char* from = FBuffer.get() + FPos;
    const size_t avail = FEnd - FPos;
    const void* lf = std::memchr(from, '\n', avail);
    const size_t n = lf ? static_cast<size_t>(static_cast<const char*>(lf) - from) : avail;
    if (lf && !spanning) {
      FPos += n + 1;
      std::string_view line(from, n);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.size() > kMaxCadLineLength) line = line.substr(0, kMaxCadLineLength);
      Line = line;
      return true;
    }
    // One character beyond the limit is kept, so a line of exactly limit+1 characters ending in
    // '\r' can still lose it and fit.
    if (FLong.size() < kMaxCadLineLength + 1)
      FLong.append(from, std::min(n, kMaxCadLineLength + 1 - FLong.size()));
    length += n;
    spanning = true;
    // Steps past the '\n' too, so the next call starts on the next line.
    FPos += lf ? n + 1 : n;
    if (lf) break;
  }
  // A '\r' is removed only when it is the real end of the line, not the last kept character of a
  // line that was cut.
  if (length == FLong.size() && !FLong.empty() && FLong.back() == '\r') FLong.pop_back();
  if (FLong.size() > kMaxCadLineLength) FLong.resize(kMaxCadLineLength);
  Line = FLong;
  return true;
}

// Writes the buffered text to the FILE or the stream. After a failure, later text is discarded and
// false is returned. Only the FILE path records errno.
bool TCadTextWriter::Flush() {
  if (FBuffer.empty() || !FOk) {
    FBuffer.clear();
    return FOk;
  }
  if (FFile) {
    if (std::fwrite(FBuffer.data(), 1, FBuffer.size(), FFile) != FBuffer.size()) {
      FOk = false;
      FErrno = errno;
    }
  } else if (FStream) {
    FStream->write(FBuffer.data(), static_cast<std::streamsize>(FBuffer.size()));
    if (!FStream->good()) FOk = false;
  }
  FBuffer.clear();
  return FOk;
}

// Writes into a temporary file in the target's folder and then renames it over the target, so the
// target holds either the old or the whole new content. Error is set only on failure, ends with a
// full stop and says when an existing file was left unchanged.
bool WriteCadFile(const std::string& FileName, const std::function<bool(TCadTextWriter& Out)>& Body,
                  std::string* Error) {
  bool existed = false;
  const auto fail = [&](const std::string& why) {
    if (Error) *Error = why + "." + (existed ? " The file was left unchanged." : "");
    return false;
  };
  if (FileName.empty()) return fail("No file name was given");
  std::error_code ec;
  fs::path target(FileName);
  // A link keeps pointing where it did: what it points to is replaced.
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  existed = fs::exists(target, ec);
  if (existed) {
    if (fs::is_directory(target, ec)) return fail("A folder of that name exists");
    // A device or a pipe is no drawing, and replacing it would remove it.
    if (!fs::is_regular_file(target, ec)) return fail("It is not a regular file");
    // Replacing goes through the folder; the file itself must let us write, or a
    // write-protected file would be swapped for a new one.
    std::FILE* probe = std::fopen(target.c_str(), "r+b");
    if (!probe) return fail(ErrnoText(errno));
    std::fclose(probe);
  }
  fs::path folder = target.parent_path();
  // A bare name goes in the current folder, so the temporary file sits beside the target and
  // rename stays within one folder.
  if (folder.empty()) folder = ".";

  fs::path temp;
  std::FILE* f = nullptr;
  int openErrno = 0;
  for (int attempt = 0; attempt < kTemporaryNameAttempts && !f; ++attempt) {
    temp = folder / TemporaryName();
    // "x" fails if the name exists, so no existing file is ever opened; a clash just tries the
    // next name.
    f = std::fopen(temp.c_str(), "wbx");
    if (!f) openErrno = errno;
  }
  if (!f) return fail(ErrnoText(openErrno));

  bool ok = false;
  int writeErrno = 0;
  std::string why;
  // An exception from Body becomes the error text, while ok stays false and the temporary file is
  // removed.
  try {
    TCadTextWriter out(f);
    ok = Body(out) && out.Flush();
    if (!ok) writeErrno = out.Errno();
  } catch (const std::exception& e) {
    why = e.what();
  }
  // Buffered data may reach the file only at fflush or fclose, so their failures count as write
  // failures.
  if (ok && std::fflush(f) != 0) {
    ok = false;
    writeErrno = errno;
  }
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    writeErrno = errno;
  }
  if (!ok) {
    fs::remove(temp, ec);
    if (why.empty())
      why = writeErrno ? ErrnoText(writeErrno) : std::string("The file could not be written");
    return fail(why);
  }
  // The replacement keeps the permissions of the file it replaces.
  if (existed) fs::permissions(temp, fs::status(target, ec).permissions(), ec);
  fs::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return fail(ec.message());
  }
  return true;
}

bool WriteCadRecords(std::ostream& Out, const TElements& Elements, const TSettings& Settings,
                     TCadRecordWriter Records) {
  // Writes straight to the stream, with no temporary file; the result is only whether the final
  // flush succeeded.
  TCadTextWriter w(Out);
  Records(w, Elements, Settings);
  return w.Flush();
}

bool WriteCadRecords(const std::string& FileName, const TElements& Elements, TSettings& Settings,
                     TCadRecordWriter Records, std::string* Error) {
  return WriteCadFile(
      FileName,
      [&](TCadTextWriter& Out) {
        // The name is stored before the records are written, so they can see it. It stays set even
        // if the write later fails.
        Settings.cdl_filename = FileName;
        Records(Out, Elements, Settings);
        return Out.Ok();
      },
      Error);
}

bool OpenCadFile(const std::string& FileName, std::ifstream& In, std::string* Error) {
  std::error_code ec;
  const fs::path path(FileName);
  if (fs::is_directory(path, ec)) {
    if (Error) *Error = "It is a folder.";
    return false;
  }
  // A pipe or a device could block the reader or never end.
  if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
    if (Error) *Error = "It is not a regular file.";
    return false;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    In.open(FileName, std::ios::in | std::ios::binary);
    if (In.is_open()) return true;
    In.clear();
  }
  if (Error) *Error = ErrnoText(errno) + ".";
  return false;
}

// An element is written only if it is not deleted, its layer is visible, and coordinates 1 to 6
// are all finite.
bool CadElementWritten(const TSettings& Settings, const TElement& Element) {
  if (Element.Deleted() || !Settings.LayerVisible(Element.Layer())) return false;
  for (int32_t i = 1; i <= 6; ++i)
    if (!std::isfinite(Element.Coord(i))) return false;
  return true;
}
