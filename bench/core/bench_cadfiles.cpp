// CAD file speed: DXF, CDL and IGES written and read, each beside two floors timed in the
// same rounds. The current floors are std::getline over the file and one fwrite of ready
// bytes; the fair floors do the least work a reader or writer of the same bytes must do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cad/model/CadConstruction.h"
#include "cad/model/CadFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kElements = 100000;
// Rounds of each comparison; --rounds=N on the command line changes it.
int32_t g_rounds = 15;

enum TFormat { kDxf, kCdl, kIges };
const char* const kNames[] = {"DXF", "CDL", "IGES"};
enum TDirection { kWrite, kRead };
const char* const kDirections[] = {"write", "read"};

// A drawing like a full sheet: lines and arcs mostly, some points and circles, coordinates
// in the thousands with decimals.
struct TDrawing {
  TElements Elements;
  TSettings Settings;
  TDrawing() {
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> coord(-5000, 5000), radius(1, 500), angle(0, 360);
    for (int32_t i = 0; i < kElements; ++i) {
      const int kind = i % 10;
      const int32_t type = kind < 4   ? code(ElementType::Line)
                           : kind < 8 ? code(ElementType::Arc)
                           : kind < 9 ? code(ElementType::Point)
                                      : code(ElementType::Circle);
      const double c4 = type == code(ElementType::Line)    ? coord(gen)
                        : type == code(ElementType::Point) ? 0
                                                           : radius(gen);
      const double c5 = type == code(ElementType::Line)  ? coord(gen)
                        : type == code(ElementType::Arc) ? angle(gen)
                                                         : 0;
      const double c6 = type == code(ElementType::Arc) ? angle(gen) : 0;
      AddElement(Elements, Settings, type, 0xFFFF0000, coord(gen), coord(gen), 0, c4, c5, c6, 0, 21,
                 1 + i % 3, intptr_t{0}, 1);
    }
  }
};

TDrawing& Drawing() {
  static TDrawing d;
  return d;
}

fs::path Folder() {
  static const fs::path folder = [] {
    const fs::path f = fs::temp_directory_path() / "taperlay-bench-cadfiles";
    fs::create_directories(f);
    return f;
  }();
  return folder;
}

std::string File(TFormat f) {
  static const char* const kExt[] = {"dxf", "cdl", "igs"};
  return (Folder() / (std::string("drawing.") + kExt[f])).string();
}

bool Write(TFormat f, const std::string& Path) {
  TDrawing& d = Drawing();
  switch (f) {
    case kDxf: return WriteDxf(Path, d.Elements, d.Settings);
    case kCdl: return WriteCdl(Path, d.Elements, d.Settings);
    case kIges: return WriteIges(Path, d.Elements, d.Settings);
  }
  return false;
}

// The file of each format, written once, and its bytes.
const std::string& Bytes(TFormat f) {
  static std::map<TFormat, std::string> bytes;
  auto it = bytes.find(f);
  if (it == bytes.end()) {
    Write(f, File(f));
    std::ifstream in(File(f), std::ios::binary);
    it = bytes.emplace(f, std::string(std::istreambuf_iterator<char>(in), {})).first;
  }
  return it->second;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// ---- the fair floors ----

// Reading: the file read whole, then every number in it found and converted with
// std::from_chars; no structure, no elements. Returns the sum, so nothing is skipped.
double FairReadFloor(const std::string& Path) {
  std::FILE* in = std::fopen(Path.c_str(), "rb");
  if (!in) return -1;
  std::string text;
  std::fseek(in, 0, SEEK_END);
  text.resize(static_cast<size_t>(std::ftell(in)));
  std::fseek(in, 0, SEEK_SET);
  text.resize(std::fread(text.data(), 1, text.size(), in));
  std::fclose(in);
  double sum = 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char c = *p;
    if (IsDigit(c) || ((c == '-' || c == '.') && p + 1 < end && (IsDigit(p[1]) || p[1] == '.'))) {
      double v = 0;
      const auto r = std::from_chars(p, end, v);
      if (r.ec == std::errc{} && r.ptr > p) {
        sum += v;
        p = r.ptr;
        continue;
      }
    }
    ++p;
  }
  return sum;
}

// Writing: the file's text as literal pieces and numbers; each number is kept as the double
// it shows and how it was written (sign, digits before the point, leading zero, decimals).
struct TNumber {
  double Value;  // the magnitude
  bool Negative;
  int8_t Decimals;   // -1: no point
  int8_t IntDigits;  // at least this many digits before the point (zero padded)
  bool LeadingZero;  // "0.5" rather than ".5"
};
struct TTemplate {
  std::string Literals;
  std::vector<uint32_t> LiteralEnds;  // one piece before each number, one after the last
  std::vector<TNumber> Numbers;
};

TTemplate MakeTemplate(std::string_view text) {
  TTemplate t;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = i;
    const bool negative = text[j] == '-';
    if (negative) ++j;
    size_t k = j;
    while (k < text.size() && IsDigit(text[k])) ++k;
    const size_t int_digits = k - j;
    int decimals = -1;
    if (k < text.size() && text[k] == '.' &&
        (int_digits > 0 || (k + 1 < text.size() && IsDigit(text[k + 1])))) {
      size_t m = k + 1;
      while (m < text.size() && IsDigit(text[m])) ++m;
      decimals = static_cast<int>(m - k - 1);
      k = m;
    }
    if (int_digits == 0 && decimals <= 0) {  // not a number
      t.Literals += text[i++];
      continue;
    }
    double v = 0;
    std::from_chars(text.data() + j, text.data() + k, v);
    // Numbers too long for a double to give back (long zero-padded integers excepted) and
    // "-0" stay literal text.
    if (int_digits > 15 || decimals > 15 || (negative && v == 0)) {
      t.Literals.append(text.substr(i, k - i));
      i = k;
      continue;
    }
    t.LiteralEnds.push_back(static_cast<uint32_t>(t.Literals.size()));
    t.Numbers.push_back(TNumber{v, negative, static_cast<int8_t>(decimals),
                                static_cast<int8_t>(int_digits), int_digits > 0});
    i = k;
  }
  t.LiteralEnds.push_back(static_cast<uint32_t>(t.Literals.size()));
  return t;
}

// A number with its decimals, as a writer that knows them makes it: the value scaled to
// an integer, its digits, the point put in.
void AppendNumber(std::string& out, const TNumber& x) {
  static constexpr double kScale[] = {1,   1E1, 1E2,  1E3,  1E4,  1E5,  1E6,  1E7,
                                      1E8, 1E9, 1E10, 1E11, 1E12, 1E13, 1E14, 1E15};
  const int decimals = x.Decimals < 0 ? 0 : x.Decimals;
  const auto n = static_cast<uint64_t>(std::nearbyint(x.Value * kScale[decimals]));
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  auto count = static_cast<int>(end - digits);
  // At least one digit before the point when it is written, and the padding asked for.
  const int before = std::max(count - decimals, x.LeadingZero ? std::max<int>(x.IntDigits, 1) : 0);
  if (x.Negative) out += '-';
  const int shown = count - decimals;  // digits of n before the point (may be <= 0)
  if (before > shown) out.append(static_cast<size_t>(before - std::max(shown, 0)), '0');
  if (shown > 0) out.append(digits, static_cast<size_t>(shown));
  if (x.Decimals < 0) return;
  out += '.';
  if (shown < 0) out.append(static_cast<size_t>(-shown), '0');
  const int from = std::max(shown, 0);
  out.append(digits + from, static_cast<size_t>(count - from));
}

void Rebuild(const TTemplate& t, std::string& out) {
  out.clear();
  uint32_t from = 0;
  for (size_t n = 0; n < t.Numbers.size(); ++n) {
    out.append(t.Literals, from, t.LiteralEnds[n] - from);
    from = t.LiteralEnds[n];
    AppendNumber(out, t.Numbers[n]);
  }
  out.append(t.Literals, from, std::string::npos);
}

const TTemplate& Template(TFormat f) {
  static std::map<TFormat, TTemplate> templates;
  auto it = templates.find(f);
  if (it == templates.end()) {
    it = templates.emplace(f, MakeTemplate(Bytes(f))).first;
    std::string rebuilt;
    Rebuild(it->second, rebuilt);
    if (rebuilt != Bytes(f))
      std::fprintf(stderr, "warning: the %s write floor does not rebuild the same bytes\n",
                   kNames[f]);
  }
  return it->second;
}

bool FairWriteFloor(TFormat f, const std::string& Path) {
  static std::string text;
  Rebuild(Template(f), text);
  std::FILE* out = std::fopen(Path.c_str(), "wb");
  if (!out) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && ok;
}

// ---- the current floors ----

bool FwriteFloor(TFormat f, const std::string& Path) {
  const std::string& bytes = Bytes(f);
  std::FILE* out = std::fopen(Path.c_str(), "wb");
  if (!out) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && ok;
}

size_t GetlineFloor(const std::string& Path) {
  std::ifstream in(Path);
  size_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// ---- ours ----

bool Read(TFormat f, const std::string& Path) {
  TElements elements;
  TSettings settings;
  bool ok = false;
  switch (f) {
    case kDxf: ok = ReadDxf(Path, elements, settings, TAlphaColors::Black); break;
    case kCdl: ok = ReadCdl(Path, elements, settings, TAlphaColors::Black); break;
    case kIges: ok = ReadIges(Path, elements, settings); break;
  }
  benchmark::DoNotOptimize(elements.Count());
  return ok && elements.Count() > 0;
}

// ---- rounds ----

enum TContender { kOurs, kCurrentFloor, kFairFloor, kContenders };
const char* const kFloorNames[2][2] = {{"one fwrite", "rebuilt + fwrite"},
                                       {"std::getline", "from_chars all"}};

// Thread CPU time, the kernel's work for the thread included: on a shared machine, time
// spent waiting for a core is not ours.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double Seconds(const auto& Run) {
  const double t0 = CpuSeconds();
  Run();
  return CpuSeconds() - t0;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct TResult {
  std::vector<double> Times[kContenders];
  std::vector<double> Ratios[2];  // floor time / our time, per round, for each floor
};
std::map<std::pair<TFormat, TDirection>, TResult> g_results;

// One round runs ours and both floors once each, in an order that turns from round to
// round, so that a slow stretch of a shared machine falls on all three alike.
void BM_Round(benchmark::State& state, TFormat f, TDirection d) {
  Bytes(f);
  if (d == kWrite) Template(f);
  const std::string written = (Folder() / "written").string();
  const std::string path = File(f);
  TResult& r = g_results[{f, d}];
  int32_t round = 0;
  bool ok = true;
  for (auto _ : state) {
    double t[kContenders] = {};
    for (int k = 0; k < kContenders; ++k) {
      const int who = (round + k) % kContenders;
      t[who] = Seconds([&] {
        if (d == kWrite) {
          if (who == kOurs) ok &= Write(f, written);
          if (who == kCurrentFloor) ok &= FwriteFloor(f, written);
          if (who == kFairFloor) ok &= FairWriteFloor(f, written);
        } else {
          if (who == kOurs) ok &= Read(f, path);
          if (who == kCurrentFloor) benchmark::DoNotOptimize(GetlineFloor(path));
          if (who == kFairFloor) benchmark::DoNotOptimize(FairReadFloor(path));
        }
      });
    }
    for (int k = 0; k < kContenders; ++k) r.Times[k].push_back(t[k]);
    r.Ratios[0].push_back(t[kCurrentFloor] / t[kOurs]);
    r.Ratios[1].push_back(t[kFairFloor] / t[kOurs]);
    state.SetIterationTime(t[kOurs]);
    ++round;
  }
  if (!ok) state.SkipWithError("a write or read failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes(f).size()));
  state.counters["ratio_fair"] = Median(r.Ratios[1]);
  state.counters["ratio_current"] = Median(r.Ratios[0]);
}

void PrintTable() {
  std::printf(
      "\n%d elements, %d rounds, each floor and ours alternated round by round.\n"
      "Thread CPU time. Medians in MB/s; ratio = floor time / our time (1.0 = as fast as the "
      "floor), "
      "median [min-max] over the rounds.\n\n",
      kElements, g_rounds);
  std::printf("  %-11s %8s | %-16s %8s %18s | %-16s %8s %18s\n", "", "ours", "current floor",
              "MB/s", "ratio", "fair floor", "MB/s", "ratio");
  for (TFormat f : {kDxf, kCdl, kIges})
    for (TDirection d : {kWrite, kRead}) {
      auto it = g_results.find({f, d});
      if (it == g_results.end() || it->second.Times[kOurs].empty()) continue;
      const TResult& r = it->second;
      const double mb = static_cast<double>(Bytes(f).size()) / 1E6;
      const auto rate = [&](TContender c) { return mb / Median(r.Times[c]); };
      const auto ratio = [&](int floor) {
        char buf[64];
        const auto [lo, hi] = std::minmax_element(r.Ratios[floor].begin(), r.Ratios[floor].end());
        std::snprintf(buf, sizeof buf, "%.2f [%.2f-%.2f]", Median(r.Ratios[floor]), *lo, *hi);
        return std::string(buf);
      };
      const std::string name = std::string(kNames[f]) + " " + kDirections[d];
      std::printf("  %-11s %8.1f | %-16s %8.1f %18s | %-16s %8.1f %18s\n", name.c_str(),
                  rate(kOurs), kFloorNames[d][0], rate(kCurrentFloor), ratio(0).c_str(),
                  kFloorNames[d][1], rate(kFairFloor), ratio(1).c_str());
    }
  for (TFormat f : {kDxf, kCdl, kIges})
    std::printf("  %-4s file %.1f MB\n", kNames[f], static_cast<double>(Bytes(f).size()) / 1E6);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a.starts_with("--rounds="))
      g_rounds = std::max(1, std::atoi(argv[i] + 9));
    else
      args.push_back(argv[i]);
  }
  int n = static_cast<int>(args.size());
  for (TFormat f : {kDxf, kCdl, kIges})
    for (TDirection d : {kWrite, kRead})
      benchmark::RegisterBenchmark(
          (std::string("BM_") + (d == kWrite ? "Write/" : "Read/") + kNames[f]).c_str(), BM_Round,
          f, d)
          ->UseManualTime()
          ->Iterations(g_rounds)
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  PrintTable();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return 0;
}
