// The best sheet layout: lattices of upright, turned and alternating patterns found with the
// exact geometry, counted on the sheet by arithmetic, the best few built, their leftover
// edges filled bottom-left, and every built layout checked whole.
#include "cone/BestNesting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "calc/CadCalc.h"
#include "cone/Drawings.h"

namespace nesting {

namespace {

constexpr int kScanSamples = 24;           // samples of a period or rise before the bisection
constexpr int kBisectSteps = 30;           // bisection steps down to the least valid value
constexpr int kOffsetSamples = 12;         // heights of the turned pattern beside the upright one
constexpr int kLatticesFilled = 4;         // best lattices per sheet that are built and filled
constexpr double kFillCandidates = 24000;  // positions tried per fill, all turns together
constexpr double kFillPlaces = 2e6;        // places the fill's scan passes over at most
// Pairs the fill checks at most: thin rings overlap many neighbours' boxes, and each such
// pair takes the exact distance; the fill stops there with what it has placed.
constexpr int64_t kFillPairChecks = 80000;
constexpr double kRowOnly = 1e300;  // the rise of a lattice that is one row only
constexpr double kInf = std::numeric_limits<double>::infinity();

const std::pair<int, int> kShifts[] = {{0, 1}, {1, 2}, {1, 3}, {2, 3}, {1, 4}, {3, 4}};

// Clears the upper halves of the AVX registers. A thread whose upper halves were left in use
// (a library of the window's process does so, and new threads inherit it) pays a state
// transition on every SSE instruction of the maths library: atan2 and sincos ran 10 to 15
// times slower in the window than in a plain program. The search starts clean.
void clear_upper_vector_state() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  static const bool has_avx = __builtin_cpu_supports("avx");
  if (has_avx) asm volatile("vzeroupper" ::: "memory");
#endif
}

Box empty_box() { return Box{kInf, kInf, -kInf, -kInf}; }

void extend(Box& b, const Box& c) {
  b.left = std::min(b.left, c.left);
  b.bottom = std::min(b.bottom, c.bottom);
  b.right = std::max(b.right, c.right);
  b.top = std::max(b.top, c.top);
}

// How far beyond its box a pattern may still come too close to another: the larger clearance
// and the checks' tolerance.
double neighbour_gap(const PatternChecker& check) {
  const Clearances c = check.clearances();
  return std::max({c.x, c.y, 0.0}) + 4 * check.tolerance();
}

double box_area(const Box& b) {
  return b.right > b.left && b.top > b.bottom ? b.width() * b.height() : 0;
}

double positive_mod(double a, double m) {
  const double r = std::fmod(a, m);
  return r < 0 ? r + m : r;
}

// The least value in [lo, hi] at which `valid` holds, `hi` being valid: the first valid one of
// a scan from below, then a bisection down to the invalid sample before it. The value
// returned was tested valid, or is `hi`.
template <class Valid>
double least_valid(double lo, double hi, const Valid& valid) {
  if (!(hi > lo)) return hi;
  const double step = (hi - lo) / kScanSamples;
  double below = lo, found = hi;
  for (int k = 0; k < kScanSamples; ++k) {
    const double v = lo + step * k;
    if (valid(v)) {
      if (k == 0) return v;
      found = v;
      break;
    }
    below = v;
  }
  double a = below, b = found;
  for (int i = 0; i < kBisectSteps; ++i) {
    const double m = (a + b) / 2;
    if (valid(m))
      b = m;
    else
      a = m;
  }
  return b;
}

// The shift along the row of lattice row n.
double row_shift(const Lattice& l, int64_t n) {
  const int64_t q = l.shift_den;
  const int64_t c = ((n % q) + q) % q;
  return static_cast<double>((c * l.shift_num) % q) / static_cast<double>(q) * l.period;
}

// Where a lattice lies on a sheet and what it places there.
struct Fit {
  int64_t count = 0;
  double ox = 0, oy = 0;
  Box used = empty_box();
};

// The sheet's rectangle that the patterns' boxes must keep to.
struct Bounds {
  double xmin, xmax, ymin, ymax;
};

Bounds sheet_bounds(const PatternChecker& check, double w, double h) {
  // The tolerance inside the edges: a pattern the arithmetic counts passes the checks, with
  // and without the search's margin.
  const double t = check.tolerance();
  return {t, w - check.clearances().x - t, check.clearances().y + t, h - t};
}

// The rows of motif pattern i (its box b) inside the bounds: [lo, hi].
std::pair<double, double> row_range(const Lattice& l, const Box& b, const Bounds& s, double oy) {
  return {std::ceil((s.ymin - oy - b.bottom) / l.rise), std::floor((s.ymax - oy - b.top) / l.rise)};
}

std::pair<double, double> column_range(const Lattice& l, const Box& b, const Bounds& s,
                                       double base) {
  return {std::ceil((s.xmin - base - b.left) / l.period),
          std::floor((s.xmax - base - b.right) / l.period)};
}

Fit count_at(const Lattice& l, const PatternChecker& check, const Bounds& s, double ox, double oy) {
  Fit f;
  f.ox = ox;
  f.oy = oy;
  double total = 0;
  const int q = l.shift_den;
  for (const Placement& m : l.motif) {
    const Box b = check.box(m);
    const auto [n_lo, n_hi] = row_range(l, b, s, oy);
    if (n_hi < n_lo) continue;
    for (int c = 0; c < q; ++c) {
      const double first = n_lo + positive_mod(c - n_lo, q);
      if (first > n_hi) continue;
      const double rows = std::floor((n_hi - first) / q) + 1;
      const double base = ox + row_shift(l, c);
      const auto [m_lo, m_hi] = column_range(l, b, s, base);
      if (m_hi < m_lo) continue;
      total += rows * (m_hi - m_lo + 1);
      const double last = first + (rows - 1) * q;
      extend(f.used, Box{base + m_lo * l.period + b.left, oy + first * l.rise + b.bottom,
                         base + m_hi * l.period + b.right, oy + last * l.rise + b.top});
    }
  }
  f.count = trunc_count(total);
  return f;
}

bool better(int64_t count, const Box& used, int64_t best_count, const Box& best_used) {
  if (count != best_count) return count > best_count;
  return box_area(used) < box_area(best_used);
}

// The lattice's best place on the sheet: each motif pattern of each row class against each
// edge.
Fit fit_lattice(const Lattice& l, const PatternChecker& check, double w, double h) {
  const Bounds s = sheet_bounds(check, w, h);
  std::vector<double> oxs, oys;
  for (const Placement& m : l.motif) {
    const Box b = check.box(m);
    oys.push_back(positive_mod(s.ymin - b.bottom, l.rise));
    oys.push_back(positive_mod(s.ymax - b.top, l.rise));
    for (int c = 0; c < l.shift_den; ++c) {
      oxs.push_back(positive_mod(s.xmin - b.left - row_shift(l, c), l.period));
      oxs.push_back(positive_mod(s.xmax - b.right - row_shift(l, c), l.period));
    }
  }
  Fit best;
  for (double oy : oys)
    for (double ox : oxs) {
      const Fit f = count_at(l, check, s, ox, oy);
      if (better(f.count, f.used, best.count, best.used)) best = f;
    }
  return best;
}

// The lattice's patterns on the sheet, rows from the bottom, at most `limit` of them.
std::vector<Placement> build_lattice(const Lattice& l, const PatternChecker& check, const Fit& f,
                                     double w, double h, size_t limit) {
  const Bounds s = sheet_bounds(check, w, h);
  std::vector<Placement> out;
  std::vector<Box> boxes;
  double n_min = kInf, n_max = -kInf;
  for (const Placement& m : l.motif) {
    boxes.push_back(check.box(m));
    const auto [lo, hi] = row_range(l, boxes.back(), s, f.oy);
    if (hi < lo) continue;
    n_min = std::min(n_min, lo);
    n_max = std::max(n_max, hi);
  }
  for (double n = n_min; n <= n_max && out.size() < limit; ++n) {
    const auto row = static_cast<int64_t>(n);
    const double base = f.ox + row_shift(l, row);
    for (size_t i = 0; i < l.motif.size() && out.size() < limit; ++i) {
      const auto [lo, hi] = row_range(l, boxes[i], s, f.oy);
      if (n < lo || n > hi) continue;
      const auto [m_lo, m_hi] = column_range(l, boxes[i], s, base);
      for (double m = m_lo; m <= m_hi && out.size() < limit; ++m)
        out.push_back({l.motif[i].x + base + m * l.period, l.motif[i].y + f.oy + n * l.rise,
                       l.motif[i].turn});
    }
  }
  return out;
}

// Patterns by the cells of a square grid that their boxes touch.
class Occupancy {
 public:
  explicit Occupancy(double cell) : cell_(cell > 0 ? cell : 1) {}

  void add(const Box& b, int index) {
    for_cells(b, [&](int64_t key) { cells_[key].push_back(index); });
    if (static_cast<size_t>(index) >= stamps_.size()) stamps_.resize(index + 1, 0);
  }

  // Calls `conflict` on each pattern whose cells the box (grown by `gap`) touches, once;
  // true as soon as one call is.
  template <class F>
  bool any(const Box& b, double gap, const F& conflict) {
    ++query_;
    const Box g{b.left - gap, b.bottom - gap, b.right + gap, b.top + gap};
    bool hit = false;
    for_cells(g, [&](int64_t key) {
      if (hit) return;
      const auto it = cells_.find(key);
      if (it == cells_.end()) return;
      for (int k : it->second) {
        if (stamps_[k] == query_) continue;
        stamps_[k] = query_;
        if (conflict(k)) {
          hit = true;
          return;
        }
      }
    });
    return hit;
  }

 private:
  template <class F>
  void for_cells(const Box& b, const F& f) {
    const auto x0 = static_cast<int64_t>(std::floor(b.left / cell_));
    const auto x1 = static_cast<int64_t>(std::floor(b.right / cell_));
    const auto y0 = static_cast<int64_t>(std::floor(b.bottom / cell_));
    const auto y1 = static_cast<int64_t>(std::floor(b.top / cell_));
    for (int64_t y = y0; y <= y1; ++y)
      for (int64_t x = x0; x <= x1; ++x) f(x * 4000037 + y);
  }

  double cell_;
  std::unordered_map<int64_t, std::vector<int>> cells_;
  std::vector<uint32_t> stamps_;
  uint32_t query_ = 0;
};

// Whether point q lies inside the pattern placed at `at` by more than `margin`.
bool point_inside(const PatternShape& s, const Placement& at, Point q, double margin) {
  const double a = -at.turn * std::numbers::pi / 180;
  const double dx = q.x - at.x, dy = q.y - at.y;
  const double vx = dx * std::cos(a) - dy * std::sin(a), vy = dx * std::sin(a) + dy * std::cos(a);
  const double rho = std::hypot(vx, vy);
  if (!(rho > s.small_radius + margin && rho < s.large_radius - margin)) return false;
  const double ns = std::sin(s.edge_angle), nc = std::cos(s.edge_angle);
  const bool in_right = vx * ns - vy * nc < s.side_offset - margin;
  const bool in_left = -vx * ns - vy * nc < s.side_offset - margin;
  return s.edge_angle >= 0 ? in_right && in_left : in_right || in_left;
}

// Points well inside the pattern, for a quick refusal of a place that another pattern holds.
std::vector<Point> probes(const PatternShape& s, const Placement& at) {
  const double mid = (s.small_radius + s.large_radius) / 2;
  const double half = std::numbers::pi / 2 - s.edge_angle;  // half the sector, radians
  std::vector<Point> out;
  for (double f : {0.0, 0.7, -0.7}) {
    const double ang = std::numbers::pi / 2 + f * half + at.turn * std::numbers::pi / 180;
    out.push_back({at.x + mid * std::cos(ang), at.y + mid * std::sin(ang)});
  }
  return out;
}

class Filler {
 public:
  Filler(const PatternChecker& check, std::vector<Placement>& placements, double w, double h)
      : check_(check), ps_(placements), w_(w), h_(h), occ_(cell_size(check)) {
    gap_ = neighbour_gap(check);
    for (size_t i = 0; i < ps_.size(); ++i) occ_.add(check_.box(ps_[i]), static_cast<int>(i));
  }

  bool fits(const Placement& p) {
    if (!check_.inside(p, w_, h_)) return false;
    const Box b = check_.box(p);
    const std::vector<Point> mine = probes(check_.shape(), p);
    const double m = check_.tolerance();
    if (occ_.any(b, 0, [&](int k) {
          for (const Point& q : mine)
            if (point_inside(check_.shape(), ps_[k], q, m)) return true;
          return false;
        }))
      return false;
    return !occ_.any(b, gap_, [&](int k) {
      ++pair_checks_;
      return !check_.apart(p, ps_[k]);
    });
  }

  void add(const Placement& p) {
    ps_.push_back(p);
    occ_.add(check_.box(p), static_cast<int>(ps_.size() - 1));
  }

  // Bottom-left fill of the sheet's margins outside `core` (the regular layout's box shrunk
  // by a pattern's size) with patterns turned by 0, 90, 180 and 270 degrees.
  int fill(const Box& used, const Progress& progress) {
    const Clearances c = check_.clearances();
    Box turned[4];
    double size = 0, least = kInf;
    for (int k = 0; k < 4; ++k) {
      turned[k] = check_.box({0, 0, 90.0 * k});
      size = std::max({size, turned[k].width(), turned[k].height()});
      least = std::min({least, turned[k].width(), turned[k].height()});
    }
    const double x_hi = w_ - c.x, y_lo = c.y;
    if (!(x_hi > 0 && h_ > y_lo)) return 0;
    bool any_fits = false;
    for (const Box& t : turned)
      any_fits = any_fits || (t.width() <= x_hi && t.height() <= h_ - y_lo);
    if (!any_fits) return 0;
    Box core = used;
    if (ps_.empty()) core = Box{0, 0, 0, 0};
    core = Box{core.left + size, core.bottom + size, core.right - size, core.top - size};
    const double core_area = box_area(core);
    const double margin_area = std::max(0.0, x_hi * (h_ - y_lo) - core_area);
    double step = least / 10;
    if (margin_area / (step * step) * 4 > kFillCandidates)
      step = std::sqrt(margin_area * 4 / kFillCandidates);
    // The scan passes over the core too, if only to skip it: a bounded number of places.
    const double places = (x_hi / step + 1) * ((h_ - y_lo) / step + 1);
    if (places > kFillPlaces) step *= std::sqrt(places / kFillPlaces);
    int added = 0;
    int64_t tried = 0;
    for (double by = y_lo; by <= h_; by += step) {
      if (progress && !progress(std::min(1.0, (by - y_lo) / (h_ - y_lo)))) return added;
      for (double bx = 0; bx <= x_hi; bx += step) {
        for (int k = 0; k < 4; ++k) {
          const Box& t = turned[k];
          // Only where the pattern reaches out of the core.
          if (bx >= core.left && bx + t.width() <= core.right && by >= core.bottom &&
              by + t.height() <= core.top)
            continue;
          if (bx + t.width() > x_hi + step || by + t.height() > h_ + step) continue;
          ++tried;
          Placement p{bx - t.left, by - t.bottom, 90.0 * k};
          if (pair_checks_ > kFillPairChecks) return added;
          if (!fits(p)) continue;
          p = settle(p, step);
          add(p);
          ++added;
        }
      }
    }
    return added;
  }

 private:
  static double cell_size(const PatternChecker& check) {
    const Box b = check.box({});
    return std::max({b.width(), b.height(), 1e-9}) +
           std::max({check.clearances().x, check.clearances().y, 0.0});
  }

  // Slides a placed pattern down, then left, as far as it goes within one step.
  Placement settle(Placement p, double step) {
    for (int axis = 0; axis < 2; ++axis) {
      double lo = -step, hi = 0;  // lo: assumed blocked, hi: fits
      for (int i = 0; i < 20; ++i) {
        const double mid = (lo + hi) / 2;
        Placement q = p;
        (axis == 0 ? q.y : q.x) += mid;
        if (fits(q))
          hi = mid;
        else
          lo = mid;
      }
      (axis == 0 ? p.y : p.x) += hi;
    }
    return p;
  }

  const PatternChecker& check_;
  std::vector<Placement>& ps_;
  double w_, h_, gap_ = 0;
  Occupancy occ_;
  int64_t pair_checks_ = 0;
};

Box used_box(const PatternChecker& check, const std::vector<Placement>& ps) {
  Box b = empty_box();
  for (const Placement& p : ps) extend(b, check.box(p));
  return b;
}

std::string family_name(size_t motif_size, int shift_num, double turn) {
  std::string name = motif_size == 1 ? "rows" : "alternating rows";
  if (shift_num != 0) name += ", shifted";
  if (turn != 0) name += ", turned 90°";
  return name;
}

}  // namespace

double Lattice::density() const {
  return period > 0 && rise > 0 ? static_cast<double>(motif.size()) / (period * rise) : 0;
}

bool lattice_valid(const Lattice& l, const PatternChecker& check) {
  if (!(l.period > 0) || !(l.rise > 0) || l.motif.empty() || l.shift_den < 1) return false;
  const double gap = neighbour_gap(check);
  for (size_t i = 0; i < l.motif.size(); ++i) {
    const Box bi = check.box(l.motif[i]);
    for (size_t j = 0; j < l.motif.size(); ++j) {
      const Box bj = check.box(l.motif[j]);
      const double n_lo = std::ceil((bi.bottom - bj.top - gap) / l.rise);
      const double n_hi = std::floor((bi.top - bj.bottom + gap) / l.rise);
      if (n_hi - n_lo > 1e5) return false;
      // The nearest rows first: a lattice too tight fails there at once.
      for (int pass = 0; pass < 2; ++pass)
        for (double n = n_lo; n <= n_hi; ++n) {
          if ((std::fabs(n) <= 1) != (pass == 0)) continue;
          const double sx = row_shift(l, static_cast<int64_t>(n));
          const double dy = n == 0 ? 0 : n * l.rise;
          const double m_lo = std::ceil((bi.left - bj.right - gap - sx) / l.period);
          const double m_hi = std::floor((bi.right - bj.left + gap - sx) / l.period);
          if (m_hi - m_lo > 1e5) return false;
          for (double m = m_lo; m <= m_hi; ++m) {
            if (i == j && n == 0 && m == 0) continue;
            const Placement q{l.motif[j].x + sx + m * l.period, l.motif[j].y + dy, l.motif[j].turn};
            if (!check.apart(l.motif[i], q)) return false;
          }
        }
    }
  }
  return true;
}

std::vector<Lattice> find_lattices(const PatternChecker& exact, const Progress& progress) {
  clear_upper_vector_state();
  const PatternChecker check = exact.with_margin(2 * exact.tolerance());
  std::vector<Lattice> out;
  const double area = pattern_area(check.shape());
  if (!(area > 0)) return out;
  const Clearances cl = check.clearances();
  const double t = check.tolerance();
  const int total = 2 * (1 + kOffsetSamples);
  int done = 0;
  for (double turn : {0.0, 90.0}) {
    std::vector<std::vector<Placement>> motifs;
    motifs.push_back({{0, 0, turn}});
    const Box a = check.box({0, 0, turn}), b0 = check.box({0, 0, turn + 180});
    const double dy_lo = a.bottom - b0.top - cl.y, dy_hi = a.top - b0.bottom + cl.y;
    for (int s = 0; s < kOffsetSamples; ++s) {
      const double dy = dy_lo + (dy_hi - dy_lo) * (s + 0.5) / kOffsetSamples;
      auto pair_ok = [&](double dx) { return check.apart({0, 0, turn}, {dx, dy, turn + 180}); };
      const double dx = least_valid(0, a.right - b0.left + cl.x + t, pair_ok);
      if (pair_ok(dx)) motifs.push_back({{0, 0, turn}, {dx, dy, turn + 180}});
    }
    for (const std::vector<Placement>& motif : motifs) {
      if (progress && !progress(static_cast<double>(done) / total)) return out;
      ++done;
      Box mb = empty_box();
      for (const Placement& m : motif) extend(mb, check.box(m));
      Lattice row;
      row.motif = motif;
      row.rise = kRowOnly;
      auto row_ok = [&](double p) {
        row.period = p;
        return lattice_valid(row, check);
      };
      const double p_lo = motif.size() > 1 ? std::max(0.0, motif[1].x) : 0;
      row.period = least_valid(p_lo, mb.width() + cl.x + t, row_ok);
      if (!lattice_valid(row, check)) continue;
      for (const auto& [num, den] : kShifts) {
        Lattice l = row;
        l.shift_num = num;
        l.shift_den = den;
        auto rise_ok = [&](double r) {
          l.rise = r;
          return lattice_valid(l, check);
        };
        const double lo = static_cast<double>(motif.size()) * area / l.period;
        l.rise = least_valid(lo, mb.height() + cl.y + t, rise_ok);
        if (!lattice_valid(l, check)) continue;
        l.family = family_name(motif.size(), num, turn);
        out.push_back(std::move(l));
      }
    }
  }
  if (progress) progress(1);
  // Densest first.
  std::stable_sort(out.begin(), out.end(),
                   [](const Lattice& x, const Lattice& y) { return x.density() > y.density(); });
  return out;
}

SheetLayout grid_layout(const PatternGeometry& g, double sheet_width, double sheet_height,
                        TCadCalc& calc) {
  SheetLayout out;
  out.family = "grid";
  out.used = empty_box();
  const SheetPlan plan = plan_sheet(g, sheet_width, sheet_height, nesting_layout_width(g),
                                    nesting_check_height(g), calc);
  if (!plan.defined) return out;
  out.count = plan.count();
  out.complete = out.count <= kBuildLimit;
  const size_t limit =
      out.complete ? static_cast<size_t>(out.count) : static_cast<size_t>(kMaxPatternsDrawn);
  // Columns right to left, rows bottom to top, as the grid is drawn.
  for (int64_t i = 0; i < plan.columns && out.placements.size() < limit; ++i)
    for (int64_t j = 0; j < plan.rows && out.placements.size() < limit; ++j) {
      const TDPoint c = plan.centre(i, j, sheet_width, g);
      out.placements.push_back({c.x, c.y, 0});
    }
  const PatternShape shape = pattern_shape(g);
  if (shape.valid())
    out.used = used_box(PatternChecker(shape, {g.x_clearance, g.y_clearance}), out.placements);
  return out;
}

bool layout_valid(const PatternChecker& check, const std::vector<Placement>& placements,
                  double sheet_width, double sheet_height) {
  const double gap = neighbour_gap(check);
  Occupancy occ(check.box({}).width() + gap);
  for (size_t i = 0; i < placements.size(); ++i) {
    const Placement& p = placements[i];
    if (!check.inside(p, sheet_width, sheet_height)) return false;
    const Box b = check.box(p);
    if (occ.any(b, gap, [&](int k) { return !check.apart(p, placements[k]); })) return false;
    occ.add(b, static_cast<int>(i));
  }
  return true;
}

SheetLayout best_sheet_layout(const PatternGeometry& g, const PatternChecker& check,
                              const std::vector<Lattice>& lattices, double sheet_width,
                              double sheet_height, TCadCalc& calc, const Progress& progress) {
  clear_upper_vector_state();
  const PatternChecker search = check.with_margin(2 * check.tolerance());
  SheetLayout best = grid_layout(g, sheet_width, sheet_height, calc);
  struct Candidate {
    const Lattice* lattice;
    Fit fit;
  };
  std::vector<Candidate> fits;
  for (const Lattice& l : lattices) {
    const Fit f = fit_lattice(l, check, sheet_width, sheet_height);
    if (f.count > 0) fits.push_back({&l, f});
  }
  std::stable_sort(fits.begin(), fits.end(), [](const Candidate& a, const Candidate& b) {
    return better(a.fit.count, a.fit.used, b.fit.count, b.fit.used);
  });
  // Huge sheets: the best by arithmetic, its cell checked with every neighbour.
  if (!fits.empty() && (fits.front().fit.count > kBuildLimit || best.count > kBuildLimit)) {
    const Candidate& c = fits.front();
    if (better(c.fit.count, c.fit.used, best.count, best.used)) {
      SheetLayout s;
      s.count = c.fit.count;
      s.family = c.lattice->family;
      s.used = c.fit.used;
      s.complete = s.count <= kBuildLimit;
      s.placements = build_lattice(
          *c.lattice, check, c.fit, sheet_width, sheet_height,
          s.complete ? static_cast<size_t>(s.count) : static_cast<size_t>(kMaxPatternsDrawn));
      best = std::move(s);
    }
    return best;
  }
  // The grid and the best few lattices, each built, filled and checked.
  std::vector<SheetLayout> tries;
  tries.push_back(best);
  for (size_t i = 0; i < fits.size() && static_cast<int>(tries.size()) <= kLatticesFilled; ++i) {
    SheetLayout s;
    s.family = fits[i].lattice->family;
    s.placements = build_lattice(*fits[i].lattice, check, fits[i].fit, sheet_width, sheet_height,
                                 static_cast<size_t>(kBuildLimit));
    tries.push_back(std::move(s));
  }
  const double share = 1.0 / static_cast<double>(tries.size());
  for (size_t i = 0; i < tries.size(); ++i) {
    SheetLayout& s = tries[i];
    const size_t before = s.placements.size();
    Filler f(search, s.placements, sheet_width, sheet_height);
    const Progress part = [&](double x) {
      return !progress || progress((static_cast<double>(i) + x) * share);
    };
    f.fill(used_box(check, s.placements), part);
    if (s.placements.size() > before) s.family += " + fill";
    s.count = static_cast<int64_t>(s.placements.size());
    s.used = used_box(check, s.placements);
    s.complete = true;
  }
  // The best that passes the exact checks whole; today's grid stands whatever comes.
  std::stable_sort(tries.begin(), tries.end(), [](const SheetLayout& a, const SheetLayout& b) {
    return better(a.count, a.used, b.count, b.used);
  });
  for (SheetLayout& s : tries) {
    if (!better(s.count, s.used, best.count, best.used)) break;
    if (layout_valid(check, s.placements, sheet_width, sheet_height)) return std::move(s);
  }
  return best;
}

BestLayouts best_layouts(const CalculationState& state, TCadCalc& calc, const Progress& progress) {
  BestLayouts out;
  const double w = state.sheet_width, h = state.sheet_height;
  if (!(w > 0 && h > 0)) return out;
  const PatternGeometry g = pattern_geometry(state);
  const PatternShape shape = pattern_shape(g);
  const Clearances cl{state.x_clearance, state.y_clearance};
  const bool exact =
      shape.valid() && cl.x >= 0 && cl.y >= 0 && std::isfinite(cl.x) && std::isfinite(cl.y);
  if (!exact) {
    out.upright = grid_layout(g, w, h, calc);
    if (w != h) out.turned = grid_layout(g, h, w, calc);
    return out;
  }
  const PatternChecker check(shape, cl);
  auto stage = [&](double from, double to) -> Progress {
    return [&progress, &out, from, to](double x) {
      if (!progress || progress(from + (to - from) * x)) return true;
      out.stopped = true;
      return false;
    };
  };
  const std::vector<Lattice> lattices = find_lattices(check, stage(0, 0.6));
  out.upright = best_sheet_layout(g, check, lattices, w, h, calc, stage(0.6, 0.8));
  if (w != h) out.turned = best_sheet_layout(g, check, lattices, h, w, calc, stage(0.8, 1));
  return out;
}

double piece_area(const CalculationState& state) {
  return pattern_area(pattern_shape(pattern_geometry(state)));
}

double sheet_yield(const CalculationState& state, int64_t count, double sheet_width,
                   double sheet_height) {
  if (!(sheet_width > 0 && sheet_height > 0) || count <= 0) return 0;
  return static_cast<double>(count) * piece_area(state) / (sheet_width * sheet_height);
}

}  // namespace nesting
