// Expression evaluation speed on typical field texts: evaluations per second
// and time per character.
#include <benchmark/benchmark.h>

#include <string>

#include "parser/mcparser.h"

namespace {

const char* const kTexts[] = {
    "100",
    "254/2+3.5",
    "SQRT(2)*50",
    "(1250.5-2*3.25)/2+SIN(30)*TAN(45)^2-ROUND(12.75)",
};

void Report(benchmark::State& state, std::size_t chars) {
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  // Inverted rate: seconds per character, printed with an SI prefix ("n" = ns).
  state.counters["time_per_char"] =
      benchmark::Counter(static_cast<double>(chars), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// Field texts arrive from the widgets as UTF-16.
void BM_ParseUtf16(benchmark::State& state) {
  const std::string ascii = kTexts[state.range(0)];
  const std::u16string text(ascii.begin(), ascii.end());
  state.SetLabel(ascii);
  for (auto _ : state) {
    uint16_t kind = 0;
    benchmark::DoNotOptimize(ParseExpression(text, kind));
    benchmark::DoNotOptimize(kind);
  }
  Report(state, text.size());
}
BENCHMARK(BM_ParseUtf16)->DenseRange(0, 3);

// The calculator component passes UTF-8; this adds the conversion.
void BM_ParseUtf8(benchmark::State& state) {
  const std::string text = kTexts[state.range(0)];
  state.SetLabel(text);
  for (auto _ : state) {
    uint16_t kind = 0;
    benchmark::DoNotOptimize(ParseExpression(text, kind));
    benchmark::DoNotOptimize(kind);
  }
  Report(state, text.size());
}
BENCHMARK(BM_ParseUtf8)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
