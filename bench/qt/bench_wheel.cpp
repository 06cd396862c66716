// Wheel zoom on a big drawing: the time from a wheel event to the finished full picture at
// 1920 x 1080, for the sheet of the A 40 / B 24 / H 12 cone on 10000 x 5000. The wheel
// paints the preview at once; the canvas's timer brings the full picture back
// kWheelSettleMs after the last wheel event; the figure that counts is from the timer's
// firing to the full picture painted on the widget (target: 50 ms at most).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/qt/BenchTiming.h"
#include "cad/model/HeadlessCanvas.h"
#include "cad/widget/TCadDraw.h"
#include "calc/CadCalc.h"
#include "cone/CalculationState.h"
#include "cone/ConeSolver.h"
#include "cone/Drawings.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

double wall_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The canvas, noting when a full redraw starts and when the widget has painted the
// picture since.
class TTimedCanvas : public TCadDraw {
 public:
  void Redraw() override {
    redraw_wall = wall_seconds();
    redraw_cpu = cpu_seconds();
    painted = false;
    TCadDraw::Redraw();
  }
  double redraw_wall = 0, redraw_cpu = 0, paint_wall = 0, paint_cpu = 0;
  bool painted = false;

 protected:
  void paintEvent(QPaintEvent* e) override {
    TCadDraw::paintEvent(e);
    paint_wall = wall_seconds();
    paint_cpu = cpu_seconds();
    painted = true;
  }
};

std::unique_ptr<TTimedCanvas> g_canvas;

TTimedCanvas& sheet_canvas() {
  if (g_canvas) return *g_canvas;
  g_canvas = std::make_unique<TTimedCanvas>();
  TTimedCanvas& c = *g_canvas;
  c.resize(kWidth, kHeight);
  c.show();
  QApplication::processEvents();
  CalculationState st;
  st.dia_a = 40;
  st.dia_b = 24;
  st.cone_height = 12;
  st.sheet_width = 10000;
  st.sheet_height = 5000;
  TCadCalc calc;
  std::string message;
  if (!solve_cone(st, false, calc, message)) std::fprintf(stderr, "%s\n", message.c_str());
  const DrawingColors colors{0xFFFFFFFF, 0xFF000000, 0xFF77FFED, 0xFFB1FFB2, 0xFFFF0000};
  HeadlessCanvas result;
  if (!build_result_drawing(result, st, colors, message))
    std::fprintf(stderr, "%s\n", message.c_str());
  std::vector<std::string> messages;
  build_sheet_drawing(c, st, colors, calc, messages);
  c.SetExtents();
  c.ZoomAll();
  QApplication::processEvents();
  return c;
}

double median_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string ms_spread(const std::vector<double>& v) {
  char buf[64];
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  std::snprintf(buf, sizeof buf, "%.1f ms [%.1f-%.1f]", 1000 * median_of(v), 1000 * *lo,
                1000 * *hi);
  return buf;
}

// Each iteration: one wheel event over the middle of the picture (in and out in turn), then
// the event loop until the full picture is painted.
void BM_WheelToFullPicture(benchmark::State& state) {
  TTimedCanvas& c = sheet_canvas();
  const QPointF at(kWidth / 2.0, kHeight / 2.0);
  QMouseEvent move(QEvent::MouseMove, at, c.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(&c, &move);
  std::vector<double> preview_cpu, settle_wall, full_wall, full_cpu, total_wall;
  int round = 0;
  bool previewed = true;
  for (auto _ : state) {
    const int delta = round++ % 2 ? 120 : -120;
    QWheelEvent wheel(at, c.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    const double t0 = wall_seconds(), cpu0 = cpu_seconds();
    QApplication::sendEvent(&c, &wheel);
    preview_cpu.push_back(cpu_seconds() - cpu0);
    previewed = previewed && c.WheelZoomPending();
    // The timer's firing starts the full redraw; wait for it and for the paint after it.
    while (c.WheelZoomPending() || !c.painted)
      QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    settle_wall.push_back(c.redraw_wall - t0);
    full_wall.push_back(c.paint_wall - c.redraw_wall);
    full_cpu.push_back(c.paint_cpu - c.redraw_cpu);
    total_wall.push_back(c.paint_wall - t0);
    state.SetIterationTime(c.paint_wall - c.redraw_wall);
  }
  state.counters["elements"] = c.Elements().Count();
  state.counters["full_after_timer_ms"] = 1000 * median_of(full_wall);
  state.counters["full_after_timer_cpu_ms"] = 1000 * median_of(full_cpu);
  std::printf(
      "wheel zoom, A 40 / B 24 / H 12 on 10000 x 5000 (%d elements) at %dx%d, median "
      "[min-max] of %zu wheel events%s:\n"
      "  wheel event (preview)            %s thread CPU\n"
      "  wheel event -> timer fires       %s wall (timer %d ms)\n"
      "  timer fires -> full picture      %s wall, %s thread CPU\n"
      "  wheel event -> full picture      %s wall\n",
      c.Elements().Count(), kWidth, kHeight, full_wall.size(),
      previewed ? "" : " (some without the preview)", ms_spread(preview_cpu).c_str(),
      ms_spread(settle_wall).c_str(), kWheelSettleMs, ms_spread(full_wall).c_str(),
      ms_spread(full_cpu).c_str(), ms_spread(total_wall).c_str());
}

}  // namespace

BENCHMARK(BM_WheelToFullPicture)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_canvas.reset();
  return 0;
}
