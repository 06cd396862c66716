// Element construction, extents, planar helpers, group operations, duplicates, origin shift and
// chains.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/cad/model/CadModelTestSupport.h"

using cadmodel_test::TFakeCanvas;

namespace {

// Used to check that non-finite coordinates, angles and offsets are rejected or ignored.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A canvas whose extents start empty, so that widening shows.
struct ConstructionTest : ::testing::Test {
  TFakeCanvas canvas;
  // These references bind to the canvas declared just above, which is constructed first; declaring
  // them before the canvas would bind them to an unconstructed object.
  TElements& elements = canvas.Elements();
  TSettings& s = canvas.S();

  void SetUp() override { EmptyExtents(); }

  // The extents SetExtents starts from, without counting the elements already made.
  void EmptyExtents() {
    // An inverted box: any counted point widens all four sides at once. A test that still finds
    // (9000, 9000, -9000, -9000) afterwards knows nothing was counted.
    s.min_x = s.min_y = 9000;
    s.max_x = s.max_y = -9000;
  }

  // Coordinate slots are numbered 1 to 6, so slot k goes into position k-1 of the vector.
  std::vector<double> Coords(int32_t i) const {
    std::vector<double> c;
    for (int32_t k = 1; k <= 6; ++k) c.push_back(elements[i].Coord(k));
    return c;
  }
  void ExpectExtents(double minX, double minY, double maxX, double maxY, double tol = 1E-9) {
    EXPECT_NEAR(s.min_x, minX, tol);
    EXPECT_NEAR(s.min_y, minY, tol);
    EXPECT_NEAR(s.max_x, maxX, tol);
    EXPECT_NEAR(s.max_y, maxY, tol);
  }
};

// Each Make call returns the new element's index and takes its colour, linetype and layer from the
// settings. MakeArc takes the view from its first argument (3 here), while MakeArcX uses
// current_view (2). MakeRectangle's fifth argument becomes the fill colour and its sixth the line
// colour. Rectangles and texts are stored with z set to 0.
TEST_F(ConstructionTest, MakeOperationsFillTheElementFromTheSettings) {
  s.CurrentColor = 0xFF0000FF;
  s.current_linetype = 3;
  s.current_layer = 5;
  s.current_view = 2;
  EXPECT_EQ(canvas.MakePoint(1, 2, 3), 0);
  EXPECT_EQ(canvas.MakeLineX(TDLine{{1, 2, 3}, {4, 5, 6}}), 1);
  EXPECT_EQ(canvas.MakeArc(3, 1, 2, 3, 4, 10, 20), 2);
  EXPECT_EQ(canvas.MakeArcX(TDArc{{1, 2, 3}, 4, 10, 20}), 3);
  EXPECT_EQ(canvas.MakeRectangle(1, 2, 3, 4, 0xFF00FF00, 0xFFFF0000), 4);
  EXPECT_EQ(canvas.MakeText(7, 8, "A"), 5);

  const struct {
    int32_t etype, view;
    TAlphaColor line, fill;
    std::vector<double> coords;
  } expected[] = {
      {1, 1, 0xFF0000FF, 0, {1, 2, 3, 0, 0, 0}},
      {2, 1, 0xFF0000FF, 0, {1, 2, 3, 4, 5, 6}},
      {3, 3, 0xFF0000FF, 0, {1, 2, 3, 4, 10, 20}},
      {3, 2, 0xFF0000FF, 0, {1, 2, 3, 4, 10, 20}},
      {13, 1, 0xFFFF0000, 0xFF00FF00, {1, 2, 0, 3, 4, 0}},
      {5, 1, 0xFF0000FF, 0, {7, 8, 0, 0, 0, 0}},
  };
  ASSERT_EQ(elements.Count(), 6);
  for (int32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const TElement& e = elements[i];
    EXPECT_EQ(e.Etype(), expected[i].etype);
    EXPECT_EQ(e.view(), expected[i].view);
    EXPECT_EQ(e.LineColor(), expected[i].line);
    EXPECT_EQ(e.FillColor(), expected[i].fill);
    EXPECT_EQ(e.linetype(), 3);
    EXPECT_EQ(e.Layer(), 5);
    EXPECT_EQ(e.Highlight(), 0);
    EXPECT_FALSE(e.Deleted());
    EXPECT_EQ(Coords(i), expected[i].coords);
  }
  EXPECT_EQ(elements[5].text(), "A");
}

// For lines, points and arcs, x, y, the end x and the radius must lie within ±1E9, with -1E9
// itself still allowed. An out-of-range z is stored as 0 instead of rejecting the element, and the
// end y is not checked. Texts and candles skip the range check, but NaN or infinity in any slot
// rejects every type. AddElement returns 0 whether or not the element was added.
TEST_F(ConstructionTest, CoordinatesOutsideTheRangeOrNotFiniteAreRejected) {
  const struct {
    const char* name;
    int32_t etype;
    double c[6];
    bool added;
    double storedC3;
  } cases[] = {
      {"line x1 2e9", 2, {2E9, 0, 0, 1, 1, 0}, false, 0},
      {"line z1 2e9 becomes 0", 2, {0, 0, 2E9, 1, 1, 0}, true, 0},
      {"line end x 2e9", 2, {0, 0, 0, 2E9, 1, 0}, false, 0},
      {"line end y 2e9 is not checked", 2, {0, 0, 0, 1, 2E9, 0}, true, 0},
      {"point y -1e9 inclusive", 1, {0, -1E9, 5, 0, 0, 0}, true, 5},
      {"point y below -1e9", 1, {0, -1.000001E9, 0, 0, 0, 0}, false, 0},
      {"arc radius 2e9", 3, {0, 0, 0, 2E9, 0, 90}, false, 0},
      {"circle z -3e9 becomes 0", 4, {0, 0, -3E9, 1, 0, 0}, true, 0},
      {"text far away is not range checked", 5, {5E9, 0, 0, 0, 0, 0}, true, 0},
      {"candle far away is not range checked", 15, {5E9, 1, 2, 3, 4, 0}, true, 2},
      {"NaN x", 2, {kNaN, 0, 0, 1, 1, 0}, false, 0},
      {"NaN end y", 2, {0, 0, 0, 1, kNaN, 0}, false, 0},
      {"infinite z", 1, {0, 0, kInf, 0, 0, 0}, false, 0},
      {"infinite angle", 3, {0, 0, 0, 1, 0, kInf}, false, 0},
      {"NaN in a text", 5, {0, 0, 0, kNaN, 0, 0}, false, 0},
      {"NaN in a candle", 15, {0, kNaN, 0, 0, 0, 0}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCanvas fresh;
    const int32_t index = fresh.AddElement(fresh.Elements(), c.etype, 0, c.c[0], c.c[1], c.c[2],
                                           c.c[3], c.c[4], c.c[5], 0, 0, 1, intptr_t{0}, 1);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(fresh.Elements().Count(), c.added ? 1 : 0);
    if (c.added) {
      EXPECT_EQ(fresh.Elements()[0].Coord(3), c.storedC3);
    }
  }
}

// Angles closer together than 0.0001 count as equal and give a full circle from 0 to 360: 45 and
// 45.00009 differ by 0.00009, while 45.0002 is kept. 350 to 10 is a 20-degree arc across 0 and is
// stored as given.
TEST_F(ConstructionTest, ArcWithEqualAnglesBecomesAFullCircle) {
  const struct {
    double sa, ea, storedSa, storedEa;
  } cases[] = {
      {30, 30, 0, 360}, {45, 45.00009, 0, 360}, {45, 45.0002, 45, 45.0002}, {350, 10, 350, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sa);
    const int32_t i = canvas.MakeArc(1, 0, 0, 0, 5, c.sa, c.ea);
    EXPECT_EQ(elements[i].Coord(5), c.storedSa);
    EXPECT_EQ(elements[i].Coord(6), c.storedEa);
  }
}

TEST_F(ConstructionTest, LayerViewAndLinetypeAreNormalised) {
  const struct {
    int32_t layer, storedLayer;
  } layers[] = {{0, 252}, {255, 252}, {-3, 252}, {1, 1}, {254, 254}};
  // Layers outside 1 to 254 are stored as 252; 1 and 254 are kept.
  for (const auto& c : layers) {
    SCOPED_TRACE(c.layer);
    s.current_layer = c.layer;
    EXPECT_EQ(elements[canvas.MakePoint(0, 0, 0)].Layer(), c.storedLayer);
  }
  // An arc's view of 0, or a negative view, is stored as 1.
  EXPECT_EQ(elements[canvas.MakeArc(0, 0, 0, 0, 1, 0, 90)].view(), 1);
  EXPECT_EQ(elements[canvas.MakeArc(-2, 0, 0, 0, 1, 0, 90)].view(), 1);

  EmptyExtents();
  s.current_linetype = 20;
  // Linetype 20 is stored as 2 and linetype 10 as 1. Neither line widens the extents, as the check
  // below shows. A line made with linetype 2 does widen them.
  EXPECT_EQ(elements[canvas.MakeLine(-50, -50, 0, 50, 50, 0)].linetype(), 2);
  s.current_linetype = 10;
  EXPECT_EQ(elements[canvas.MakeLine(-60, -60, 0, 60, 60, 0)].linetype(), 1);
  ExpectExtents(9000, 9000, -9000, -9000);
  s.current_linetype = 2;
  canvas.MakeLine(-1, -2, 0, 3, 4, 0);
  ExpectExtents(-1, -2, 3, 4);
}

// The text slot takes a string. A number given to a text leaves it empty with highlight 0, while a
// line takes the number as its highlight: 300 is stored as 44, which is 300 - 256.
TEST_F(ConstructionTest, TextTakesTheTextAndHighlightZero) {
  const int32_t text = canvas.AddElement(elements, code(ElementType::Text), 0, 1, 2, 0, 0, 0, 0, 0,
                                         0, 1, std::string("Label"), 1);
  EXPECT_EQ(elements[text].text(), "Label");
  EXPECT_EQ(elements[text].Highlight(), 0);
  const int32_t numbered = canvas.AddElement(elements, code(ElementType::Text), 0, 1, 2, 0, 0, 0, 0,
                                             0, 0, 1, intptr_t{7}, 1);
  EXPECT_EQ(elements[numbered].text(), "");
  EXPECT_EQ(elements[numbered].Highlight(), 0);
  const int32_t line = canvas.AddElement(elements, code(ElementType::Line), 0, 0, 0, 0, 1, 1, 0, 0,
                                         0, 1, intptr_t{300}, 1);
  EXPECT_EQ(elements[line].Highlight(), 44);
  // An element of type Empty keeps neither its coordinates nor its layer. Layer 9 reads back as 0,
  // not the 252 the Make calls give.
  const int32_t empty = canvas.AddElement(elements, code(ElementType::Empty), 0xFF, 1, 2, 3, 4, 5,
                                          6, 0, 0, 9, intptr_t{0}, 3);
  EXPECT_EQ(elements[empty].Etype(), 0);
  EXPECT_EQ(elements[empty].Coord(1), 0);
  EXPECT_EQ(elements[empty].Layer(), 0);
}

// Points, lines and arcs widen the extents; circles and texts leave them empty. An arc adds its
// two ends plus every axis point it passes counterclockwise. For example, 10 to 100 passes 90, so
// the top is r. 300 to 200 passes 0, 90 and 180, giving x from 5 - r to 5 + r; its lowest point is
// its start, at -r·sin 60. Every side is clamped to ±10000.
TEST_F(ConstructionTest, ExtentsGrowByPointsLinesAndArcsOnly) {
  const double r = 10;
  const double c10 = r * std::cos(10 / kCadDegrees), s10 = r * std::sin(10 / kCadDegrees);
  const double c100 = r * std::cos(100 / kCadDegrees);
  const struct {
    const char* name;
    int32_t etype;
    double c[6];
    double minX, minY, maxX, maxY;
  } cases[] = {
      {"point", 1, {3, -4, 0, 0, 0, 0}, 3, -4, 3, -4},
      {"line", 2, {1, 2, 0, -5, 7, 0}, -5, 2, 1, 7},
      {"arc 10 to 100: its ends and the top", 3, {0, 0, 0, r, 10, 100}, c100, s10, c10, r},
      {"arc 20 to 80: its ends only",
       3,
       {0, 0, 0, r, 20, 80},
       r * std::cos(80 / kCadDegrees),
       r * std::sin(20 / kCadDegrees),
       r * std::cos(20 / kCadDegrees),
       r * std::sin(80 / kCadDegrees)},
      {"arc 0 to 270: three axes and its ends", 3, {0, 0, 0, r, 0, 270}, -r, -r, r, r},
      {"arc 300 to 200 runs on across 0",
       3,
       {5, 0, 0, r, 300, 200},
       5 - r,
       -r * std::sin(60 / kCadDegrees),
       5 + r,
       r},
      {"arc 200 to 300 stays below",
       3,
       {0, 0, 0, r, 200, 300},
       -r * std::cos(20 / kCadDegrees),
       -r,
       r * std::cos(60 / kCadDegrees),
       -r * std::sin(20 / kCadDegrees)},
      {"circle", 4, {0, 0, 0, 5, 0, 0}, 9000, 9000, -9000, -9000},
      {"text", 5, {1, 1, 0, 0, 0, 0}, 9000, 9000, -9000, -9000},
      {"clamped", 2, {-20000, -30000, 0, 40000, 50000, 0}, -10000, -10000, 10000, 10000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyExtents();
    canvas.AddElement(elements, c.etype, 0, c.c[0], c.c[1], c.c[2], c.c[3], c.c[4], c.c[5], 0, 0, 1,
                      intptr_t{0}, 1);
    ExpectExtents(c.minX, c.minY, c.maxX, c.maxY);
  }
}

TEST(PlanarTest, PlanarDistanceAndTrueDistance) {
  // PlanarDistance gives 0 once the distance passes 100000 or a coordinate is NaN. TrueDistance
  // does not cut off, and for NaN it gives infinity.
  EXPECT_EQ(PlanarDistance(0, 0, 3, 4), 5);
  EXPECT_EQ(PlanarDistance(1, 1, 1, 1), 0);
  EXPECT_EQ(PlanarDistance(0, 0, 100001, 0), 0);
  EXPECT_EQ(PlanarDistance(0, 0, 0, kNaN), 0);
  EXPECT_EQ(TrueDistance(0, 0, 3, 4), 5);
  EXPECT_EQ(TrueDistance(0, 0, 150000, 0), 150000);
  EXPECT_EQ(TrueDistance(0, 0, 0, kNaN), kInf);
}

// Angles lie in [0, 360) and two equal points give 0. A point on the positive x axis reads just
// under 360, not 0, which is why its tolerance is 1E-5.
TEST(PlanarTest, PointAngleQuadrantsAndAxes) {
  const struct {
    double px, py, angle, tol;
  } cases[] = {{1, 1, 45, 1E-9},   {-1, 1, 135, 1E-9}, {-1, -1, 225, 1E-9},
               {1, -1, 315, 1E-9}, {0, 0, 0, 0},       {0, 5, 90, 1E-5},
               {-5, 0, 180, 1E-5}, {0, -5, 270, 1E-5}, {5, 0, 360, 1E-5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
    const double a = PointAngle(0, 0, c.px, c.py);
    EXPECT_NEAR(a, c.angle, c.tol);
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 360);
  }
  // The nudge keeps its side where it is too small to move a large coordinate.
  EXPECT_NEAR(PointAngle(0, 1E12, 5, 1E12), 360, 1E-5);
  EXPECT_NEAR(PointAngle(1E12, 0, 1E12, 5), 90, 1E-5);
}

// Non-finite input gives 0 instead of looping. -1E-20 gives exactly 360, because adding 360 to it
// rounds to 360 in a double. Even 1E300 lands within [0, 360).
TEST(PlanarTest, NormalizeAngleEndsForEveryDouble) {
  const struct {
    double a, normal;
  } cases[] = {{720, 0},      {-90, 270}, {360, 0},   {359.5, 359.5},
               {-1E-20, 360}, {kInf, 0},  {-kInf, 0}, {kNaN, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a);
    EXPECT_EQ(NormalizeAngle(c.a), c.normal);
  }
  const double huge = NormalizeAngle(1E300);
  EXPECT_GE(huge, 0);
  EXPECT_LT(huge, 360);
}

// For kind 3 the sweep from 10 to 100 is 90, and for kind 2 it is 270, the other way round. 350 to
// 10 gives 20 and 340 in the same way. Equal angles give 360 for both kinds. ArcEndPoints sets
// only x and y, leaving each point's z as it was.
TEST(PlanarTest, ArcSweepAndEndPoints) {
  const struct {
    int32_t kind;
    double a, b, sweep;
  } cases[] = {{3, 10, 100, 90},  {2, 10, 100, 270}, {3, 350, 10, 20},
               {2, 350, 10, 340}, {3, 45, 45, 360},  {2, 45, 45, 360}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << ":" << c.a << "-" << c.b);
    EXPECT_EQ(ArcSweep(c.kind, c.a, c.b), c.sweep);
  }
  TDPoint start{0, 0, 7}, end{0, 0, 8};
  ArcEndPoints(TDArc{{1, 2, 3}, 2, 0, 90}, start, end);
  EXPECT_NEAR(start.x, 3, 1E-12);
  EXPECT_NEAR(start.y, 2, 1E-12);
  EXPECT_NEAR(end.x, 1, 1E-9);
  EXPECT_NEAR(end.y, 4, 1E-12);
  EXPECT_EQ(start.z, 7);
  EXPECT_EQ(end.z, 8);
}

TEST_F(ConstructionTest, AddToGroupZeroMarksEveryElement) {
  for (int i = 0; i < 3; ++i) canvas.MakePoint(i, 0, 0);
  elements[1].SetDeleted(true);
  // Argument 0 marks every element that is not deleted with highlight 2 and paints each one in its
  // own pass.
  canvas.AddToGroup(0);
  EXPECT_EQ(elements[0].Highlight(), 2);
  EXPECT_EQ(elements[1].Highlight(), 0);
  EXPECT_EQ(elements[2].Highlight(), 2);
  // Every element is repainted; the deleted one paints nothing.
  EXPECT_EQ(canvas.Passes, 2);
  EXPECT_EQ(canvas.Calls.size(), 2u);
  EXPECT_EQ(canvas.Calls[0].Color, TAlphaColors::Red);

  canvas.ClearGroup();
  EXPECT_EQ(elements[0].Highlight(), 0);
  EXPECT_EQ(elements[2].Highlight(), 0);

  // 2 marks only elements[2].
  canvas.AddToGroup(2);
  EXPECT_EQ(elements[0].Highlight(), 0);
  EXPECT_EQ(elements[2].Highlight(), 2);
  const size_t calls = canvas.Calls.size();
  // 3 is past the last index and -1 is negative, so neither paints anything.
  canvas.AddToGroup(3);
  canvas.AddToGroup(-1);
  EXPECT_EQ(canvas.Calls.size(), calls);
}

// Only members marked with highlight 2 are deleted and reset to 0; the element with highlight 5 is
// left alone. The whole delete costs a single repaint.
TEST_F(ConstructionTest, DeleteGroupDeletesMembersAndRepaints) {
  for (int i = 0; i < 3; ++i) canvas.MakePoint(i, 0, 0);
  canvas.AddToGroup(1);
  elements[2].SetHighlight(5);
  canvas.DeleteGroup();
  EXPECT_TRUE(elements[1].Deleted());
  EXPECT_EQ(elements[1].Highlight(), 0);
  EXPECT_FALSE(elements[0].Deleted());
  EXPECT_FALSE(elements[2].Deleted());
  EXPECT_EQ(canvas.RedrawCount, 1);
}

// Turning by 90 about (0, 0) copies the point, the line and the arc as new elements with highlight
// 5; the text is not copied. The arc's 300 to 330 plus 90 gives 390 to 420, which is stored as 30
// to 60.
TEST_F(ConstructionTest, RotateGroupCopiesPointsLinesAndArcs) {
  canvas.MakePoint(10, 0, 4);
  canvas.MakeLine(10, 0, 1, 20, 0, 2);
  canvas.MakeArc(1, 10, 0, 3, 2, 300, 330);
  canvas.MakeText(10, 0, "T");
  canvas.AddToGroup(0);
  canvas.RotateGroup(90, 0, 0, 1, false);

  ASSERT_EQ(elements.Count(), 7);
  const std::vector<std::vector<double>> copies = {
      {0, 10, 4, 0, 0, 0}, {0, 10, 1, 0, 20, 2}, {0, 10, 3, 2, 30, 60}};
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::vector<double> got = Coords(4 + i);
    for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(got[k], copies[i][k], 1E-5);
    EXPECT_EQ(elements[4 + i].Highlight(), 5);
    EXPECT_EQ(elements[4 + i].Etype(), elements[i].Etype());
  }
  // The members, text included, are erased (painted while Highlight 3) and deleted.
  EXPECT_EQ(canvas.DrawnElements, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(canvas.DrawnHighlights, (std::vector<intptr_t>{3, 3, 3, 3}));
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(elements[i].Deleted());
    EXPECT_EQ(elements[i].Highlight(), 0);
  }
}

// An angle of 0 copies nothing. A count of 0 acts as 1. Leaving the member keeps it undeleted. A
// NaN angle or an infinite centre leaves the drawing as it was.
TEST_F(ConstructionTest, RotateGroupRepeatsAndSkipsWhatItMust) {
  const struct {
    const char* name;
    double angle, cx, cy;
    int32_t times;
    bool leave;
    int32_t copies;
    bool memberDeleted;
  } cases[] = {
      {"angle 0 does nothing", 0, 0, 0, 3, false, 0, false},
      {"0 times counts as once", 30, 0, 0, 0, false, 1, true},
      {"three times, leaving the member", 30, 0, 0, 3, true, 3, false},
      {"NaN angle does nothing", kNaN, 0, 0, 1, false, 0, false},
      {"infinite centre does nothing", 30, kInf, 0, 1, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCanvas fresh;
    fresh.MakePoint(10, 0, 0);
    fresh.AddToGroup(0);
    fresh.RotateGroup(c.angle, c.cx, c.cy, c.times, c.leave);
    EXPECT_EQ(fresh.Elements().Count(), 1 + c.copies);
    EXPECT_EQ(fresh.Elements()[0].Deleted(), c.memberDeleted);
  }
}

TEST_F(ConstructionTest, RotateGroupTurnsArcAnglesAndFarPoints) {
  canvas.MakeArc(1, 0, 0, 0, 1, 350, 20);
  canvas.MakePoint(150000, 0, 0);
  canvas.AddToGroup(0);
  canvas.RotateGroup(200, 0, 0, 2, true);
  // 2 x 200 = 400 is brought back once to 40; a start beyond 360 takes both angles back
  // by 360, so the end may go negative while describing the same arc.
  EXPECT_NEAR(elements[2].Coord(5), 190, 1E-9);
  // The first copy turns 350 to 20 by 200, giving 550 and 220. Both are reduced by 360, to 190 and
  // -140.
  EXPECT_NEAR(elements[2].Coord(6), -140, 1E-9);
  EXPECT_NEAR(elements[3].Coord(5), 30, 1E-9);
  EXPECT_NEAR(elements[3].Coord(6), -300, 1E-9);
  // A point beyond the planar cut-off keeps its distance from the centre.
  const TElement& far = elements[4];
  EXPECT_NEAR(std::hypot(far.Coord(1), far.Coord(2)), 150000, 1E-6);
  EXPECT_NEAR(far.Coord(1), 150000 * std::cos(200 / kCadDegrees), 1E-4);
}

// With a count of 2, each of the point, line and arc is copied twice: copy k is moved by k times
// (10, 20, 30). Lines move both ends, while arcs move only the centre. The text is not copied. The
// point's copy takes linetype 0, the line's copy keeps its 3, and the arc's copy keeps view 2 from
// MakeArc.
TEST_F(ConstructionTest, ShiftGroupCopiesByMultiplesOfTheOffset) {
  s.current_linetype = 3;
  canvas.MakePoint(1, 1, 1);
  canvas.MakeLine(0, 0, 0, 1, 0, 0);
  canvas.MakeArc(2, 5, 5, 0, 1, 0, 90);
  canvas.MakeText(0, 0, "not copied");
  canvas.AddToGroup(0);
  canvas.ShiftGroup(10, 20, 30, 2, true);

  ASSERT_EQ(elements.Count(), 10);
  const std::vector<std::vector<double>> expected = {
      {11, 21, 31, 0, 0, 0}, {10, 20, 30, 11, 20, 30}, {15, 25, 30, 1, 0, 90},
      {21, 41, 61, 0, 0, 0}, {20, 40, 60, 21, 40, 60}, {25, 45, 60, 1, 0, 90}};
  for (int32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Coords(4 + i), expected[i]);
    EXPECT_EQ(elements[4 + i].Highlight(), 5);
  }
  EXPECT_EQ(elements[4].linetype(), 0);
  EXPECT_EQ(elements[5].linetype(), 3);
  EXPECT_EQ(elements[6].view(), 2);
  for (int32_t i = 0; i < 4; ++i) EXPECT_FALSE(elements[i].Deleted());
}

// Without leave, the members are deleted even when no copy is made. They keep highlight 2 and are
// not painted out. A NaN offset does nothing at all.
TEST_F(ConstructionTest, ShiftGroupWithoutLeaveDeletesTheMembers) {
  const struct {
    const char* name;
    double x;
    int32_t times;
    int32_t count;
    bool deleted;
  } cases[] = {{"0 times deletes without copies", 5, 0, 2, true},
               {"once", 5, 1, 4, true},
               {"NaN offset does nothing", kNaN, 1, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCanvas fresh;
    fresh.MakePoint(0, 0, 0);
    fresh.MakePoint(1, 0, 0);
    fresh.AddToGroup(0);
    fresh.ShiftGroup(c.x, 0, 0, c.times, false);
    EXPECT_EQ(fresh.Elements().Count(), c.count);
    EXPECT_EQ(fresh.Elements()[0].Deleted(), c.deleted);
    // Members stay marked and are not erased from the picture.
    EXPECT_EQ(fresh.Elements()[0].Highlight(), 2);
    EXPECT_TRUE(fresh.DrawnElements.empty());
  }
}

// Two elements match only if they have the same type, sit on the same layer (unless allLayers is
// set), and every compared value is within 0.0005. Lines also match end to end reversed. Arcs must
// agree in their angles as well, and circles are never removed. The first element is marked
// deleted to show the flag plays no part.
TEST_F(ConstructionTest, DeleteDuplicatesComparesTypeLayerAndSlots) {
  const struct {
    const char* name;
    int32_t etype;
    double a[6], b[6];
    int32_t layerA, layerB;
    bool allLayers;
    int32_t removed;
  } cases[] = {
      {"reversed lines, other layers, all layers",
       2,
       {0, 0, 0, 5, 5, 0},
       {5, 5, 0, 0, 0, 0},
       1,
       2,
       true,
       1},
      {"reversed lines, other layers", 2, {0, 0, 0, 5, 5, 0}, {5, 5, 0, 0, 0, 0}, 1, 2, false, 0},
      {"lines within 0.0005", 2, {0, 0, 0, 5, 5, 0}, {0.0005, 0, 0, 5, 5, 0}, 1, 1, false, 1},
      {"lines 0.0006 apart", 2, {0, 0, 0, 5, 5, 0}, {0.0006, 0, 0, 5, 5, 0}, 1, 1, false, 0},
      {"points", 1, {1, 2, 3, 0, 0, 0}, {1, 2, 3.0004, 0, 0, 0}, 1, 1, false, 1},
      {"arcs", 3, {0, 0, 0, 1, 0, 90}, {0, 0, 0, 1, 0, 90}, 1, 1, false, 1},
      {"arcs with other angles", 3, {0, 0, 0, 1, 0, 90}, {0, 0, 0, 1, 0, 91}, 1, 1, false, 0},
      {"circles never", 4, {0, 0, 0, 1, 0, 0}, {0, 0, 0, 1, 0, 0}, 1, 1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCanvas fresh;
    fresh.AddElement(fresh.Elements(), c.etype, 0, c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5],
                     0, 0, c.layerA, intptr_t{0}, 1);
    fresh.AddElement(fresh.Elements(), c.etype, 0, c.b[0], c.b[1], c.b[2], c.b[3], c.b[4], c.b[5],
                     0, 0, c.layerB, intptr_t{0}, 1);
    fresh.Elements()[0].SetDeleted(true);  // the flag is not looked at
    EXPECT_EQ(fresh.DeleteDuplicates(c.allLayers), c.removed);
    EXPECT_EQ(fresh.Elements().Count(), 2 - c.removed);
  }
}

// Of the six points, the later copies of (1, 1) and (2, 2) are removed: 3 in all. The remaining
// elements keep their first-seen order.
TEST_F(ConstructionTest, DeleteDuplicatesRemovesEveryCopyAndKeepsOrder) {
  canvas.MakePoint(1, 1, 0);
  canvas.MakePoint(2, 2, 0);
  canvas.MakePoint(1, 1, 0);
  canvas.MakePoint(1, 1, 0);
  canvas.MakePoint(2, 2, 0);
  canvas.MakePoint(3, 3, 0);
  EXPECT_EQ(canvas.DeleteDuplicates(false), 3);
  ASSERT_EQ(elements.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(elements[i].Coord(1), i + 1);
}

// The offset (1, 2, 3) is subtracted from different slots per type. Types 1, 3 and 6 move only
// slots 1 to 3. Types 2 and 9 move both points. Type 5 moves only x and y. Type 7 moves two x,y
// pairs in slots 1 to 4. Types 4, 13 and 15 stay put.
TEST_F(ConstructionTest, ShiftAllElementsMovesTheSlotsOfEachType) {
  const struct {
    int32_t etype;
    std::vector<double> moved;
  } cases[] = {
      {1, {9, 18, 27, 40, 50, 60}},   {3, {9, 18, 27, 40, 50, 60}},  {6, {9, 18, 27, 40, 50, 60}},
      {2, {9, 18, 27, 39, 48, 57}},   {9, {9, 18, 27, 39, 48, 57}},  {5, {9, 18, 30, 40, 50, 60}},
      {7, {9, 18, 29, 38, 50, 60}},   {4, {10, 20, 30, 40, 50, 60}}, {13, {10, 20, 30, 40, 50, 60}},
      {15, {10, 20, 30, 40, 50, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.etype);
    TFakeCanvas fresh;
    TElement& e = fresh.Elements().Add();
    e.SetEtype(c.etype);
    for (int32_t k = 1; k <= 6; ++k) e.SetCoord(k, 10.0 * k);
    fresh.ShiftAllElements(1, 2, 3);
    std::vector<double> got;
    for (int32_t k = 1; k <= 6; ++k) got.push_back(e.Coord(k));
    EXPECT_EQ(got, c.moved);
  }
}

// NewOrigin subtracts its offset from each element that is not deleted, then repaints once. A NaN
// or infinite offset changes nothing and does not repaint.
TEST_F(ConstructionTest, OriginShiftSkipsDeletedElementsAndNonFiniteOffsets) {
  canvas.MakePoint(5, 5, 5);
  canvas.MakePoint(5, 5, 5);
  elements[1].SetDeleted(true);
  canvas.NewOrigin(1, 2, 3);
  EXPECT_EQ(Coords(0), (std::vector<double>{4, 3, 2, 0, 0, 0}));
  EXPECT_EQ(Coords(1), (std::vector<double>{5, 5, 5, 0, 0, 0}));
  EXPECT_EQ(canvas.RedrawCount, 1);

  canvas.NewOrigin(kNaN, 0, 0);
  canvas.ShiftAllElements(0, kInf, 0);
  EXPECT_EQ(Coords(0), (std::vector<double>{4, 3, 2, 0, 0, 0}));
  EXPECT_EQ(canvas.RedrawCount, 1);
}

// A closed square (0,0) (10,0) (10,10) (0,10) with its lines in a shuffled order and
// direction, an arc and a stray line.
struct ChainTest : ConstructionTest {
  void SetUp() override {
    canvas.MakeLine(0, 0, 0, 10, 0, 0);     // 0 bottom
    canvas.MakeLine(0, 10, 0, 10, 10, 0);   // 1 top, drawn left to right
    canvas.MakeLine(50, 50, 0, 60, 60, 0);  // 2 stray
    canvas.MakeLine(10, 10, 0, 10, 0, 0);   // 3 right, drawn downwards
    canvas.MakeLine(0, 10, 0, 0, 0, 0);     // 4 left
  }
  // Each chain entry's Tag, which these tests compare as the index of the element it came from.
  std::vector<intptr_t> Tags() const {
    std::vector<intptr_t> tags;
    for (int32_t i = 0; i < canvas.ElementChain().Count(); ++i)
      tags.push_back(canvas.ElementChain()[i].Tag());
    return tags;
  }
};

TEST_F(ChainTest, ChainFollowsConnectedLinesAroundTheSquare) {
  // Starting at (0, 0), the chain takes the right line reversed, then the top line reversed, then
  // the left line. Only the followers are painted; the start element is not. Highlight 8 is set on
  // the source elements. Among the entries, only the first copy carries 8. The end point's z is
  // taken from the given point.
  canvas.MakeElementChain(elements[0], nullptr, TDPoint{0, 0, 5}, 0, 0);
  EXPECT_EQ(Tags(), (std::vector<intptr_t>{0, 3, 1, 4}));
  const TElementChain& chain = canvas.ElementChain();
  EXPECT_EQ(chain.ChainStartPoint().x, 0);
  EXPECT_EQ(chain.ChainStartPoint().y, 0);
  // Q walked (10,0), (10,10), (0,10), (0,0); then nothing joins that is not in the chain.
  EXPECT_EQ(chain.ChainEndPoint().x, 0);
  EXPECT_EQ(chain.ChainEndPoint().y, 0);
  EXPECT_EQ(chain.ChainEndPoint().z, 5);
  for (int32_t i : {0, 1, 3, 4}) EXPECT_EQ(elements[i].Highlight(), 8);
  EXPECT_EQ(elements[2].Highlight(), 0);
  EXPECT_EQ(canvas.DrawnElements, (std::vector<int32_t>{3, 1, 4}));
  EXPECT_EQ(chain[0].Highlight(), 8);
  EXPECT_EQ(chain[1].Highlight(), 0);
}

TEST_F(ChainTest, SearchRangeDeletionAndToleranceLimitTheChain) {
  const struct {
    const char* name;
    int32_t startSearch, endSearch;
    int32_t deleted;
    double tolerance;
    std::vector<intptr_t> tags;
  } cases[] = {
      {"end search stops before the left line", 0, 3, -1, 0.0001, {0, 3, 1}},
      {"start search after the right line", 4, 0, -1, 0.0001, {0}},
      {"a deleted link breaks the chain", 0, 0, 1, 0.0001, {0, 3}},
      {"ends must be strictly within the tolerance", 0, 0, -1, 0, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Highlights are reset before each case because a chained element keeps highlight 8.
    for (int32_t i = 0; i < elements.Count(); ++i) elements[i].SetHighlight(0);
    if (c.deleted >= 0) elements[c.deleted].SetDeleted(true);
    // A tolerance of 0 joins nothing, since ends must be strictly closer than it. An end search of
    // 3 still takes element 3 but not element 4. A start search of 4 leaves only the left line,
    // which does not touch (10, 0).
    s.ChainTolerance = c.tolerance;
    canvas.MakeElementChain(elements[0], nullptr, TDPoint{0, 0, 0}, c.startSearch, c.endSearch);
    EXPECT_EQ(Tags(), c.tags);
    if (c.deleted >= 0) elements[c.deleted].SetDeleted(false);
  }
}

TEST_F(ConstructionTest, ChainJoinsArcsByTheirEndPoints) {
  canvas.MakeLine(-10, 0, 0, 0, 0, 0);
  // The centre (10, 0) with radius 10 puts 180 at (0, 0) and 270 at (10, -10).
  canvas.MakeArc(1, 10, 0, 0, 10, 180, 270);  // from (0,0) to (10,-10)
  canvas.MakeLine(10, -10, 0, 20, -10, 0);
  canvas.MakeElementChain(elements[0], nullptr, TDPoint{-10, 0, 0}, 0, 0);
  ASSERT_EQ(canvas.ElementChain().Count(), 3);
  EXPECT_NEAR(canvas.ElementChain().ChainEndPoint().x, 20, 1E-9);
  EXPECT_NEAR(canvas.ElementChain().ChainEndPoint().y, -10, 1E-9);
}

// Entries for elements 0 to 301 make 302. The last of them ends at x 302.
TEST_F(ConstructionTest, ChainStopsAfterThreeHundredAndOneFollowers) {
  for (int i = 0; i < 400; ++i) canvas.MakeLine(i, 0, 0, i + 1, 0, 0);
  canvas.MakeElementChain(elements[0], nullptr, TDPoint{0, 0, 0}, 0, 0);
  EXPECT_EQ(canvas.ElementChain().Count(), 302);
  // The running end point had already moved to the far end of the last element.
  EXPECT_EQ(canvas.ElementChain().ChainEndPoint().x, 302);
}

// The second line starts about 149990 beyond the first one's end, which is well past the 100000
// planar cut-off, and it is not joined.
TEST_F(ConstructionTest, ChainDoesNotJoinEndsBeyondThePlanarCutOff) {
  canvas.MakeLine(0, 0, 0, 10, 0, 0);
  canvas.MakeLine(150000, 0, 0, 150010, 0, 0);
  canvas.MakeElementChain(elements[0], nullptr, TDPoint{0, 0, 0}, 0, 0);
  EXPECT_EQ(canvas.ElementChain().Count(), 1);
  EXPECT_EQ(canvas.ElementChain().ChainEndPoint().x, 10);
}

// A point starts a chain but nothing joins to it. The start point is the point's own x of 10,
// while the end point is the one passed in.
TEST_F(ConstructionTest, ChainFromAnElementThatIsNeitherLineNorArcHoldsItAlone) {
  canvas.MakePoint(10, 0, 0);
  canvas.MakeLine(10, 0, 0, 20, 0, 0);
  canvas.MakeElementChain(elements[0], nullptr, TDPoint{9, 1, 2}, 0, 0);
  ASSERT_EQ(canvas.ElementChain().Count(), 1);
  EXPECT_EQ(canvas.ElementChain().ChainStartPoint().x, 10);
  EXPECT_EQ(canvas.ElementChain().ChainEndPoint().x, 9);
  EXPECT_EQ(canvas.ElementChain().ChainEndPoint().z, 2);
}

// Starting from the chain's own first entry rebuilds the same chain after the group is cleared.
TEST_F(ChainTest, ChainCanStartFromOneOfItsOwnEntries) {
  canvas.MakeElementChain(elements[0], nullptr, TDPoint{0, 0, 0}, 0, 0);
  canvas.ClearGroup();
  canvas.MakeElementChain(canvas.ElementChain()[0], nullptr, TDPoint{0, 0, 0}, 0, 0);
  EXPECT_EQ(Tags(), (std::vector<intptr_t>{0, 3, 1, 4}));
}

// With the left line given as the end element, the chain still reaches it without taking the start
// element a second time.
TEST_F(ChainTest, WithAnEndElementTheStartIsNotExcludedButStaysMarked) {
  canvas.MakeElementChain(elements[0], &elements[4], TDPoint{0, 0, 0}, 0, 0);
  // The start element carries Highlight 8, so it is still not taken twice.
  EXPECT_EQ(Tags(), (std::vector<intptr_t>{0, 3, 1, 4}));
}

}  // namespace
