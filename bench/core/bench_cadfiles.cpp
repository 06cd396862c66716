// CAD file speed: DXF, CDL and IGES written and read in MB/s, each beside its floor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cad/model/CadConstruction.h"
#include "cad/model/CadFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kElements = 100000;

enum TFormat { kDxf, kCdl, kIges };
const char* const kNames[] = {"DXF", "CDL", "IGES"};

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
      const double c4 = type == code(ElementType::Line) ? coord(gen) : type == code(ElementType::Point) ? 0 : radius(gen);
      const double c5 = type == code(ElementType::Line) ? coord(gen) : type == code(ElementType::Arc) ? angle(gen) : 0;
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

void BM_Write(benchmark::State& state, TFormat f) {
  const size_t size = Bytes(f).size();
  const std::string path = (Folder() / "written").string();
  for (auto _ : state)
    if (!Write(f, path)) state.SkipWithError("write failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_WriteFloor(benchmark::State& state, TFormat f) {
  const std::string& bytes = Bytes(f);
  const std::string path = (Folder() / "floor").string();
  for (auto _ : state) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size())
      state.SkipWithError("fwrite failed");
    if (out) std::fclose(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_Read(benchmark::State& state, TFormat f) {
  const size_t size = Bytes(f).size();
  const std::string path = File(f);
  for (auto _ : state) {
    TElements elements;
    TSettings settings;
    bool ok = false;
    switch (f) {
      case kDxf: ok = ReadDxf(path, elements, settings, TAlphaColors::Black); break;
      case kCdl: ok = ReadCdl(path, elements, settings, TAlphaColors::Black); break;
      case kIges: ok = ReadIges(path, elements, settings); break;
    }
    if (!ok || elements.Count() == 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(elements.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void BM_ReadFloor(benchmark::State& state, TFormat f) {
  const size_t size = Bytes(f).size();
  const std::string path = File(f);
  for (auto _ : state) {
    std::ifstream in(path);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// The console table, then each figure in MB/s and as a share of its floor: shared
// machines make the absolute figures noisy, the ratios much less so.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  TRatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
        FTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%d elements; MB/s and as a share of the floor (1.0 = as fast as the floor):\n",
                kElements);
    for (TFormat f : {kDxf, kCdl, kIges}) {
      const std::string n = kNames[f];
      const double mb = static_cast<double>(Bytes(f).size()) / 1E6;
      std::printf("  %-4s %6.1f MB\n", n.c_str(), mb);
      Ratio("write", "BM_Write/" + n, "BM_WriteFloor/" + n, mb);
      Ratio("read", "BM_Read/" + n, "BM_ReadFloor/" + n, mb);
    }
  }

 private:
  void Ratio(const char* what, const std::string& name, const std::string& floor, double mb) {
    if (!FTimes.count(name) || !FTimes.count(floor) || FTimes[name] <= 0) return;
    // Times are in milliseconds, the unit of every benchmark here.
    const double secs = FTimes[name] * 1E-3, floor_secs = FTimes[floor] * 1E-3;
    std::printf("       %-5s %8.1f MB/s, floor %8.1f MB/s, ratio %.2f\n", what, mb / secs,
                mb / floor_secs, floor_secs / secs);
  }
  std::map<std::string, double> FTimes;
};

}  // namespace

int main(int argc, char** argv) {
  for (TFormat f : {kDxf, kCdl, kIges}) {
    const std::string n = kNames[f];
    benchmark::RegisterBenchmark(("BM_Write/" + n).c_str(), BM_Write, f)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_WriteFloor/" + n).c_str(), BM_WriteFloor, f)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_Read/" + n).c_str(), BM_Read, f)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_ReadFloor/" + n).c_str(), BM_ReadFloor, f)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(Folder(), ec);
  return 0;
}
