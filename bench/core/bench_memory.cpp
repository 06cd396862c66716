// Heap bytes per drawing element added through MakeLine and MakeArc, against the six coordinates.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "cad/model/HeadlessCanvas.h"

namespace {

// The least an element can take: its six double coordinates.
constexpr double kFloorBytes = 6 * sizeof(double);

// A canvas without a picture: construction only, nothing is painted.
class TBenchCanvas : public HeadlessCanvas {
 public:
  TBenchCanvas() : HeadlessCanvas(1920, 1080) {}
};

// Heap in use, from the arena and from mapped chunks alike.
size_t heap_in_use() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

struct Mix {
  int32_t lines, arcs;
};

double add_elements(TBenchCanvas& canvas, Mix mix, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> pos(-1000, 1000), rad(1, 200), ang(0, 360);
  const size_t before = heap_in_use();
  for (int32_t i = 0; i < mix.lines; ++i)
    canvas.MakeLine(pos(rng), pos(rng), 0, pos(rng), pos(rng), 0);
  for (int32_t i = 0; i < mix.arcs; ++i)
    canvas.MakeArc(1, pos(rng), pos(rng), 0, rad(rng), ang(rng), ang(rng));
  const size_t after = heap_in_use();
  return static_cast<double>(after - before) / (mix.lines + mix.arcs);
}

void BM_ElementMemory(benchmark::State& state) {
  const Mix mix{static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1))};
  double per_element = 0;
  for (auto _ : state) {
    auto canvas = std::make_unique<TBenchCanvas>();
    per_element = add_elements(*canvas, mix, 20240611);
    benchmark::DoNotOptimize(canvas->Elements().Count());
    state.PauseTiming();
    canvas.reset();
    state.ResumeTiming();
  }
  state.counters["bytes_per_element"] = per_element;
  state.counters["ratio_to_floor"] = per_element / kFloorBytes;
  state.counters["sizeof_TElement"] = static_cast<double>(sizeof(TElement));
  std::printf(
      "memory: %d lines + %d arcs: %.1f bytes per element, %.2f x the %.0f-byte floor, "
      "sizeof(TElement) %zu\n",
      mix.lines, mix.arcs, per_element, per_element / kFloorBytes, kFloorBytes, sizeof(TElement));
}

}  // namespace

BENCHMARK(BM_ElementMemory)
    ->Args({100000, 0})
    ->Args({0, 100000})
    ->Args({100000, 20000})
    ->Args({200000, 50000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
