// The marking table: stations measured from the middle of the outer chord, the chord offsets
// and the roll lines on the result drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cone/Drawings.h"
#include "cone/Marking.h"
#include "geom/CadCodes.h"
#include "tests/cone/ConeTestSupport.h"

namespace {

using cone_test::ConeInput;
using cone_test::solved;

// The half of an outside-measured A 1000 / B 500 / H 400 cone.
PieceOutline half_1000_500_400() {
  return piece_outline(solved(ConeInput{.a = 1000, .b = 500, .height = 400, .half = true}));
}

TEST(MarkingTest, StationsOfTheHalfConeMatchTheWorkedExample) {
  const CalculationState whole = solved(ConeInput{.a = 1000, .b = 500, .height = 400});
  EXPECT_NEAR(whole.flat_angle, 190.7996, 5e-5);
  EXPECT_DOUBLE_EQ(piece_outline(whole).around, 360);

  const PieceOutline piece = half_1000_500_400();
  EXPECT_NEAR(piece.sector, 95.3998, 5e-5);
  EXPECT_DOUBLE_EQ(piece.around, 180);
  const std::vector<MarkStation> st = marking_stations(piece, 15);
  ASSERT_EQ(st.size(), 13u);  // 0, 15, ..., 180

  const MarkStation& s4 = st[4];
  EXPECT_EQ(s4.number, 4);
  EXPECT_DOUBLE_EQ(s4.around, 60);
  EXPECT_NEAR(s4.pattern_angle, 31.7999, 5e-5);
  EXPECT_NEAR(s4.arc_length, 523.60, 0.005);
  EXPECT_NEAR(s4.outer.x, -258.45, 0.005);
  EXPECT_NEAR(s4.outer.y, 272.39, 0.005);
  EXPECT_NEAR(s4.inner.x, -129.23, 0.005);
  EXPECT_NEAR(s4.inner.y, -181.27, 0.005);
  EXPECT_NEAR(s4.tape, 516.90, 0.005);

  const MarkStation& s6 = st[6];
  EXPECT_DOUBLE_EQ(s6.around, 90);
  EXPECT_NEAR(s6.outer.x, 0, 1e-9);
  EXPECT_NEAR(s6.outer.y, 308.48, 0.005);
  EXPECT_NEAR(s6.inner.x, 0, 1e-9);
  EXPECT_NEAR(s6.inner.y, -163.22, 0.005);

  // The seam's outer corner and the far one lie on the chord, at its ends.
  EXPECT_NEAR(st.front().outer.y, 0, 1e-9);
  EXPECT_NEAR(st.back().outer.y, 0, 1e-9);
  EXPECT_NEAR(st.back().outer.x, -st.front().outer.x, 1e-9);
  EXPECT_NEAR(st.back().outer.x - st.front().outer.x, piece.chord_length(), 1e-9);
  EXPECT_NEAR(st.front().tape, 0, 1e-9);
  EXPECT_NEAR(st.back().tape, piece.chord_length(), 1e-9);
  EXPECT_NEAR(st.back().pattern_angle, piece.sector, 1e-9);
}

TEST(MarkingTest, EveryStepEndsOnTheFarEdge) {
  const PieceOutline half = half_1000_500_400();
  const PieceOutline whole = piece_outline(solved(ConeInput{.a = 1000, .b = 500, .height = 400}));
  for (double step : kMarkSteps) {
    for (const PieceOutline* p : {&half, &whole}) {
      const std::vector<MarkStation> st = marking_stations(*p, step);
      ASSERT_EQ(st.size(), static_cast<size_t>(std::lround(p->around / step)) + 1) << step;
      for (size_t k = 0; k < st.size(); ++k) {
        EXPECT_EQ(st[k].number, static_cast<int>(k));
        EXPECT_NEAR(st[k].around, k * step, 1e-9);
        // Every outer point lies on the outer arc, every inner point on the inner arc.
        const double cy = p->chord_y();
        EXPECT_NEAR(std::hypot(st[k].outer.x, st[k].outer.y + cy), p->outer_radius, 1e-9);
        EXPECT_NEAR(std::hypot(st[k].inner.x, st[k].inner.y + cy), p->inner_radius, 1e-9);
      }
    }
  }
  // A step that does not divide the piece still ends on the far edge.
  const std::vector<MarkStation> odd = marking_stations(half, 50);
  ASSERT_EQ(odd.size(), 5u);  // 0, 50, 100, 150, 180
  EXPECT_DOUBLE_EQ(odd.back().around, 180);
  EXPECT_TRUE(marking_stations(half, 0).empty());
  EXPECT_TRUE(marking_stations(half, -15).empty());
}

TEST(MarkingTest, WithAnOverlapTheChordRunsBetweenTheCutCorners) {
  const CalculationState st =
      solved(ConeInput{.a = 1000, .b = 500, .height = 400, .overlap = 20, .half = true});
  const PieceOutline piece = piece_outline(st);
  EXPECT_NEAR(piece.chord_length(), 2 * st.outer_overlap_point.x, 1e-9);
  const std::vector<MarkStation> stations = marking_stations(piece, 15);
  // The seam's corner lies inside the overlap edge's corner, above the chord.
  EXPECT_GT(stations.front().outer.x, -piece.chord_length() / 2);
  EXPECT_GT(stations.front().outer.y, 0);
  EXPECT_NEAR(stations.front().tape, 0, 1e-9);
  // The overlap strip belongs to the piece, beyond it nothing does.
  const double h = (90 + piece.sector / 2) / 57.2957795131;
  const double rho = (piece.inner_radius + piece.outer_radius) / 2;
  const double nx = std::sin(h), ny = -std::cos(h);  // outward across the seam line
  const double x = rho * std::cos(h), y = rho * std::sin(h);
  EXPECT_TRUE(piece.contains(x - 9.9 * nx, y - 9.9 * ny));
  EXPECT_FALSE(piece.contains(x - 10.1 * nx, y - 10.1 * ny));
}

TEST(MarkingTest, ChordOffsetsEndOnTheInnerArcOrTheStraightEdge) {
  struct Case {
    const char* name;
    ConeInput cone;
  };
  const Case cases[] = {
      {"half", ConeInput{.a = 1000, .b = 500, .height = 400, .half = true}},
      {"half with overlap",
       ConeInput{.a = 1000, .b = 500, .height = 400, .overlap = 20, .half = true}},
      {"full, over 180 degrees", ConeInput{.a = 1000, .b = 500, .height = 400}},
      {"full, under 180 degrees", ConeInput{.a = 100, .b = 60, .height = 80}},
  };
  for (const Case& c : cases) {
    const PieceOutline piece = piece_outline(solved(c.cone));
    std::vector<ChordOffset> offsets;
    std::string message;
    ASSERT_TRUE(chord_offsets(piece, 100, offsets, message)) << c.name << ": " << message;
    const double half = piece.chord_length() / 2, cy = piece.chord_y();
    ASSERT_GE(offsets.size(), 2u);
    EXPECT_DOUBLE_EQ(offsets.front().x, -half) << c.name;
    EXPECT_DOUBLE_EQ(offsets.back().x, half) << c.name;
    for (size_t k = 0; k < offsets.size(); ++k) {
      const ChordOffset& o = offsets[k];
      if (k > 0) {
        EXPECT_GT(o.x, offsets[k - 1].x) << c.name;
      }
      if (k > 0 && k + 1 < offsets.size()) {
        EXPECT_NEAR(std::remainder(o.x, 100), 0, 1e-9) << c.name << " at " << o.x;
      }
      EXPECT_NEAR(std::hypot(o.x, o.outer + cy), piece.outer_radius, 1e-9) << c.name;
      EXPECT_LE(o.inner, o.outer + 1e-9) << c.name;
      if (o.inner_kind == InnerBoundary::Arc) {
        EXPECT_NEAR(std::hypot(o.x, o.inner + cy), piece.inner_radius, 1e-9) << c.name;
      }
      // Just above the inner end the piece has material, just below it has none (or the
      // inner end is a corner of the chord).
      const double probe = 1e-4 * piece.outer_radius;
      if (o.outer - o.inner > 2 * probe) {
        EXPECT_TRUE(piece.contains(o.x, o.inner + cy + probe)) << c.name << " at " << o.x;
        EXPECT_FALSE(piece.contains(o.x, o.inner + cy - probe)) << c.name << " at " << o.x;
      }
    }
    // The chord's ends are the cut corners: the inner offset is 0 there, on the straight
    // edge, and so is the outer one unless the pattern spans more than a half circle (the
    // outer arc then passes above the corner).
    for (const ChordOffset& end : {offsets.front(), offsets.back()}) {
      EXPECT_NEAR(end.outer, piece.sector > 180 ? -2 * cy : 0, 1e-9) << c.name;
      EXPECT_NEAR(end.inner, 0, 1e-9) << c.name;
      EXPECT_EQ(end.inner_kind, InnerBoundary::StraightEdge) << c.name;
    }
  }
}

TEST(MarkingTest, ChordOffsetsOfTheWorkedHalf) {
  std::vector<ChordOffset> offsets;
  std::string message;
  ASSERT_TRUE(chord_offsets(half_1000_500_400(), 100, offsets, message));
  // 697.77 each way: the ends and -600 ... 600.
  ASSERT_EQ(offsets.size(), 15u);
  const ChordOffset& middle = offsets[7];
  EXPECT_DOUBLE_EQ(middle.x, 0);
  EXPECT_NEAR(middle.outer, 308.48, 0.005);
  EXPECT_NEAR(middle.inner, -163.22, 0.005);
  EXPECT_EQ(middle.inner_kind, InnerBoundary::Arc);
  // Beyond the inner corner (348.88 from the middle) the inner side is the straight edge.
  EXPECT_EQ(offsets[10].inner_kind, InnerBoundary::Arc);           // 300
  EXPECT_EQ(offsets[11].inner_kind, InnerBoundary::StraightEdge);  // 400
}

TEST(MarkingTest, ChordStepsThatGiveNoUsefulTableAreRefused) {
  const PieceOutline piece = half_1000_500_400();
  std::vector<ChordOffset> offsets{ChordOffset{}};
  std::string message;
  for (double step : {0.0, -5.0, double(NAN), double(INFINITY), 0.5}) {
    message.clear();
    EXPECT_FALSE(chord_offsets(piece, step, offsets, message)) << step;
    EXPECT_FALSE(message.empty()) << step;
    EXPECT_TRUE(offsets.empty()) << step;
  }
  EXPECT_TRUE(chord_offsets(piece, 2, offsets, message));  // 699 rows
}

TEST(MarkingTest, RollLinesAreDottedOnTheMarksLayerAndReplacedOnEachCall) {
  CalculationState st = solved(ConeInput{.a = 1000, .b = 500, .height = 400, .half = true});
  cone_test::ModelCanvas canvas;
  std::string message;
  ASSERT_TRUE(build_result_drawing(canvas, st, cone_test::window_colors(), message));
  const int drawn = canvas.Elements().Count();
  auto marks = [&] {
    std::vector<const TElement*> found;
    for (int i = 0; i < canvas.Elements().Count(); ++i)
      if (canvas.Elements()[i].Layer() == kMarkLayer) found.push_back(&canvas.Elements()[i]);
    return found;
  };
  DrawingColors colors = cone_test::window_colors();
  colors.marks = 0xFFFFFF00;
  draw_roll_lines(canvas, st, 15, colors);
  std::vector<const TElement*> lines = marks();
  ASSERT_EQ(lines.size(), 11u);  // stations 1 to 11: 0 and 12 are the seam lines
  for (const TElement* e : lines) {
    EXPECT_EQ(e->Type(), ElementType::Line);
    EXPECT_EQ(e->linetype(), code(Linetype::Dashed));
    EXPECT_EQ(e->LineColor(), 0xFFFFFF00u);
    EXPECT_NEAR(std::hypot(e->Coord(1), e->Coord(2)), st.small_radius, 1e-6);
    EXPECT_NEAR(std::hypot(e->Coord(4), e->Coord(5)), st.large_radius, 1e-6);
  }
  // Station 6 is the middle of the half: straight up.
  EXPECT_NEAR(lines[5]->Coord(1), 0, 1e-9);
  EXPECT_NEAR(lines[5]->Coord(4), 0, 1e-9);

  draw_roll_lines(canvas, st, 45, colors);
  EXPECT_EQ(marks().size(), 3u);
  draw_roll_lines(canvas, st, 0, colors);
  EXPECT_TRUE(marks().empty());
  EXPECT_EQ(canvas.Elements().Count(), drawn);
  // Drawing them leaves the canvas's pen as it was.
  EXPECT_EQ(canvas.CadSettings().current_linetype, code(Linetype::Result));
}

}  // namespace
