// Calculate through the real main window, against a repaint of its two canvases alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/MainForm.h"
#include "bench/qt/BenchTiming.h"
#include "cad/widget/TCadDraw.h"

namespace {

struct TCone {
  const char *name, *a, *b, *h, *sheet_width, *sheet_height;
};

// The first is the cone of the result-tab example; the second is small enough that a
// 3000 x 1500 sheet takes well over a thousand patterns.
constexpr TCone kCones[] = {
    {"A100_B60_H30_on_1000x2000", "100", "60", "30", "1000", "2000"},
    {"A40_B24_H12_on_3000x1500", "40", "24", "12", "3000", "1500"},
};

std::unique_ptr<TMainForm> g_form;

TMainForm& form() {
  if (!g_form) {
    g_form = std::make_unique<TMainForm>();
    g_form->show();
    QApplication::processEvents();
  }
  return *g_form;
}

int64_t elements_on(const TCadDraw* c) { return c->Elements().Count(); }

// Each iteration runs Calculate and the repaint alone, in alternating order; the ratio is
// the median of the iterations' ratios.
void BM_Calculate(benchmark::State& state) {
  const TCone& cone = kCones[state.range(0)];
  TMainForm& f = form();
  f.DiameterA->setText(cone.a);
  f.DiameterB->setText(cone.b);
  f.HeightF->setText(cone.h);
  f.SheetWidth->setText(cone.sheet_width);
  f.SheetHeight->setText(cone.sheet_height);
  const auto calculate = [&] { f.MenuCalculateClick(); };
  const auto repaint = [&] {
    f.CadDraw1->Redraw();
    f.CadDraw2->Redraw();
  };
  calculate();

  std::vector<double> ratios;
  double calc_total = 0, repaint_total = 0;
  for (auto _ : state) {
    double t_calc = 0, t_repaint = 0;
    if (ratios.size() % 2 == 0) {
      t_calc = seconds_of(calculate);
      t_repaint = seconds_of(repaint);
    } else {
      t_repaint = seconds_of(repaint);
      t_calc = seconds_of(calculate);
    }
    calc_total += t_calc;
    repaint_total += t_repaint;
    ratios.push_back(t_calc / t_repaint);
    state.SetIterationTime(t_calc);
  }
  std::sort(ratios.begin(), ratios.end());
  const size_t n = ratios.size();
  const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
  const double iterations = static_cast<double>(n);
  state.counters["calculate_ms"] = 1000 * calc_total / iterations;
  state.counters["repaint_ms"] = 1000 * repaint_total / iterations;
  state.counters["ratio"] = median;
  state.counters["patterns"] = static_cast<double>(f.state.count_upright + f.state.count_turned);
  state.counters["elements"] =
      static_cast<double>(elements_on(f.CadDraw1) + elements_on(f.CadDraw2));
  std::printf(
      "calculate %s: %lld + %lld patterns, %lld elements, canvases %dx%d and %dx%d: "
      "calculate/repaint = %.2f\n",
      cone.name, static_cast<long long>(f.state.count_upright), static_cast<long long>(f.state.count_turned),
      static_cast<long long>(elements_on(f.CadDraw1) + elements_on(f.CadDraw2)),
      f.CadDraw1->width(), f.CadDraw1->height(), f.CadDraw2->width(), f.CadDraw2->height(), median);
}

}  // namespace

BENCHMARK(BM_Calculate)->Arg(0)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Calculate)->Arg(1)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Whatever the window writes goes to a scratch user-files folder.
  QTemporaryDir user_files;
  qputenv("TAPERLAY_USER_FILES", user_files.path().toUtf8());
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_form.reset();
  return 0;
}
