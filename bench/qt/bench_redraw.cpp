// Redraw of 100 000 lines and 20 000 arcs at 1920 x 1080, with antialiasing on and off, beside
// two floors: QPainter drawing the same strokes straight (the rasterisation, the same for
// both), and the same redraw with primitives that only project and clip (our walk: what
// the canvas itself adds before QPainter is called).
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
#include <string>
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

void draw_straight(QImage& image, const TScene& s, bool antialiasing) {
  image.fill(QColor::fromRgba(kBackground));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, antialiasing);
  p.setPen(s.pen);
  p.setBrush(Qt::NoBrush);
  for (const QLineF& l : s.lines) p.drawLine(l);
  for (const TArcCall& a : s.arcs) p.drawArc(a.box, a.start16, a.span16);
}

// The walk floor: the canvas with the same elements and view, whose line and arc primitives
// project and clip as the canvas's do and then draw nothing.
class TNullCanvas : public TCadDraw {
 public:
  void DrawLine2(float x1, float y1, float z1, float x2, float y2, float z2, TAlphaColor,
                 int32_t) override {
    const auto a = ProjectPoint(x1, y1, z1);
    const auto b = ProjectPoint(x2, y2, z2);
    if (!a || !b) return;
    double ax = a->X, ay = a->Y, bx = b->X, by = b->Y;
    const double margin = 4 * std::max<double>(1, CadSettings().PenWidth());
    if (ClipSegment(ax, ay, bx, by, -margin, -margin, Picture().width() + margin,
                    Picture().height() + margin))
      sum_ += ax + ay + bx + by;
  }
  void DrawArc2(float cx, float cy, float, float radius, float start, float end, TAlphaColor,
                int32_t, int32_t) override {
    const auto c = ProjectFlat(cx, cy);
    const auto r = PixelLength(radius);
    if (!c || !r) return;
    const double sa = NormalizeAngle(start);
    const double e = NormalizeAngle(end == 0 ? 360 : end);
    sum_ += c->X + c->Y + std::fabs(*r) + ArcSweep(3, sa, e);
  }
  double sum() const { return sum_; }

 private:
  double sum_ = 0;
};

std::unique_ptr<TNullCanvas> g_null;

TNullCanvas& null_canvas() {
  if (!g_null) {
    TScene& s = scene();
    g_null = std::make_unique<TNullCanvas>();
    TNullCanvas& n = *g_null;
    n.resize(kWidth, kHeight);
    n.show();
    QApplication::processEvents();
    n.SetBackgroundColor(kBackground);
    n.CadSettings().view_height[1] = kHeight / 2.0;
    n.CadSettings().screen_center_x[1] = kWidth / 2.0;
    n.CadSettings().screen_center_y[1] = kHeight / 2.0;
    n.SetScale(-1);
    n.Elements().Assign(s.canvas->Elements());
  }
  return *g_null;
}

void BM_RedrawStraight(benchmark::State& state) {
  TScene& s = scene();
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    draw_straight(image, s, true);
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

void BM_RedrawWalk(benchmark::State& state) {
  TNullCanvas& n = null_canvas();
  for (auto _ : state) {
    n.Redraw();
    benchmark::DoNotOptimize(n.sum());
  }
}

double median_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string spread(const std::vector<double>& v, const char* format) {
  char buf[96];
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  std::snprintf(buf, sizeof buf, format, median_of(v), *lo, *hi);
  return buf;
}

// Ours and both floors in each iteration, in an order that turns from one iteration to
// the next, so that a busy neighbour slows all three alike. Ratios are per iteration;
// their median and range are printed, and the times per 100 000 elements.
void BM_RedrawRatio(benchmark::State& state) {
  const bool antialiasing = state.range(0) != 0;
  TScene& s = scene();
  TNullCanvas& n = null_canvas();
  s.canvas->SetAntialiasing(antialiasing);
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  std::vector<double> t_ours, t_straight, t_walk, ratio, share;
  int round = 0;
  for (auto _ : state) {
    double t[3] = {};
    for (int k = 0; k < 3; ++k) {
      switch ((round + k) % 3) {
        case 0: t[0] = seconds_of([&] { s.canvas->Redraw(); }); break;
        case 1: t[1] = seconds_of([&] { draw_straight(image, s, antialiasing); }); break;
        default: t[2] = seconds_of([&] { n.Redraw(); }); break;
      }
    }
    ++round;
    t_ours.push_back(t[0]);
    t_straight.push_back(t[1]);
    t_walk.push_back(t[2]);
    ratio.push_back(t[0] / t[1]);
    share.push_back(t[2] / t[0]);
    state.SetIterationTime(t[0]);
  }
  // The two pictures should be the same; differing pixels would mean different primitives.
  int differing = 0;
  const QImage& picture = s.canvas->Picture();
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (picture.pixel(x, y) != image.pixel(x, y)) ++differing;
  s.canvas->SetAntialiasing(true);
  constexpr double kPer100k = 100000.0 / (kLines + kArcs);
  const auto ms = [&](const std::vector<double>& v) { return 1000 * kPer100k * median_of(v); };
  state.counters["ours_ms_per_100k"] = ms(t_ours);
  state.counters["qpainter_ms_per_100k"] = ms(t_straight);
  state.counters["walk_ms_per_100k"] = ms(t_walk);
  state.counters["ratio"] = median_of(ratio);
  state.counters["walk_share"] = median_of(share);
  state.counters["pixels_differing"] = differing;
  std::printf(
      "redraw, antialiasing %s: %d lines + %d arcs at %dx%d, per 100 000 elements (median "
      "thread CPU): ours %.1f ms, QPainter floor %.1f ms, walk floor %.1f ms\n"
      "  ours / QPainter floor %s; walk floor / ours %s; %d pixels differ\n",
      antialiasing ? "on" : "off", kLines, kArcs, kWidth, kHeight, ms(t_ours), ms(t_straight),
      ms(t_walk), spread(ratio, "%.3f [%.3f-%.3f]").c_str(),
      spread(share, "%.3f [%.3f-%.3f]").c_str(), differing);
}

}  // namespace

BENCHMARK(BM_RedrawStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawRatio)
    ->ArgName("antialiasing")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_null.reset();
  g_scene.reset();
  return 0;
}
