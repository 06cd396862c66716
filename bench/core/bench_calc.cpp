// Calculator speed: ns per call of the constructions and the chain test, with floors from the same
// run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "calc/CadCalc.h"

namespace {

// The index wraps with (i + 1) & 1023, so 1023 goes back to 0. With a size that is not a power of
// two, this mask would skip entries.
constexpr size_t kInputs = 1024;  // a power of two, cycled through with a mask
constexpr int kChainElements = 1000;

// These are parallel arrays, and each benchmark reads entry i of each one in step.
struct Inputs {
  std::vector<TDLine> lines1, lines2;
  std::vector<TDArc> arcs1, arcs2;
  std::vector<TDPoint> picks;
};

const Inputs& Data() {
  // Built once on first use with a fixed seed, so each run and each benchmark sees the same
  // inputs: coordinates in [-100, 100), radii in [20, 80), and the same 0 and 90 in the last two
  // arc fields.
  static const Inputs data = [] {
    Inputs d;
    std::mt19937_64 gen(1);
    std::uniform_real_distribution<double> coord(-100, 100);
    std::uniform_real_distribution<double> radius(20, 80);
    auto point = [&] { return TDPoint{coord(gen), coord(gen), 0}; };
    for (size_t i = 0; i < kInputs; ++i) {
      d.lines1.push_back(TDLine{point(), point()});
      d.lines2.push_back(TDLine{point(), point()});
      d.arcs1.push_back(TDArc{point(), radius(gen), 0, 90});
      d.arcs2.push_back(TDArc{point(), radius(gen), 0, 90});
      d.picks.push_back(point());
    }
    return d;
  }();
  return data;
}

// A closed regular polygon of line elements about the origin.
const TElements& Chain() {
  static TElements chain;
  // The static chain is filled only on the first call. Later calls find Count() already at 1000
  // and add nothing.
  for (int i = chain.Count(); i < kChainElements; ++i) {
    const double a0 = 6.283185307179586 * i / kChainElements;
    // For i = 999, a1 is a full turn, so the last end point meets the first start point. Each end
    // point also equals the next line's start point.
    const double a1 = 6.283185307179586 * (i + 1) / kChainElements;
    TElement& e = chain.Add();
    e.SetEtype(code(ElementType::Line));
    // Coordinates 1-2 take the point at angle a0 and coordinates 4-5 the point at angle a1, on a
    // circle of radius 50.
    e.SetCoord(1, 50 * std::cos(a0));
    e.SetCoord(2, 50 * std::sin(a0));
    e.SetCoord(4, 50 * std::cos(a1));
    e.SetCoord(5, 50 * std::sin(a1));
  }
  return chain;
}

// One Distance2Points call per iteration serves as the unit that the per-call figures are divided
// by.
void BM_Floor_Distance(benchmark::State& state) {
  const Inputs& d = Data();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TCadCalc::Distance2Points(d.picks[i], d.lines1[i].Point1));
    i = (i + 1) & (kInputs - 1);
  }
}

void BM_Point2Lines(benchmark::State& state) {
  const Inputs& d = Data();
  size_t i = 0;
  TDPoint p;
  for (auto _ : state) {
    // The result point is passed through DoNotOptimize as well, so the write into p cannot be
    // dropped.
    benchmark::DoNotOptimize(TCadCalc::Point2Lines(d.lines1[i], d.lines2[i], p));
    benchmark::DoNotOptimize(p);
    i = (i + 1) & (kInputs - 1);
  }
}

void BM_PointLineArc(benchmark::State& state) {
  const Inputs& d = Data();
  size_t i = 0;
  TDPoint p;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TCadCalc::PointLineArc(d.lines1[i], d.arcs1[i], d.picks[i], p));
    benchmark::DoNotOptimize(p);
    i = (i + 1) & (kInputs - 1);
  }
}

void BM_Points2Arcs(benchmark::State& state) {
  const Inputs& d = Data();
  size_t i = 0;
  TDPoint p1, p2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TCadCalc::Points2Arcs(d.arcs1[i], d.arcs2[i], p1, p2));
    benchmark::DoNotOptimize(p1);
    benchmark::DoNotOptimize(p2);
    i = (i + 1) & (kInputs - 1);
  }
}

void BM_ArcTan2Lines(benchmark::State& state) {
  const Inputs& d = Data();
  size_t i = 0;
  TDArc a;
  for (auto _ : state) {
    // Each call pairs pick i with pick i + 1, using the same mask, so both picks stay in range.
    benchmark::DoNotOptimize(TCadCalc::ArcTan2Lines(d.lines1[i], d.lines2[i], 5, 0, 90, d.picks[i],
                                                    d.picks[(i + 1) & (kInputs - 1)], a));
    benchmark::DoNotOptimize(a);
    i = (i + 1) & (kInputs - 1);
  }
}

// Floor for the chain test: reading the same 1000 lines' end points once.
void BM_Floor_ChainWalk(benchmark::State& state) {
  const TElements& chain = Chain();
  // Sums the four coordinates that each line reads, with no geometry work, as the floor for
  // PointInsideChain over the same chain.
  for (auto _ : state) {
    double sum = 0;
    for (int32_t k = 0; k < chain.Count(); ++k) {
      const TElement& e = chain[k];
      sum += e.Coord(1) + e.Coord(2) + e.Coord(4) + e.Coord(5);
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_PointInsideChain(benchmark::State& state) {
  const Inputs& d = Data();
  const TElements& chain = Chain();
  size_t i = 0;
  for (auto _ : state) {
    // Every pick is tested against the same 1000-line chain, some inside the radius-50 polygon and
    // some outside.
    benchmark::DoNotOptimize(TCadCalc::PointInsideChain(d.picks[i], chain));
    i = (i + 1) & (kInputs - 1);
  }
}

BENCHMARK(BM_Floor_Distance);
BENCHMARK(BM_Point2Lines);
BENCHMARK(BM_PointLineArc);
BENCHMARK(BM_Points2Arcs);
BENCHMARK(BM_ArcTan2Lines);
BENCHMARK(BM_Floor_ChainWalk);
BENCHMARK(BM_PointInsideChain);

// The console table, then each figure as a multiple of its floor: shared machines
// make the absolute figures noisy, the ratios much less so.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  TRatioReporter() : ConsoleReporter(OO_Tabular) {}

  // With repetitions the median stands for the benchmark.
  void ReportRuns(const std::vector<Run>& reports) override {
    // The base class prints the usual table first. The loop below only records times.
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      if (run.error_occurred) continue;
      // Times are keyed by function name, so a later row for the same benchmark replaces an
      // earlier one. Mean and stddev rows are ignored. The times are in the default unit,
      // nanoseconds, which is what the printout labels them.
      if (run.run_type == Run::RT_Iteration)
        FTimes[run.run_name.function_name] = run.GetAdjustedCPUTime();
      else if (run.aggregate_name == "median")
        FTimes[run.run_name.function_name] = run.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const char* perCall[] = {"BM_Point2Lines", "BM_PointLineArc", "BM_Points2Arcs",
                             "BM_ArcTan2Lines"};
    std::printf("\nns per call, and as a multiple of one Distance2Points call:\n");
    // For example, Point2Lines at 12 ns against a 3 ns floor prints 4.0 x.
    for (const char* name : perCall) Ratio(name, "BM_Floor_Distance");
    std::printf("PointInsideChain on %d lines, as a multiple of reading their end points:\n",
                kChainElements);
    Ratio("BM_PointInsideChain", "BM_Floor_ChainWalk");
  }

 private:
  void Ratio(const std::string& name, const std::string& floor) {
    // Skipped when either benchmark was filtered out or failed, or when the floor time is zero,
    // which avoids a division by zero.
    if (!FTimes.count(name) || !FTimes.count(floor) || FTimes[floor] <= 0) return;
    std::printf("  %-22s %10.1f ns  %6.1f x\n", name.c_str(), FTimes[name],
                FTimes[name] / FTimes[floor]);
  }
  std::map<std::string, double> FTimes;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  // The custom reporter replaces the default console output, so the ratios print after the table.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
