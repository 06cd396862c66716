// The full-size template's tiles: labels, the grid over the piece, which tiles are printed
// and where the alignment crosses go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "cone/Marking.h"
#include "cone/TemplateTiles.h"
#include "tests/cone/ConeTestSupport.h"

namespace {

using cone_test::ConeInput;
using cone_test::solved;

// A4 portrait with 10 mm margins all round.
constexpr double kA4Width = 190, kA4Height = 277;

PieceOutline piece_of(const ConeInput& in) { return piece_outline(solved(in)); }

TemplateLayout laid_out(const PieceOutline& piece, double w = kA4Width, double h = kA4Height) {
  TemplateLayout layout;
  std::string message;
  EXPECT_TRUE(lay_out_template(piece, w, h, kTemplateOverlap, layout, message)) << message;
  return layout;
}

ModelBounds box_of(const TemplateLayout& l, const TemplateTile& t, double inset = 0) {
  return ModelBounds{t.left + inset, t.top - l.page_height + inset, t.left + l.page_width - inset,
                     t.top - inset};
}

TEST(TemplateTilesTest, LabelsCountRowsInLettersAndColumnsFromOne) {
  const std::pair<std::pair<int, int>, const char*> cases[] = {
      {{0, 0}, "A1"},   {{1, 2}, "B3"},    {{25, 0}, "Z1"},   {{26, 9}, "AA10"},
      {{27, 0}, "AB1"}, {{701, 0}, "ZZ1"}, {{702, 0}, "AAA1"}};
  for (const auto& [at, label] : cases) EXPECT_EQ(tile_label(at.first, at.second), label);
}

TEST(TemplateTilesTest, TheFullConeOnA4) {
  const PieceOutline piece = piece_of(ConeInput{.a = 1000, .b = 500, .height = 400});
  const TemplateLayout l = laid_out(piece);
  // The piece is 2 x 943.40 wide (more than a half circle) and 943.40 + 88.78 high.
  EXPECT_NEAR(l.piece.right - l.piece.left, 1886.80, 0.01);
  EXPECT_NEAR(l.piece.top - l.piece.bottom, 1032.18, 0.01);
  // 190 + 10 x 180 >= 1886.80 > 190 + 9 x 180; 277 + 3 x 267 >= 1032.18 > 277 + 2 x 267.
  EXPECT_EQ(l.columns, 11);
  EXPECT_EQ(l.rows, 4);
  // The grid is centred on the piece.
  const double span_x = kA4Width + 10 * l.step_x(), span_y = kA4Height + 3 * l.step_y();
  EXPECT_NEAR(l.piece.left - l.left, l.left + span_x - l.piece.right, 1e-9);
  EXPECT_NEAR(l.top - l.piece.top, l.piece.bottom - (l.top - span_y), 1e-9);
  // Blank: the top corners outside the outer arc and four tiles wholly inside the inner arc
  // (radius 471.70 about the apex; the grid's top is 966.31 above the apex):
  //   .#########.
  //   ###########
  //   #####.#####
  //   ####...####
  EXPECT_EQ(l.printed_count(), 38);
  for (auto [r, c] : {std::pair{0, 0}, {0, 10}, {2, 5}, {3, 4}, {3, 5}, {3, 6}})
    EXPECT_FALSE(l.tile(r, c).printed) << l.tile(r, c).label;
  EXPECT_TRUE(l.tile(0, 1).printed);
  EXPECT_TRUE(l.tile(3, 3).printed);
  EXPECT_EQ(l.tile(1, 2).label, "B3");
}

// Which tiles any material of the piece falls on, sampled on a grid of `pitch` millimetres.
std::set<int> tiles_with_material(const PieceOutline& piece, const TemplateLayout& l,
                                  double pitch) {
  std::set<int> found;
  for (double x = l.piece.left; x <= l.piece.right; x += pitch)
    for (double y = l.piece.bottom; y <= l.piece.top; y += pitch) {
      if (!piece.contains(x, y)) continue;
      for (size_t k = 0; k < l.tiles.size(); ++k) {
        const ModelBounds b = box_of(l, l.tiles[k]);
        if (x >= b.left && x <= b.right && y >= b.bottom && y <= b.top)
          found.insert(static_cast<int>(k));
      }
    }
  return found;
}

TEST(TemplateTilesTest, ExactlyTheTilesWithPartOfThePieceArePrinted) {
  const ConeInput cones[] = {
      {.a = 1000, .b = 500, .height = 400},
      {.a = 1000, .b = 500, .height = 400, .overlap = 30, .half = true},
      {.a = 1200, .b = 1100, .height = 300},  // a narrow ring: many blank tiles inside
      {.a = 100, .b = 60, .height = 30},      // on one page
  };
  for (const ConeInput& in : cones) {
    const PieceOutline piece = piece_of(in);
    const TemplateLayout l = laid_out(piece);
    const std::set<int> sampled = tiles_with_material(piece, l, 2);
    for (size_t k = 0; k < l.tiles.size(); ++k) {
      const TemplateTile& t = l.tiles[k];
      if (sampled.count(static_cast<int>(k))) {
        EXPECT_TRUE(t.printed) << in.a << " " << t.label;
      } else if (t.printed) {
        // Printed without a sample on it: the piece only grazes it within the pitch.
        EXPECT_FALSE(piece_touches(piece, box_of(l, t, 2))) << in.a << " " << t.label;
      }
    }
  }
  EXPECT_EQ(laid_out(piece_of(ConeInput{.a = 100, .b = 60, .height = 30})).printed_count(), 1);
}

TEST(TemplateTilesTest, NeighboursShareTheirAlignmentCrossesInTheOverlap) {
  const PieceOutline piece = piece_of(ConeInput{.a = 1000, .b = 500, .height = 400});
  const TemplateLayout l = laid_out(piece);
  int shared_bands = 0;
  for (const TemplateTile& t : l.tiles) {
    if (!t.printed) continue;
    const std::vector<TDPoint> mine = alignment_crosses(l, t);
    for (const TDPoint& p : mine) {
      // Inside this page, in a band that another printed page covers too.
      const ModelBounds b = box_of(l, t);
      EXPECT_TRUE(p.x > b.left && p.x < b.right && p.y > b.bottom && p.y < b.top);
      const bool in_band = p.x - b.left < l.overlap || b.right - p.x < l.overlap ||
                           p.y - b.bottom < l.overlap || b.top - p.y < l.overlap;
      EXPECT_TRUE(in_band) << t.label;
    }
    for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
      const int r = t.row + dr, c = t.column + dc;
      if (r >= l.rows || c >= l.columns || !l.tile(r, c).printed) continue;
      ++shared_bands;
      const std::vector<TDPoint> theirs = alignment_crosses(l, l.tile(r, c));
      int common = 0;
      for (const TDPoint& p : mine)
        for (const TDPoint& q : theirs) common += p.x == q.x && p.y == q.y;
      EXPECT_EQ(common, 2) << t.label << " and " << l.tile(r, c).label;
    }
  }
  EXPECT_GT(shared_bands, 20);
  // A page without printed neighbours (the one-page template) has no crosses.
  const TemplateLayout one = laid_out(piece_of(ConeInput{.a = 100, .b = 60, .height = 30}));
  EXPECT_TRUE(alignment_crosses(one, one.tiles.front()).empty());
}

TEST(TemplateTilesTest, PaperTooSmallOrTooManyPagesIsRefused) {
  const PieceOutline piece = piece_of(ConeInput{.a = 1000, .b = 500, .height = 400});
  struct Case {
    const char* name;
    PieceOutline piece;
    double w, h;
  };
  const Case cases[] = {
      {"narrow paper", piece, 100, 277},
      {"short paper", piece, 190, 119},
      {"no paper", piece, 0, 0},
      {"a chimney 100 m across", piece_of(ConeInput{.a = 100000, .b = 90000, .height = 8000}), 190,
       277},
      {"beyond any paper", piece_of(ConeInput{.a = 1e12, .b = 1e11, .height = 1e11}), 190, 277},
  };
  for (const Case& c : cases) {
    TemplateLayout layout;
    std::string message;
    EXPECT_FALSE(lay_out_template(c.piece, c.w, c.h, kTemplateOverlap, layout, message)) << c.name;
    EXPECT_FALSE(message.empty()) << c.name;
    EXPECT_TRUE(layout.tiles.empty()) << c.name;
  }
}

}  // namespace
