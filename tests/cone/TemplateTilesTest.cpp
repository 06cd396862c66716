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

bool holds(const ModelBounds& b, double x, double y) {
  return x >= b.left && x <= b.right && y >= b.bottom && y <= b.top;
}

TEST(TemplateTilesTest, EveryPartOfThePieceIsOnAPrintedPageAndNoPageIsPrintedForNothing) {
  const ConeInput cones[] = {
      {.a = 1000, .b = 500, .height = 400},
      {.a = 1000, .b = 500, .height = 400, .overlap = 30, .half = true},
      {.a = 1200, .b = 1100, .height = 300},  // a narrow ring: many blank tiles inside
      {.a = 100, .b = 60, .height = 30},      // on one page
  };
  constexpr double kPitch = 2;  // mm between the sampled points of the piece
  for (const ConeInput& in : cones) {
    const PieceOutline piece = piece_of(in);
    const TemplateLayout l = laid_out(piece);
    std::set<const TemplateTile*> owners;
    for (double x = l.piece.left; x <= l.piece.right; x += kPitch)
      for (double y = l.piece.bottom; y <= l.piece.top; y += kPitch) {
        if (!piece.contains(x, y)) continue;
        // The tile whose own part holds the point is printed (and shows it whole).
        int own = 0;
        for (const TemplateTile& t : l.tiles) {
          if (!holds(l.own_part(t), x, y)) continue;
          ++own;
          EXPECT_TRUE(t.printed) << in.a << " " << t.label << " at " << x << ", " << y;
          EXPECT_TRUE(holds(box_of(l, t), x, y));
          owners.insert(&t);
        }
        EXPECT_GE(own, 1) << x << ", " << y;
      }
    for (const TemplateTile& t : l.tiles) {
      if (!t.printed || owners.count(&t)) continue;
      // Printed without a sampled point of its own: the piece only grazes its own part.
      const ModelBounds own = l.own_part(t);
      EXPECT_FALSE(piece_touches(piece, ModelBounds{own.left + kPitch, own.bottom + kPitch,
                                                    own.right - kPitch, own.top - kPitch}))
          << in.a << " " << t.label;
    }
  }
  EXPECT_EQ(laid_out(piece_of(ConeInput{.a = 100, .b = 60, .height = 30})).printed_count(), 1);
}

TEST(TemplateTilesTest, APageWithNothingButWhatItsNeighboursShowIsNotPrinted) {
  // The half with a 20 mm overlap on A4 with 6.35 mm margins: the outer arc passes 2.8 mm
  // inside the bottom-left corner of the top right tile, in the overlaps that its neighbours
  // print as well.
  const PieceOutline piece =
      piece_of(ConeInput{.a = 1000, .b = 500, .height = 400, .overlap = 20, .half = true});
  const TemplateLayout l = laid_out(piece, 197.2028, 284.3389);
  ASSERT_EQ(l.columns, 8);
  const TemplateTile& a8 = l.tile(0, 7);
  EXPECT_TRUE(piece_touches(piece, box_of(l, a8)));
  EXPECT_FALSE(a8.printed);
  EXPECT_TRUE(l.tile(0, 6).printed);
  EXPECT_TRUE(l.tile(1, 7).printed);
  EXPECT_EQ(l.printed_count(), 20);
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
      {"beyond any paper", piece_of(ConeInput{.a = 1e8, .b = 1e7, .height = 1e7}), 190, 277},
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
