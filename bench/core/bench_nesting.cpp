// Nesting: the grid of today against the best layout and libnest2d, over a fixed table of
// cones and sheets. For each case it prints the grid's count, the best count (with its
// family), the area bound (sheet area over the pattern's true area), and the count libnest2d
// reaches in the same run on the same sheet with the same clearance: once on the pattern's
// true outline as a polygon and once on its convex hull, each turned by multiples of 90
// degrees. Only layouts that pass our exact checks count: of libnest2d's placed patterns the
// greedy subset that lies inside the sheet and apart by the clearances (exact arcs and
// segments) is its valid count. libnest2d runs through its Python binding (Debian's
// python3-pynest2d, bench/nest2d_runner.py); without it the column says why.
// After the table, Google Benchmark times the best layouts of three of the cases.
//
//   build/default/bench/bench_nesting                 # table, libnest2d, timings
//   build/default/bench/bench_nesting --no-libnest2d  # table without libnest2d
//   build/default/bench/bench_nesting --table-only    # no Google Benchmark timings
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "calc/CadCalc.h"
#include "cone/BestNesting.h"
#include "cone/ConeSolver.h"
#include "cone/FlatPattern.h"
#include "cone/Nesting.h"
#include "cone/NestingGeometry.h"

namespace {

using nesting::Placement;
using nesting::Point;

// One table row's inputs: the two diameters, the height and the overlap, whether the cone is a
// half cone, the X and Y clearances and the sheet size. solve copies all of them into the
// calculator's state.
struct Case {
  const char* name;
  double a, b, h, overlap;
  bool half;
  double x_clearance, y_clearance, sheet_width, sheet_height;
};

// Full and half cones, overlap, sectors below and above 180 degrees, thin and thick rings,
// clearances 0 and 5; sheets sized so that libnest2d finishes each in seconds to a minute.
const Case kCases[] = {
    {"A100 B60 H30 (issue)", 100, 60, 30, 0, false, 0, 0, 500, 500},
    {"A100 B60 H30 c5", 100, 60, 30, 0, false, 5, 5, 600, 800},
    {"A100 B60 H30 half", 100, 60, 30, 0, true, 0, 0, 500, 500},
    {"A100 B60 H30 ov8 c5", 100, 60, 30, 8, false, 5, 5, 500, 700},
    {"A100 B60 H30 half ov6", 100, 60, 30, 6, true, 0, 0, 600, 600},
    {"A100 B60 H30 X3 Y8", 100, 60, 30, 0, false, 3, 8, 600, 800},
    {"narrow A100 B80 H50", 100, 80, 50, 0, false, 0, 0, 500, 800},
    {"narrow half A100 B80 H50 c5", 100, 80, 50, 0, true, 5, 5, 600, 800},
    {"thick 322deg A300 B100 H50", 300, 100, 50, 0, false, 0, 0, 1500, 1000},
    {"thick half A300 B100 H50 c5", 300, 100, 50, 0, true, 5, 5, 1500, 1000},
    {"thick half A200 B20 H100", 200, 20, 100, 0, true, 0, 0, 1000, 1000},
    {"A243 B158 H51 (230deg)", 243, 158, 51, 0, false, 0, 0, 1250, 1000},
    {"A348 B21 H240 c5", 348, 21, 240, 0, false, 5, 5, 1500, 1500},
    {"thin ring A100 B90 H5", 100, 90, 5, 0, false, 0, 0, 400, 300},
    {"thin ring A60 B50 H10 c5", 60, 50, 10, 0, false, 5, 5, 400, 300},
    {"near disc A1000 B10 H30", 1000, 10, 30, 0, false, 0, 0, 2500, 2000},
    {"sliver A600 B500 H300", 600, 500, 300, 0, false, 0, 0, 2000, 4000},
    {"narrow A200 B150 H200 c5", 200, 150, 200, 0, false, 5, 5, 1500, 1500},
    {"disc-like A150 B50 H20", 150, 50, 20, 0, false, 0, 0, 800, 800},
    {"half A150 B50 H20 ov10 c5", 150, 50, 20, 10, true, 5, 5, 800, 800},
    {"A400 B300 H150 c5", 400, 300, 150, 0, false, 5, 5, 3000, 1500},
    {"half A400 B300 H150", 400, 300, 150, 0, true, 0, 0, 2000, 1500},
    {"A80 B40 H60", 80, 40, 60, 0, false, 0, 0, 500, 600},
    {"half A80 B40 H60 c5", 80, 40, 60, 0, true, 5, 5, 500, 600},
    // Beyond libnest2d's reach: thousands of patterns, and a huge sheet counted by arithmetic.
    {"small A20 B12 H6 (5000 target)", 20, 12, 6, 0, false, 0, 0, 1000, 2000},
    {"huge sheet A100 B60 H30", 100, 60, 30, 0, false, 5, 5, 100000, 100000},
};

// Coordinates and distances are multiplied by this and rounded before they are written for the
// runner, and placements are divided by it when they come back. For example, 100 mm becomes
// 100000.
constexpr double kScale = 1000;       // libnest2d's integer units per millimetre
// Each box side loses twice this and the distance gains it once. For a 600 mm sheet width with
// clearance 5, the box width is 595000 - 8 = 594992 and the distance is 5000 + 4 = 5004.
constexpr int kRoundingUnits = 4;     // added to its distance against integer rounding
// Compared with the floor of the area bound: a case asking for more than 100 patterns gets no
// libnest2d jobs.
constexpr int kMaxNest2dItems = 100;  // above this many, libnest2d would take many minutes
// Arcs are split into pieces no wider than this, with at least 2 pieces per arc.
constexpr double kArcStepDegrees = 3;

// Builds the calculator state from a case and solves it as a full or half cone. On failure it
// prints the case name and message to stderr and ends the process with status 1, so the table
// never holds an unsolved case.
CalculationState solve(const Case& c) {
  CalculationState st;
  st.dia_a = c.a;
  st.dia_b = c.b;
  st.cone_height = c.h;
  st.overlap = c.overlap;
  st.x_clearance = c.x_clearance;
  st.y_clearance = c.y_clearance;
  st.sheet_width = c.sheet_width;
  st.sheet_height = c.sheet_height;
  TCadCalc calc;
  std::string message;
  if (!solve_cone(st, c.half, calc, message)) {
    std::fprintf(stderr, "%s: %s\n", c.name, message.c_str());
    std::exit(1);
  }
  // Runs only after a successful solve, on the solved state.
  compute_pattern_sizes(st);
  return st;
}

// The true outline as a polygon that contains it: the outer arc by tangents (circumscribed),
// the inner arc by chords (which run inside the hollow), counter-clockwise.
std::vector<Point> outline_polygon(const nesting::PatternShape& shape) {
  // The outline is taken with a default-constructed placement; the points below are computed about
  // the origin from the arcs' radii and angles.
  const nesting::Outline o = nesting::placed_outline(shape, {});
  std::vector<Point> pts;
  const double step = kArcStepDegrees * std::numbers::pi / 180;
  // For a 322 degree sweep: 322 / 3 = 107.3, rounded up to 108 pieces of about 2.98 degrees each.
  const int n_out = std::max(2, static_cast<int>(std::ceil(o.outer.sweep / step)));
  // Vertices sit at the middle angle of each piece on radius r / cos(d/2), so every edge touches
  // the arc at a piece boundary. For d = 3 degrees and r = 100, rt is about 100.034.
  const double d_out = o.outer.sweep / n_out, rt = o.outer.radius / std::cos(d_out / 2);
  // The polygon starts and ends on the true arc's end points, so the tangent chain joins the
  // sector's sides exactly.
  pts.push_back(o.outer.from());
  for (int k = 0; k < n_out; ++k) {
    const double a = o.outer.start + (k + 0.5) * d_out;
    pts.push_back({rt * std::cos(a), rt * std::sin(a)});
  }
  pts.push_back(o.outer.to());
  // The inner arc keeps its true radius, with n_in + 1 points walked from its end back to its
  // start so the ring closes on itself.
  const int n_in = std::max(2, static_cast<int>(std::ceil(o.inner.sweep / step)));
  for (int k = n_in; k >= 0; --k) {
    const double a = o.inner.start + o.inner.sweep * k / n_in;
    pts.push_back({o.inner.radius * std::cos(a), o.inner.radius * std::sin(a)});
  }
  return pts;
}

// The z component of (a - o) x (b - o): positive when o, a, b turn left, zero when they are
// collinear.
double cross(Point o, Point a, Point b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counter-clockwise convex hull (monotone chain).
std::vector<Point> convex_hull(std::vector<Point> p) {
  // The monotone chain needs the points ordered by x, with ties broken by y.
  std::sort(p.begin(), p.end(),
            [](Point a, Point b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Room for the lower and upper chains; k is the number of hull points currently kept.
  std::vector<Point> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The upper chain runs right to left; t = k + 1 stops it from popping any point of the finished
  // lower chain.
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The last point kept is the first point again, so it is cut off.
  h.resize(k - 1);
  return h;
}

// One runner request. id is the row index plus "o" (outline) or "h" (hull), items is how many
// copies libnest2d is asked to place, the polygon is in millimetres about the origin, and c gives
// the sheet and the clearances.
struct Nest2dJob {
  std::string id;
  int items = 0;
  std::vector<Point> polygon;
  const Case* c = nullptr;
};

// ran is set only when a result line for the job is parsed; seconds is the time the runner
// reports.
struct Nest2dResult {
  bool ran = false;
  double seconds = 0;
  std::vector<Placement> placed;  // in the sheet's frame
};

// The runner script is looked up in the directory that the build passes as TAPERLAY_BENCH_DIR.
std::string runner_path() { return std::string(TAPERLAY_BENCH_DIR) + "/nest2d_runner.py"; }

// Runs all jobs in one Python process; `why` says why not when it cannot run.
std::map<std::string, Nest2dResult> run_nest2d(const std::vector<Nest2dJob>& jobs,
                                               std::string& why) {
  // Keyed by job id; a job without a result line has no entry.
  std::map<std::string, Nest2dResult> out;
  const std::string input = "/tmp/bench_nesting_jobs.txt";
  {
    // Scoped so that the stream is flushed and closed before the runner reads the file.
    std::ofstream f(input);
    for (const Nest2dJob& j : jobs) {
      const Case& c = *j.c;
      // The box is the sheet less one clearance, and it is shrunk further so that rounding cannot
      // let a pattern past the sheet edge.
      const auto box_w =
          static_cast<long long>((c.sheet_width - c.x_clearance) * kScale) - 2 * kRoundingUnits;
      const auto box_h =
          static_cast<long long>((c.sheet_height - c.y_clearance) * kScale) - 2 * kRoundingUnits;
      // libnest2d takes a single distance, so the larger clearance is used. For X3 Y8 that gives
      // 8000 + 4 = 8004.
      const auto distance =
          static_cast<long long>(std::max(c.x_clearance, c.y_clearance) * kScale) + kRoundingUnits;
      // Header line: job id, item count, box width, box height, distance and point count, followed
      // by one integer x y pair per line.
      f << "job " << j.id << ' ' << j.items << ' ' << box_w << ' ' << box_h << ' ' << distance
        << ' ' << j.polygon.size() << '\n';
      // Clockwise, as libnest2d's Clipper back end takes outer contours.
      for (auto it = j.polygon.rbegin(); it != j.polygon.rend(); ++it)
        f << std::llround(it->x * kScale) << ' ' << std::llround(it->y * kScale) << '\n';
    }
  }
  // stderr is merged into the pipe so that the runner's first error line can be reported as the
  // reason.
  const std::string command = "/usr/bin/python3 " + runner_path() + " < " + input + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    why = "cannot start /usr/bin/python3";
    return out;
  }
  std::string text;
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
  const int status = pclose(pipe);
  std::istringstream in(text);
  std::string word;
  // Words are skipped until "result", so any other output from the runner is ignored.
  while (in >> word) {
    if (word != "result") continue;
    std::string id;
    Nest2dResult r;
    int count = 0;
    in >> id >> r.seconds >> count;
    r.ran = true;
    const Case* c = nullptr;
    for (const Nest2dJob& j : jobs)
      if (j.id == id) c = j.c;
    for (int k = 0; k < count; ++k) {
      double x = 0, y = 0, turn = 0;
      in >> x >> y >> turn;
      // A turn of 1.5707963 rad gives 89.99999..., which is snapped to exactly 90, so the exact
      // checks see clean right angles.
      double degrees = turn * 180 / std::numbers::pi;
      const double q = std::nearbyint(degrees / 90);
      if (std::fabs(degrees - 90 * q) < 1e-6) degrees = 90 * q;
      // The box is centred on the origin; the sheet's frame keeps X at the right, Y at the
      // bottom.
      r.placed.push_back({x / kScale + (c->sheet_width - c->x_clearance) / 2,
                          y / kScale + c->y_clearance + (c->sheet_height - c->y_clearance) / 2,
                          degrees});
    }
    // A later result with the same id replaces an earlier one.
    out[id] = std::move(r);
  }
  // With no results at all, the reason is the first output line if Python exited non-zero, or a
  // fixed text otherwise. An empty first line falls back to "the runner failed".
  if (out.empty()) {
    why = status != 0 ? text.substr(0, text.find('\n')) : "no result from the runner";
    if (why.empty()) why = "the runner failed";
  }
  return out;
}

// libnest2d's placed patterns that pass our exact checks, kept greedily in its order.
int valid_subset(const nesting::PatternChecker& check, const std::vector<Placement>& placed,
                 double w, double h, int& refused) {
  // Each placement is tested against every pattern kept so far. The first failure refuses it, and
  // it is never reconsidered.
  std::vector<Placement> kept;
  refused = 0;
  for (const Placement& p : placed) {
    // The inside test uses the full sheet as entered, not the shrunk box given to libnest2d.
    bool ok = check.inside(p, w, h);
    for (size_t i = 0; ok && i < kept.size(); ++i) ok = check.apart(p, kept[i]);
    if (ok)
      kept.push_back(p);
    else
      ++refused;
  }
  return static_cast<int>(kept.size());
}

// One printed line. Index 0 of grid and best is the sheet as entered (W x H) and index 1 is the
// sheet turned (H x W).
struct Row {
  const Case* c = nullptr;
  double sector = 0;
  int64_t grid[2]{}, best[2]{};
  std::string family;
  double bound = 0;
  double best_seconds = 0;
  // Starts true, is cleared when jobs are queued, and is set back when a job's result is missing.
  bool nest2d_skipped = true;
  std::string nest2d_note;
  int outline_placed = 0, outline_valid = 0, hull_placed = 0, hull_valid = 0;
  double nest2d_seconds = 0;
  // The better of the two valid counts, outline or hull.
  int nest2d_best() const { return std::max(outline_valid, hull_valid); }
};

// Works in two passes around a single runner call. The first pass solves each case, takes the grid
// and best counts, and queues two jobs per case. The second pass checks the returned placements
// exactly. Then the rows and the summary are printed.
void print_table(bool with_nest2d) {
  std::vector<Row> rows;
  std::vector<Nest2dJob> jobs;
  for (const Case& c : kCases) {
    const CalculationState st = solve(c);
    const PatternGeometry g = pattern_geometry(st);
    const nesting::PatternShape shape = nesting::pattern_shape(g);
    TCadCalc calc;
    Row r;
    r.c = &c;
    r.sector = st.flat_angle;
    // The same grid is counted with width and height swapped for the turned column.
    r.grid[0] = nesting::grid_layout(g, c.sheet_width, c.sheet_height, calc).count;
    r.grid[1] = nesting::grid_layout(g, c.sheet_height, c.sheet_width, calc).count;
    // Only best_layouts is timed for the "best s" column.
    const auto t0 = std::chrono::steady_clock::now();
    const nesting::BestLayouts best = nesting::best_layouts(st, calc);
    r.best_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.best[0] = best.upright.count;
    // A square sheet has one layout; it stands in both columns.
    r.best[1] = c.sheet_width != c.sheet_height ? best.turned.count : best.upright.count;
    r.family = best.upright.family;
    // For a 500 x 500 sheet and a pattern area of 2500, the bound is 100. Its floor, 100, is not
    // over kMaxNest2dItems, so libnest2d runs.
    r.bound = c.sheet_width * c.sheet_height / nesting::pattern_area(shape);
    const int items = static_cast<int>(std::floor(r.bound));
    if (!with_nest2d) {
      r.nest2d_note = "not run (--no-libnest2d)";
    } else if (items > kMaxNest2dItems) {
      r.nest2d_note = "skipped: area bound over " + std::to_string(kMaxNest2dItems) + " items";
    } else {
      r.nest2d_skipped = false;
      const std::vector<Point> poly = outline_polygon(shape);
      // The row is pushed after its jobs, so rows.size() is this row's index. The second pass
      // looks results up by that index.
      const std::string id = std::to_string(rows.size());
      jobs.push_back({id + "o", items, poly, &c});
      jobs.push_back({id + "h", items, convex_hull(poly), &c});
    }
    rows.push_back(r);
  }
  std::string why;
  std::map<std::string, Nest2dResult> results;
  // Python is started only when at least one case queued jobs.
  if (!jobs.empty()) {
    // Flushed so that the message shows before a run that can take minutes.
    std::printf("running libnest2d on %zu jobs ...\n", jobs.size());
    std::fflush(stdout);
    results = run_nest2d(jobs, why);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& r = rows[i];
    if (r.nest2d_skipped) continue;
    const Case& c = *r.c;
    // The case is solved again to build the checker from its pattern shape and clearances.
    const CalculationState st = solve(c);
    const nesting::PatternChecker check(nesting::pattern_shape(pattern_geometry(st)),
                                        {c.x_clearance, c.y_clearance});
    const auto o = results.find(std::to_string(i) + "o");
    const auto h = results.find(std::to_string(i) + "h");
    // Both runs are needed. If either is missing, the row falls back to skipped with the runner's
    // reason.
    if (o == results.end() || h == results.end()) {
      r.nest2d_skipped = true;
      r.nest2d_note = "skipped: " + (why.empty() ? std::string("no result") : why);
      continue;
    }
    int refused = 0;
    r.outline_placed = static_cast<int>(o->second.placed.size());
    r.outline_valid = valid_subset(check, o->second.placed, c.sheet_width, c.sheet_height, refused);
    r.hull_placed = static_cast<int>(h->second.placed.size());
    r.hull_valid = valid_subset(check, h->second.placed, c.sheet_width, c.sheet_height, refused);
    // The libnest2d time is the sum of the outline run and the hull run.
    r.nest2d_seconds = o->second.seconds + h->second.seconds;
  }

  std::printf("\n%-32s %6s %11s %11s %6s %7s  %-22s %-22s %5s %8s  %s\n", "case", "sector",
              "grid W/T", "best W/T", "bound", "best s", "libnest2d outline p/v",
              "libnest2d hull p/v", "l2d", "l2d s", "best family (as entered)");
  // gain_sum covers only the sheet as entered, while gain_all_sum covers both orientations.
  double gain_sum = 0, gain_all_sum = 0;
  int gain_n = 0, gain_all_n = 0, more = 0, beat = 0, tie = 0, trail = 0, compared = 0;
  std::string trailing;
  for (const Row& r : rows) {
    const Case& c = *r.c;
    char grid[32], best[32], o[32], h[32], l2d[16], l2ds[16];
    std::snprintf(grid, sizeof grid, "%lld/%lld", static_cast<long long>(r.grid[0]),
                  static_cast<long long>(r.grid[1]));
    std::snprintf(best, sizeof best, "%lld/%lld", static_cast<long long>(r.best[0]),
                  static_cast<long long>(r.best[1]));
    if (r.nest2d_skipped) {
      std::snprintf(o, sizeof o, "-");
      std::snprintf(h, sizeof h, "-");
      std::snprintf(l2d, sizeof l2d, "-");
      std::snprintf(l2ds, sizeof l2ds, "-");
    } else {
      std::snprintf(o, sizeof o, "%d/%d", r.outline_placed, r.outline_valid);
      std::snprintf(h, sizeof h, "%d/%d", r.hull_placed, r.hull_valid);
      std::snprintf(l2d, sizeof l2d, "%d", r.nest2d_best());
      std::snprintf(l2ds, sizeof l2ds, "%.1f", r.nest2d_seconds);
    }
    std::printf("%-32s %6.1f %11s %11s %6.1f %7.3f  %-22s %-22s %5s %8s  %s%s%s\n", c.name,
                r.sector, grid, best, r.bound, r.best_seconds, o, h, l2d, l2ds, r.family.c_str(),
                r.nest2d_skipped ? "; libnest2d " : "",
                r.nest2d_skipped ? r.nest2d_note.c_str() : "");
    // Rows whose grid count is 0 are left out of the mean. Best 60 against grid 48 adds 60 / 48 -
    // 1 = 0.25.
    if (r.grid[0] > 0) {
      gain_sum += static_cast<double>(r.best[0]) / static_cast<double>(r.grid[0]) - 1;
      ++gain_n;
      more += r.best[0] > r.grid[0];
    }
    for (int k = 0; k < 2; ++k)
      if (r.grid[k] > 0) {
        gain_all_sum += static_cast<double>(r.best[k]) / static_cast<double>(r.grid[k]) - 1;
        ++gain_all_n;
      }
    // The comparison uses the best count on the sheet as entered against libnest2d's better valid
    // count.
    if (!r.nest2d_skipped) {
      ++compared;
      if (r.best[0] > r.nest2d_best())
        ++beat;
      else if (r.best[0] == r.nest2d_best())
        ++tie;
      else {
        ++trail;
        // Names of trailing cases are joined with ", " for the summary line.
        trailing += std::string(trailing.empty() ? "" : ", ") + c.name;
      }
    }
  }
  // max(1, n) gives a mean of 0 instead of dividing by zero when no case has a grid count.
  std::printf(
      "\nsheet as entered: best above the grid in %d of %d cases; mean gain over the grid "
      "%.1f %%\n",
      more, gain_n, 100 * gain_sum / std::max(1, gain_n));
  std::printf("both sheets: mean gain over the grid %.1f %% (%d layouts)\n",
              100 * gain_all_sum / std::max(1, gain_all_n), gain_all_n);
  // When nothing was compared, the runner's reason is printed, or "not run" when there is none.
  if (compared > 0)
    std::printf(
        "against libnest2d's best valid count (sheet as entered, %d cases): best beats it "
        "in %d, ties in %d, trails in %d%s%s\n",
        compared, beat, tie, trail, trail ? ": " : "", trailing.c_str());
  else
    std::printf("libnest2d: %s\n", why.empty() ? "not run" : why.c_str());
  std::printf(
      "p/v: patterns libnest2d placed / of them the greedy subset that passes the exact "
      "checks; l2d: the better valid count\n\n");
  std::fflush(stdout);
}

// Solving happens once, outside the timed loop. The pattern counter shows the upright count from
// the last iteration.
void BM_BestLayouts(benchmark::State& state, const Case* c) {
  const CalculationState st = solve(*c);
  TCadCalc calc;
  int64_t count = 0;
  for (auto _ : state) {
    const nesting::BestLayouts best = nesting::best_layouts(st, calc);
    count = best.upright.count;
    benchmark::DoNotOptimize(count);
  }
  state.counters["patterns"] = static_cast<double>(count);
}

// Each iteration counts both sheet orientations. The pattern geometry is built once before the
// loop.
void BM_GridLayout(benchmark::State& state, const Case* c) {
  const CalculationState st = solve(*c);
  TCadCalc calc;
  const PatternGeometry g = pattern_geometry(st);
  int64_t count = 0;
  for (auto _ : state) {
    count = nesting::grid_layout(g, c->sheet_width, c->sheet_height, calc).count +
            nesting::grid_layout(g, c->sheet_height, c->sheet_width, calc).count;
    benchmark::DoNotOptimize(count);
  }
  state.counters["patterns"] = static_cast<double>(count);
}

// Timed only; it has no row in the table.
const Case kScreenshotCase{"A100 B60 H30 1000x2000", 100, 60, 30, 0, false, 0, 0, 1000, 2000};

}  // namespace

// The tool's own flags are taken out here, and everything else is passed on to Google Benchmark.
int main(int argc, char** argv) {
  bool with_nest2d = true, table_only = false;
  // argv[0] comes first because benchmark::Initialize expects the program name as its first
  // argument.
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-libnest2d") == 0)
      with_nest2d = false;
    else if (std::strcmp(argv[i], "--table-only") == 0)
      table_only = true;
    else
      rest.push_back(argv[i]);
  }
  print_table(with_nest2d);
  // --table-only returns before any benchmark is registered.
  if (table_only) return 0;
  // kCases[24] is the small A20 B12 H6 case with thousands of patterns.
  const Case* timed[] = {&kCases[0], &kScreenshotCase, &kCases[24]};
  for (const Case* c : timed) {
    // Best layouts run a fixed 3 iterations; the grid benchmark leaves the iteration count to the
    // library.
    benchmark::RegisterBenchmark((std::string("BestLayouts/") + c->name).c_str(), BM_BestLayouts, c)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark((std::string("GridLayout/") + c->name).c_str(), BM_GridLayout, c)
        ->Unit(benchmark::kMillisecond);
  }
  int n = static_cast<int>(rest.size());
  // Initialize takes the count by pointer and can change it and the array as it consumes its own
  // flags.
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
