// Redraw of 100 000 lines and 20 000 arcs at 1920 x 1080, against QPainter drawing them straight.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "bench/qt/BenchTiming.h"
#include "cad/model/CadPlanar.h"
#include "cad/widget/TCadDraw.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kLines = 100000, kArcs = 20000;
constexpr TAlphaColor kBackground = 0xFF000000;
constexpr TAlphaColor kStroke = 0xFF00FF00;
// As the canvas does: strokes run through pixel centres.
constexpr double kPixelCentre = 0.5;

// What QPainter is handed for one arc: its box and Qt's 1/16-degree angles.
struct TArcCall {
  QRectF box;
  int start16, span16;
};

// The scene, as elements on the canvas and as the pixel coordinates the canvas ends up with.
struct TScene {
  std::unique_ptr<TCadDraw> canvas;
  std::vector<QLineF> lines;
  std::vector<TArcCall> arcs;
  QPen pen;
};

// Made on first use and destroyed before the application object.
std::unique_ptr<TScene> g_scene;

TScene make_scene() {
  TScene t;
  t.canvas = std::make_unique<TCadDraw>();
  TCadDraw& c = *t.canvas;
  c.resize(kWidth, kHeight);
  c.show();
  QApplication::processEvents();
  c.SetBackgroundColor(kBackground);
  // One model unit per pixel, the view covering 0..1920 x 0..1080.
  c.CadSettings().view_height[1] = kHeight / 2.0;
  c.CadSettings().screen_center_x[1] = kWidth / 2.0;
  c.CadSettings().screen_center_y[1] = kHeight / 2.0;
  c.SetScale(-1);
  c.CadSettings().CurrentColor = kStroke;
  c.CadSettings().current_linetype = 1;
  c.CadSettings().current_layer = 1;

  std::mt19937 rng(1920'1080);
  std::uniform_real_distribution<double> ux(2, kWidth - 2), uy(2, kHeight - 2), len(5, 200),
      dir(0, 2 * std::numbers::pi), rad(3, 150), ang(0, 360);
  for (int i = 0; i < kLines; ++i) {
    const double x1 = ux(rng), y1 = uy(rng), l = len(rng), a = dir(rng);
    const double x2 = std::clamp(x1 + l * std::cos(a), 2.0, kWidth - 2.0);
    const double y2 = std::clamp(y1 + l * std::sin(a), 2.0, kHeight - 2.0);
    c.MakeLine(x1, y1, 0, x2, y2, 0);
  }
  for (int i = 0; i < kArcs; ++i) {
    // The whole circle inside the view.
    const double r = rad(rng);
    std::uniform_real_distribution<double> cx(r + 2, kWidth - r - 2), cy(r + 2, kHeight - r - 2);
    c.MakeArc(1, cx(rng), cy(rng), 0, r, ang(rng), ang(rng));
  }

  // The same primitives in pixels, from the same single-precision coordinates.
  c.ComputeCoefficients();
  const auto single = [](double v) { return static_cast<float>(v); };
  for (int i = 0; i < c.Elements().Count(); ++i) {
    const TElement& e = c.Elements()[i];
    if (e.Type() == ElementType::Line) {
      const auto a = c.ProjectPoint(single(e.Coord(1)), single(e.Coord(2)), 0);
      const auto b = c.ProjectPoint(single(e.Coord(4)), single(e.Coord(5)), 0);
      t.lines.emplace_back(a->X + kPixelCentre, a->Y + kPixelCentre, b->X + kPixelCentre,
                           b->Y + kPixelCentre);
    } else if (e.Type() == ElementType::Arc) {
      const auto centre = c.ProjectFlat(single(e.Coord(1)), single(e.Coord(2)));
      const double r = std::fabs(*c.PixelLength(single(e.Coord(4))));
      const double sa = TCadDrawModel::NormalizeAngle(single(e.Coord(5)));
      const float ea = single(e.Coord(6));
      const double en = TCadDrawModel::NormalizeAngle(ea == 0 ? 360 : ea);
      const double sweep = ArcSweep(3, sa, en);
      const double start = en == 0 ? en : 360 - en;
      const double x = centre->X + kPixelCentre, y = centre->Y + kPixelCentre;
      t.arcs.push_back({QRectF(x - r, y - r, 2 * r, 2 * r),
                        static_cast<int>(std::lround(-start * 16)),
                        static_cast<int>(std::lround(-sweep * 16))});
    }
  }
  t.pen = QPen(QColor::fromRgba(kStroke), c.CadSettings().PenWidth(), Qt::SolidLine, Qt::FlatCap,
               Qt::MiterJoin);
  return t;
}

TScene& scene() {
  if (!g_scene) g_scene = std::make_unique<TScene>(make_scene());
  return *g_scene;
}

void draw_straight(QImage& image, const TScene& s) {
  image.fill(QColor::fromRgba(kBackground));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(s.pen);
  p.setBrush(Qt::NoBrush);
  for (const QLineF& l : s.lines) p.drawLine(l);
  for (const TArcCall& a : s.arcs) p.drawArc(a.box, a.start16, a.span16);
}

void BM_RedrawStraight(benchmark::State& state) {
  TScene& s = scene();
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    draw_straight(image, s);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_RedrawOurs(benchmark::State& state) {
  TScene& s = scene();
  for (auto _ : state) {
    s.canvas->Redraw();
    benchmark::DoNotOptimize(s.canvas->Picture().constBits());
  }
}

// Both in each iteration, in alternating order, so that a busy neighbour slows both alike.
// The ratio is the median of the iterations' ratios; the fastest run of each is shown too.
void BM_RedrawRatio(benchmark::State& state) {
  TScene& s = scene();
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  double ours = 1e300, straight = 1e300;
  std::vector<double> ratios;
  for (auto _ : state) {
    double t_straight = 0, t_ours = 0;
    if (ratios.size() % 2 == 0) {
      t_straight = seconds_of([&] { draw_straight(image, s); });
      t_ours = seconds_of([&] { s.canvas->Redraw(); });
    } else {
      t_ours = seconds_of([&] { s.canvas->Redraw(); });
      t_straight = seconds_of([&] { draw_straight(image, s); });
    }
    straight = std::min(straight, t_straight);
    ours = std::min(ours, t_ours);
    ratios.push_back(t_ours / t_straight);
    state.SetIterationTime(t_straight + t_ours);
  }
  std::sort(ratios.begin(), ratios.end());
  const size_t n = ratios.size();
  const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
  // The two pictures should be the same; differing pixels would mean different primitives.
  int differing = 0;
  const QImage& picture = s.canvas->Picture();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (picture.pixel(x, y) != image.pixel(x, y)) ++differing;
  state.counters["ours_fastest_ms"] = 1000 * ours;
  state.counters["straight_fastest_ms"] = 1000 * straight;
  state.counters["ratio"] = median;
  state.counters["ratio_fastest"] = ours / straight;
  state.counters["pixels_differing"] = differing;
  std::printf(
      "redraw: %d lines + %d arcs at %dx%d: ours/straight = %.3f median, %.3f fastest "
      "(%d pixels differ)\n",
      kLines, kArcs, kWidth, kHeight, median, ours / straight, differing);
}

}  // namespace

BENCHMARK(BM_RedrawStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawRatio)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_scene.reset();
  return 0;
}
