// Tiling a piece over pages of paper.
#include "cone/TemplateTiles.h"

#include <algorithm>
#include <cmath>

#include "cone/ConeSolver.h"
#include "cone/NumberFormat.h"

namespace {

// Divides by kAppDegrees; arc_meets multiplies the radians from atan2 by the same constant to get
// degrees back, so the two directions agree.
double rad(double degrees) { return degrees / kAppDegrees; }

struct Arc {
  double radius, from, to;  // degrees, counter-clockwise from `from` to `to`
};

struct Segment {
  double x1, y1, x2, y2;
};

// The piece's boundary: outer arc, inner arc and the two straight edges as cut.
void boundary(const PieceOutline& p, Arc arcs[2], Segment edges[2]) {
  // Each arc runs its half span either side of 90 degrees, so an outer half span of 30 gives an
  // outer arc from 60 to 120; the second edge is the first mirrored in the y axis by negating x.
  const double so = p.outer_half_span(), si = p.inner_half_span();
  arcs[0] = Arc{p.outer_radius, 90 - so, 90 + so};
  arcs[1] = Arc{p.inner_radius, 90 - si, 90 + si};
  const TDPoint o = p.outer_corner, i = p.inner_corner;
  edges[0] = Segment{i.x, i.y, o.x, o.y};
  edges[1] = Segment{-i.x, i.y, -o.x, o.y};
}

bool inside(const ModelBounds& b, double x, double y) {
  return x >= b.left && x <= b.right && y >= b.bottom && y <= b.top;
}

// Whether an angle (degrees) lies on the arc.
bool on_arc(const Arc& a, double degrees) {
  // std::fmod keeps the sign of its first argument, so a negative difference is moved into 0 to
  // 360: for an arc from 60 to 120, -90 gives -150 and then 210, past the 60-degree sweep, while
  // 90 gives 30, which lies on it.
  double t = std::fmod(degrees - a.from, 360.0);
  if (t < 0) t += 360;
  return t <= a.to - a.from + 1e-9;
}

// Liang-Barsky: whether the segment meets the box.
bool segment_meets(const Segment& s, const ModelBounds& b) {
  // t runs from 0 at the first end to 1 at the second; each (p, q) pair is one side of the box,
  // with p < 0 where the line enters and p > 0 where it leaves, and [t0, t1] shrinks until it is
  // empty.
  double t0 = 0, t1 = 1;
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {s.x1 - b.left, b.right - s.x1, s.y1 - b.bottom, b.top - s.y1};
  for (int k = 0; k < 4; ++k) {
    // The segment runs parallel to this side: it lies wholly outside if its start is beyond the
    // side (q < 0), and otherwise this side sets no limit.
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

// Whether the arc (centred on the origin) meets the box: an end inside, or a crossing of
// one of its sides.
bool arc_meets(const Arc& a, const ModelBounds& b) {
  const double r = a.radius;
  // An arc wholly inside the box has both ends inside, so the crossings below only need to find
  // arcs that pass through a side.
  for (double d : {a.from, a.to})
    if (inside(b, r * std::cos(rad(d)), r * std::sin(rad(d)))) return true;
  auto crosses_at = [&](double x, double y) { return on_arc(a, std::atan2(y, x) * kAppDegrees); };
  // A vertical side at x meets the circle at y = ±sqrt(r² - x²) when |x| <= r: with r 100 and x 0
  // that gives (0, 100) at 90 degrees and (0, -100) at -90, each kept only if it is within the
  // side and on the arc.
  for (double x : {b.left, b.right}) {
    if (std::fabs(x) > r) continue;
    const double h = std::sqrt(r * r - x * x);
    for (double y : {h, -h})
      if (y >= b.bottom && y <= b.top && crosses_at(x, y)) return true;
  }
  for (double y : {b.bottom, b.top}) {
    if (std::fabs(y) > r) continue;
    const double w = std::sqrt(r * r - y * y);
    for (double x : {w, -w})
      if (x >= b.left && x <= b.right && crosses_at(x, y)) return true;
  }
  return false;
}

// How many tiles of `page` overlapping by `overlap` cover `length`.
double tiles_needed(double length, double page, double overlap) {
  // The first tile covers a page and each further tile adds page - overlap: length 500, page 200
  // and overlap 10 give ceil(300 / 190) + 1 = 3 tiles, spanning 580. The factor just below 1 stops
  // an exact fit, such as 580, from rounding up to four.
  return length <= page ? 1 : std::ceil((length - page) / (page - overlap) * (1 - 1e-12)) + 1;
}

}  // namespace

int TemplateLayout::printed_count() const {
  return static_cast<int>(
      std::count_if(tiles.begin(), tiles.end(), [](const TemplateTile& t) { return t.printed; }));
}

// Inner sides lose half the overlap and the grid's outer sides do not, so own parts meet exactly:
// with width 200 and overlap 10, column 0 at 0 owns 0 to 195 and column 1 at 190 owns 195 to 385.
// rows and columns must already be set.
ModelBounds TemplateLayout::own_part(const TemplateTile& t) const {
  const double h = overlap / 2;
  return ModelBounds{t.column > 0 ? t.left + h : t.left,
                     t.row + 1 < rows ? t.top - page_height + h : t.top - page_height,
                     t.column + 1 < columns ? t.left + page_width - h : t.left + page_width,
                     t.row > 0 ? t.top - h : t.top};
}

std::vector<const TemplateTile*> TemplateLayout::printed() const {
  std::vector<const TemplateTile*> out;
  for (const TemplateTile& t : tiles)
    if (t.printed) out.push_back(&t);
  return out;
}

// Rows use bijective base 26: row 25 gives n 26 and "Z"; row 26 gives n 27, whose remainder 0 is
// "A" and whose quotient 1 adds another "A", so column 0 is "AA1".
std::string tile_label(int row, int column) {
  std::string letters;
  for (int n = row + 1; n > 0; n = (n - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters + std::to_string(column + 1);
}

ModelBounds piece_bounds(const PieceOutline& piece) {
  Arc arcs[2];
  Segment edges[2];
  boundary(piece, arcs, edges);
  // Starting from a real corner rather than the zero box keeps a piece that lies away from the
  // origin from being stretched to include it.
  ModelBounds b{edges[0].x1, edges[0].y1, edges[0].x1, edges[0].y1};
  auto widen = [&b](double x, double y) {
    b.left = std::min(b.left, x);
    b.right = std::max(b.right, x);
    b.bottom = std::min(b.bottom, y);
    b.top = std::max(b.top, y);
  };
  for (const Segment& s : edges) {
    widen(s.x1, s.y1);
    widen(s.x2, s.y2);
  }
  // Apart from its ends, an arc reaches furthest in x or y only at the axis angles it passes
  // through.
  for (const Arc& a : arcs)
    for (double d : {0.0, 90.0, 180.0, 270.0})
      if (on_arc(a, d)) widen(a.radius * std::cos(rad(d)), a.radius * std::sin(rad(d)));
  return b;
}

bool piece_touches(const PieceOutline& piece, const ModelBounds& box) {
  Arc arcs[2];
  Segment edges[2];
  boundary(piece, arcs, edges);
  for (const Arc& a : arcs)
    if (arc_meets(a, box)) return true;
  for (const Segment& s : edges)
    if (segment_meets(s, box)) return true;
  // No boundary in the box: the box lies wholly inside the piece or wholly outside it.
  return piece.contains((box.left + box.right) / 2, (box.bottom + box.top) / 2);
}

bool lay_out_template(const PieceOutline& piece, double page_width, double page_height,
                      double overlap, TemplateLayout& layout, std::string& message) {
  layout = TemplateLayout{};
  // The comparisons are negated so that a NaN size fails as well.
  if (!(page_width >= kMinTemplatePage && page_height >= kMinTemplatePage) ||
      !std::isfinite(page_width) || !std::isfinite(page_height)) {
    message = "The paper is too small for a full-size template: its printable area (" +
              format_number(page_width) + " x " + format_number(page_height) +
              " mm) must be at least " + format_number(kMinTemplatePage) + " mm each way";
    return false;
  }
  const ModelBounds b = piece_bounds(piece);
  const double w = b.right - b.left, h = b.top - b.bottom;
  if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) {
    message = "There is no pattern to print";
    return false;
  }
  const double cols = tiles_needed(w, page_width, overlap);
  const double rows = tiles_needed(h, page_height, overlap);
  // Far beyond the limit the grid is not built: its size alone says no.
  if (cols * rows > 100.0 * kMaxTemplatePages) {
    message = "The template would need about " + format_number(cols * rows) + " pages; at most " +
              std::to_string(kMaxTemplatePages) + " are printed";
    return false;
  }
  TemplateLayout l;
  l.page_width = page_width;
  l.page_height = page_height;
  l.overlap = overlap;
  l.columns = static_cast<int>(cols);
  l.rows = static_cast<int>(rows);
  l.piece = b;
  // The grid overhangs the piece by span - size, split evenly between the two sides: a width of
  // 500 in three columns of 200 with overlap 10 spans 580, so the grid starts 40 left of the
  // piece.
  const double span_x = page_width + (l.columns - 1) * l.step_x();
  const double span_y = page_height + (l.rows - 1) * l.step_y();
  l.left = b.left - (span_x - w) / 2;
  l.top = b.top + (span_y - h) / 2;
  for (int r = 0; r < l.rows; ++r) {
    for (int c = 0; c < l.columns; ++c) {
      TemplateTile t;
      t.row = r;
      t.column = c;
      t.label = tile_label(r, c);
      t.left = l.left + c * l.step_x();
      t.top = l.top - r * l.step_y();
      l.tiles.push_back(t);
      // own_part reads l.rows and l.columns, which are set above.
      l.tiles.back().printed = piece_touches(piece, l.own_part(t));
    }
  }
  // This is the exact test: many tiles of a large grid may be blank, so only the printed ones are
  // counted here.
  if (l.printed_count() > kMaxTemplatePages) {
    message = "The template would need " + std::to_string(l.printed_count()) + " pages; at most " +
              std::to_string(kMaxTemplatePages) + " are printed";
    return false;
  }
  // layout was reset at the start, so every failure leaves it empty.
  layout = std::move(l);
  return true;
}

std::vector<TDPoint> alignment_crosses(const TemplateLayout& l, const TemplateTile& t) {
  std::vector<TDPoint> crosses;
  auto printed = [&l](int r, int c) {
    return r >= 0 && c >= 0 && r < l.rows && c < l.columns && l.tile(r, c).printed;
  };
  const double o = l.overlap, W = l.page_width, H = l.page_height;
  // Bands shared with the left and right neighbours: the middle of the overlap, at a third
  // and two thirds of the row's height.
  for (int c : {t.column - 1, t.column}) {
    if (!printed(t.row, c) || !printed(t.row, c + 1)) continue;
    // Tile c + 1 starts o / 2 before this x and tile c ends o / 2 after it, so this is the middle
    // of their band; both tiles compute it from the same c, so their crosses coincide.
    const double x = l.left + (c + 1) * l.step_x() + o / 2;
    for (double f : {1.0 / 3, 2.0 / 3}) crosses.push_back(TDPoint{x, t.top - f * H, 0});
  }
  // Bands shared with the neighbours above and below.
  for (int r : {t.row - 1, t.row}) {
    if (!printed(r, t.column) || !printed(r + 1, t.column)) continue;
    // Tile r ends H below its top and tile r + 1 begins o above that point, so adding o / 2 gives
    // the middle of their band.
    const double y = l.top - r * l.step_y() - H + o / 2;
    for (double f : {1.0 / 3, 2.0 / 3}) crosses.push_back(TDPoint{t.left + f * W, y, 0});
  }
  return crosses;
}
