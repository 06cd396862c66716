// The command line in batch: 1000 cone data files solved and written (DXF and JSON), against
// solving the same cones alone.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

#include "bench/qt/BenchTiming.h"
#include "calc/CadCalc.h"
#include "cli/CliRun.h"
#include "cli/ConeSolve.h"
#include "common/ConeData.h"
#include "common/IniFile.h"
#include "cone/ConeSolver.h"

namespace {

// Per-cone counters divide the totals by iterations times this number.
constexpr int kCones = 1000;

// A folder of data files: cones of many sizes, a quarter of them half cones, a fifth with an
// overlap, two thirds with a sheet to lay out on.
struct ConeFolder {
  QTemporaryDir dir;
  QString data, out;
  std::vector<ConeData> cones;

  ConeFolder() {
    data = dir.filePath("orders");
    out = dir.filePath("cut");
    QDir().mkpath(data);
    for (int i = 0; i < kCones; ++i) {
      ConeData c;
      // a cycles from 100 to 590 in steps of 10 every 50 cones, and b is 0.6 a less i % 7. For i =
      // 3 that gives a = 130, b = 75 and height 33.
      const double a = 100 + (i % 50) * 10;
      c.part_number = QString("P-%1").arg(i);
      // Every fourth cone is a half cone and every fifth has overlap 10. Cones with i % 3 != 0 get
      // a 1000 x 2000 sheet.
      c.half_cone = i % 4 == 0;
      c.dia_a = QString::number(a);
      c.dia_b = QString::number(a * 0.6 - i % 7);
      c.height = QString::number(30 + i % 40);
      if (i % 5 == 0) c.overlap = QStringLiteral("10");
      if (i % 3 != 0) {
        c.sheet_width = QStringLiteral("1000");
        c.sheet_height = QStringLiteral("2000");
      }
      // Names are zero-padded to four digits, for example cone-0007.cone.
      IniFile ini(QDir(data).filePath(QString("cone-%1.cone").arg(i, 4, 10, QChar('0'))));
      write_cone_data(ini, c);
      ini.UpdateFile();
      cones.push_back(c);
    }
  }
};

// Made on the first run and reset in main before the application object ends.
std::unique_ptr<ConeFolder> g_folder;

// Takes a sorted copy; an even count averages the two middle values. For example, {3, 1, 4, 2}
// gives 2.5.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each iteration times the batch and the solves alone, in alternating order; the ratio is the
// median of the iterations' ratios.
void BM_CliBatch(benchmark::State& state) {
  // The folder is built outside the timed lambdas, so writing the data files is never measured.
  if (!g_folder) g_folder = std::make_unique<ConeFolder>();
  ConeFolder& f = *g_folder;
  // Only the diameters, height and overlap are parsed, and the sheet sizes keep their defaults.
  std::vector<CalculationState> inputs;
  for (const ConeData& c : f.cones) {
    CalculationState s;
    s.dia_a = c.dia_a.toDouble();
    s.dia_b = c.dia_b.toDouble();
    s.cone_height = c.height.toDouble();
    s.overlap = c.overlap.toDouble();
    inputs.push_back(s);
  }
  size_t json_bytes = 0;
  int status = -1;
  // One CLI call over the whole folder writes a DXF per cone and JSON to out. The JSON size and
  // the exit status are kept for the printed line.
  const auto batch = [&] {
    std::ostringstream out, err;
    status =
        run_cli({"--data", f.data, "--out-dir", f.out, "--dxf", "{name}.dxf", "--json"}, out, err);
    json_bytes = out.str().size();
  };
  const auto solve_alone = [&] {
    TCadCalc calc;
    std::string message;
    for (size_t i = 0; i < inputs.size(); ++i) {
      // A fresh copy for each solve, so every call starts from the parsed inputs.
      CalculationState s = inputs[i];
      benchmark::DoNotOptimize(solve_cone(s, f.cones[i].half_cone, calc, message));
    }
  };
  // Solving with both drawings, as the batch does before it writes anything.
  const auto solve_and_draw = [&] {
    // One SolvedCone is reused for all cones. The field lambda returns an empty string for every
    // member pointer it is given.
    auto cone = std::make_unique<SolvedCone>();
    QString message;
    for (const ConeData& c : f.cones)
      benchmark::DoNotOptimize(solve_cone_texts(
          c, [](QString ConeData::*) { return QString(); }, *cone, message));
  };

  std::vector<double> ratios, draw_ratios;
  double batch_total = 0, solve_total = 0, draw_total = 0;
  for (auto _ : state) {
    double t_batch = 0, t_solve = 0, t_draw = 0;
    // The order flips each iteration so that warm-up and cache effects fall on each measurement in
    // turn.
    if (ratios.size() % 2 == 0) {
      t_batch = seconds_of(batch);
      t_solve = seconds_of(solve_alone);
      t_draw = seconds_of(solve_and_draw);
    } else {
      t_draw = seconds_of(solve_and_draw);
      t_solve = seconds_of(solve_alone);
      t_batch = seconds_of(batch);
    }
    batch_total += t_batch;
    solve_total += t_solve;
    draw_total += t_draw;
    ratios.push_back(t_batch / t_solve);
    draw_ratios.push_back(t_draw / t_solve);
    // Manual time reports only the batch.
    state.SetIterationTime(t_batch);
  }
  // With 6 iterations this is 6000, so the counters come out per cone.
  const double n = static_cast<double>(ratios.size()) * kCones;
  state.counters["batch_us_per_cone"] = 1e6 * batch_total / n;
  state.counters["solve_us_per_cone"] = 1e6 * solve_total / n;
  state.counters["ratio"] = median(ratios);
  std::printf(
      "batch of %d cones (DXF + JSON, exit %d, %zu bytes of JSON): %.1f us per cone; solving "
      "alone %.2f us per cone; batch/solve = %.0f; solving with both drawings/solve = %.0f\n",
      kCones, status, json_bytes, 1e6 * batch_total / n, 1e6 * solve_total / n, median(ratios),
      median(draw_ratios));
}

}  // namespace

// Six fixed iterations, each timed by thread CPU through SetIterationTime.
BENCHMARK(BM_CliBatch)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The offscreen platform lets the benchmark run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Reset while the application object still exists; the temporary directory goes with it.
  g_folder.reset();
  return 0;
}
