// Real plate: the pattern on the neutral surface, pieces, weight, and fitting the sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "calc/CadCalc.h"
#include "cone/ConeSolver.h"
#include "cone/FitPieces.h"
#include "cone/FlatPattern.h"
#include "cone/Marking.h"
#include "cone/NestingGeometry.h"

namespace {

struct PlateCase {
  const char* name;
  double a, b, h;
  PlateInput plate;
  bool half = false;
};

CalculationState solved(const PlateCase& c, std::string* refusal = nullptr) {
  CalculationState st;
  st.dia_a = c.a;
  st.dia_b = c.b;
  st.cone_height = c.h;
  st.plate = c.plate;
  TCadCalc calc;
  std::string message;
  const bool ok = solve_cone(st, c.half, calc, message);
  if (refusal)
    *refusal = ok ? std::string() : message;
  else
    EXPECT_TRUE(ok) << message;
  return st;
}

PlateInput plate(double thickness, MeasuredAt at, double k = 0.5, int pieces = 1) {
  PlateInput p;
  p.thickness = thickness;
  p.measured_at = at;
  p.neutral_factor = k;
  p.pieces = pieces;
  return p;
}

TEST(Plate, TheWorkedExampleIsLaidOutOnTheNeutralSurface) {
  const CalculationState st = solved({"outside", 1000, 500, 400, plate(10, MeasuredAt::Outside)});
  EXPECT_NEAR(st.cone_angle, 57.9946, 5e-5);
  EXPECT_NEAR(st.neutral_a, 988.2075, 5e-5);
  EXPECT_NEAR(st.neutral_b, 488.2075, 5e-5);
  EXPECT_NEAR(st.large_radius, 932.2731, 5e-5);
  EXPECT_NEAR(st.small_radius, 460.5741, 5e-5);
  EXPECT_NEAR(st.flat_angle, 190.7996, 5e-5);
  // The measured cone itself is unchanged.
  EXPECT_EQ(st.dia_a, 1000);
  EXPECT_NEAR(st.side_length, std::hypot(250, 400), 1e-9);
}

TEST(Plate, EverySurfaceOfTheSameConeGivesTheSameNeutralPattern) {
  const double wall = 10 / std::sin(57.99461679 / 180 * std::numbers::pi);  // T / sin(base angle)
  const PlateCase cases[] = {
      {"outside", 1000, 500, 400, plate(10, MeasuredAt::Outside)},
      {"mean", 1000 - wall, 500 - wall, 400, plate(10, MeasuredAt::Mean)},
      {"inside", 1000 - 2 * wall, 500 - 2 * wall, 400, plate(10, MeasuredAt::Inside)},
      // Measured at the mean surface with the neutral one a quarter of the wall further in.
      {"mean, K 1/4", 1000 - wall / 2, 500 - wall / 2, 400, plate(10, MeasuredAt::Mean, 0.25)},
  };
  for (const PlateCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CalculationState st = solved(c);
    EXPECT_NEAR(st.neutral_a, 988.2075, 5e-4);
    EXPECT_NEAR(st.large_radius, 932.2731, 5e-4);
    EXPECT_NEAR(st.flat_angle, 190.7996, 5e-5);
  }
  const struct { double k, want_a; } faces[] = {{0, 1000 - 2 * wall}, {1, 1000}};
  for (const auto& f : faces) {
    const CalculationState st = solved({"K", 1000, 500, 400, plate(10, MeasuredAt::Outside, f.k)});
    EXPECT_NEAR(st.neutral_a, f.want_a, 1e-6) << f.k;
  }
}

TEST(Plate, AThinSheetIsLaidOutOnTheDimensionsAsToday) {
  const CalculationState st = solved({"thin", 100, 60, 30, PlateInput{}});
  EXPECT_EQ(st.neutral_a, 100);
  EXPECT_EQ(st.neutral_b, 60);
  EXPECT_NEAR(st.large_radius, 90.1388, 5e-5);
  EXPECT_NEAR(st.flat_angle, 199.6921, 5e-5);
  EXPECT_EQ(st.weight_kg, 0);
}

TEST(Plate, APieceIsTheSectorOverTheNumberOfPieces) {
  const CalculationState whole = solved({"whole", 1000, 500, 400, plate(10, MeasuredAt::Outside)});
  for (int n : {1, 2, 3, 7}) {
    SCOPED_TRACE(n);
    const CalculationState st =
        solved({"pieces", 1000, 500, 400, plate(10, MeasuredAt::Outside, 0.5, n)});
    EXPECT_EQ(st.pieces, n);
    EXPECT_NEAR(st.flat_angle, whole.flat_angle / n, 1e-9);
    EXPECT_EQ(st.large_radius, whole.large_radius);
    EXPECT_NEAR(st.width_x, 2 * st.large_radius * std::sin(st.flat_angle / 2 / 57.2957795131),
                1e-6);
  }
  // Half Cone is two pieces, whatever the piece count says.
  PlateCase half{"half", 1000, 500, 400, plate(10, MeasuredAt::Outside, 0.5, 5), true};
  const CalculationState h = solved(half);
  EXPECT_EQ(h.pieces, 2);
  EXPECT_NEAR(h.flat_angle, whole.flat_angle / 2, 1e-9);
}

TEST(Plate, TheWeightIsTheNeutralAreaTimesThicknessAndDensity) {
  const CalculationState st =
      solved({"outside", 1000, 500, 400, plate(10, MeasuredAt::Outside, 0.5, 3)});
  // Lateral area of the neutral frustum: pi times the mean diameter times the slant.
  const double area = std::numbers::pi * (st.neutral_a + st.neutral_b) / 2 * st.side_length;
  EXPECT_NEAR(st.weight_kg, area * 10 * 7.85e-6, 1e-9 * st.weight_kg);
  EXPECT_NEAR(st.weight_kg, 85.88, 0.01);
}

TEST(Plate, APlateWithoutANeutralSurfaceIsRefused) {
  const PlateCase cases[] = {
      {"neutral B not above 0", 100, 10, 100, plate(12, MeasuredAt::Outside)},
      {"thicker than the slant", 1000, 990, 20, plate(25, MeasuredAt::Inside)},
  };
  for (const PlateCase& c : cases) {
    std::string refusal;
    solved(c, &refusal);
    EXPECT_EQ(refusal, cone_messages::kPlateTooThick) << c.name;
  }
  PlateInput negative;
  negative.thickness = -1;
  std::string refusal;
  solved({"negative", 100, 60, 30, negative}, &refusal);
  EXPECT_EQ(refusal, cone_messages::kBadPlate);
}

// The weld gap moves each straight edge in, parallel to its seam line, by half the gap; an
// overlap moves it out by half the overlap; together by the difference.
TEST(Plate, TheGapsEdgesAreParallelToTheSeamAtHalfTheGap) {
  const struct {
    const char* name;
    double a, b, h, overlap, gap;
    int pieces;
    bool half;
  } cases[] = {
      {"full cone, gap", 1000, 500, 400, 0, 4, 1, false},
      {"3 pieces, gap", 1000, 500, 400, 0, 4, 3, false},
      {"half cone, gap", 100, 60, 30, 0, 2, 1, true},
      {"7 pieces, gap", 3000, 1500, 1200, 0, 6, 7, false},
      {"overlap wider than the gap", 1000, 500, 400, 10, 4, 1, false},
      {"gap wider than the overlap", 1000, 500, 400, 4, 10, 2, false},
      {"gap as wide as the overlap", 100, 60, 30, 6, 6, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlateInput p;
    p.weld_gap = c.gap;
    p.pieces = c.pieces;
    CalculationState st;
    st.dia_a = c.a;
    st.dia_b = c.b;
    st.cone_height = c.h;
    st.overlap = c.overlap;
    st.plate = p;
    TCadCalc calc;
    std::string message;
    ASSERT_TRUE(solve_cone(st, c.half, calc, message)) << message;
    compute_pattern_sizes(st);
    const double offset = (c.overlap - c.gap) / 2;
    EXPECT_DOUBLE_EQ(st.edge_offset(), offset);
    // The right-hand seam line runs from the apex at half the sector from +Y; the corners as
    // cut lie on their arcs, both at the offset from that line (+ outwards).
    const double h = st.flat_angle / 2 / kAppDegrees;
    const PatternCorners k = dimension_corners(st);
    const auto beyond = [h](double x, double y) { return x * std::cos(h) - y * std::sin(h); };
    EXPECT_NEAR(std::hypot(k.x1, k.y1), st.large_radius, 1e-9 * st.large_radius);
    EXPECT_NEAR(std::hypot(k.x2, k.y2), st.small_radius, 1e-9 * st.large_radius);
    EXPECT_NEAR(beyond(k.x1, k.y1), offset, 1e-6);
    EXPECT_NEAR(beyond(k.x2, k.y2), offset, 1e-6);
    EXPECT_NEAR(st.inner_chord, 2 * k.x2, 1e-9);
    // The sizes the labels show are the piece's as cut.
    if (st.flat_angle < 180) {
      EXPECT_NEAR(shown_pattern_width(st), 2 * k.x1, 1e-9);
    }
    // The area the nesting takes from the sheet: the sector with two strips added or taken
    // off, each the offset wide along the whole slant (near enough for thin strips).
    const nesting::PatternShape shape = nesting::pattern_shape(pattern_geometry(st));
    ASSERT_TRUE(shape.valid());
    const double R = st.large_radius, r = st.small_radius;
    const double sector = st.flat_angle / 360 * std::numbers::pi * 2 * (R * R - r * r) / 2;
    EXPECT_NEAR(nesting::pattern_area(shape), sector + 2 * offset * (R - r),
                0.01 * std::fabs(offset) * (R - r) + 1e-9 * sector);
    // A point just inside the cut edge is on the piece, one just outside is not.
    const PieceOutline piece = piece_outline(st);
    const double mx = (k.x1 + k.x2) / 2, my = (k.y1 + k.y2) / 2;
    const double nx = std::cos(h), ny = -std::sin(h);  // outwards, square to the seam
    EXPECT_TRUE(piece.contains(mx - 0.01 * nx, my - 0.01 * ny));
    EXPECT_FALSE(piece.contains(mx + 0.01 * nx, my + 0.01 * ny));
  }
}

TEST(Plate, AGapThatLeavesNoPieceIsRefused) {
  const struct {
    const char* name;
    double gap;
    int pieces;
  } cases[] = {{"gap wider than the inner arc", 130, 1},
               {"edges crossing on a narrow piece", 30, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CalculationState st;
    st.dia_a = 100;
    st.dia_b = 60;
    st.cone_height = 30;
    st.plate.weld_gap = c.gap;
    st.plate.pieces = c.pieces;
    TCadCalc calc;
    std::string message;
    EXPECT_FALSE(solve_cone(st, false, calc, message));
    EXPECT_EQ(message, cone_messages::kGapTooLarge);
  }
}

TEST(FitPieces, ChoosesTheFewestPiecesOfWhichOneFitsTheSheet) {
  const struct {
    double clearance;
    int pieces;
    double width, height;
  } cases[] = {{0, 5, 1850.3, 1492.8}, {10, 6, 1550.7, 1469.2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clearance);
    CalculationState st;
    st.dia_a = 3000;
    st.dia_b = 1500;
    st.cone_height = 1200;
    st.sheet_width = 1500;
    st.sheet_height = 3000;
    st.x_clearance = st.y_clearance = c.clearance;
    st.plate.fit_pieces = true;
    TCadCalc calc;
    std::string message;
    ASSERT_TRUE(solve_fitting_pieces(st, calc, message)) << message;
    EXPECT_EQ(st.pieces, c.pieces);
    EXPECT_NEAR(st.shown_width, c.width, 0.05);
    EXPECT_NEAR(st.pattern_height, c.height, 0.05);
  }
}

TEST(FitPieces, AConeLongerThanTheSheetMustFirstBeSplitByHeight) {
  CalculationState st;
  st.dia_a = 3000;
  st.dia_b = 100;
  st.cone_height = 5000;
  st.sheet_width = 1500;
  st.sheet_height = 3000;
  TCadCalc calc;
  std::string message;
  EXPECT_FALSE(solve_fitting_pieces(st, calc, message));
  EXPECT_EQ(message, cone_messages::kNoPiecesFit);
}

}  // namespace
