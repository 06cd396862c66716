// Calculator measures, element records, closest ends and the chain containment tests.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "calc/CadCalc.h"
#include "tests/calc/CalcTestSupport.h"

using namespace calctest;

namespace {

// Appends a line element that keeps its start x and y in coordinate slots 1 and 2 and its end x
// and y in slots 4 and 5, the same slot order LineFromElement reads back in
// RecordsFromElementSlots; the z slots 3 and 6 are not set here.
void AddLine(TElements& chain, double x1, double y1, double x2, double y2) {
  TElement& e = chain.Add();
  e.SetEtype(code(ElementType::Line));
  e.SetCoord(1, x1);
  e.SetCoord(2, y1);
  e.SetCoord(4, x2);
  e.SetCoord(5, y2);
}

// Appends an arc element with its centre in slots 1 and 2, radius in slot 4 and start and end
// angles in degrees in slots 5 and 6, matching the order ArcFromElement reads.
void AddArc(TElements& chain, double cx, double cy, double r, double sa, double ea) {
  TElement& e = chain.Add();
  e.SetEtype(code(ElementType::Arc));
  e.SetCoord(1, cx);
  e.SetCoord(2, cy);
  e.SetCoord(4, r);
  e.SetCoord(5, sa);
  e.SetCoord(6, ea);
}

// A closed square of lines from (x, y), each side drawn from the previous corner.
void AddSquare(TElements& chain, double x, double y, double side) {
  // Each side starts where the previous one ended, so the chain runs (x, y), (x + side, y), (x +
  // side, y + side), (x, y + side) and back to its start.
  AddLine(chain, x, y, x + side, y);
  AddLine(chain, x + side, y, x + side, y + side);
  AddLine(chain, x + side, y + side, x, y + side);
  AddLine(chain, x, y + side, x, y);
}

double Inside(const TDPoint& p, const TElements& chain) {
  // Turns the Boolean into 1 or 0 so a containment result can sit in a CheckTable row, which
  // compares only vectors of doubles.
  return TCadCalc::PointInsideChain(p, chain) ? 1 : 0;
}

}  // namespace

TEST(CadCalcMeasures, EdgeCases) {
  using T = TCadCalc;
  TElements square;
  AddSquare(square, 0, 0, 10);
  TElements circle;
  AddArc(circle, 0, 0, 5, 0, 360);
  // Only the end x is set; the expected end points below, (0, 0, 0) and (10, 0, 0), show the unset
  // slots read as 0, so this line runs from the origin to (10, 0).
  TElement line;
  line.SetEtype(code(ElementType::Line));
  line.SetCoord(4, 10);

  // GetArcAngle measures the sweep from start to end through increasing angles, so 350 to 10 wraps
  // through 0 to give 20, and equal angles give a full 360 rather than 0. GetArcLength(10, 0, 90)
  // is 10 times 90 degrees in radians, 10 × π/2 = 5π. The square rows show a point on its upper
  // edge counts as inside while one on its lower edge does not.
  CheckTable({
      {"GetArcAngle(0, 90)", [] { return std::vector{T::GetArcAngle(0, 90)}; }, {90}},
      {"GetArcAngle(350, 10)", [] { return std::vector{T::GetArcAngle(350, 10)}; }, {20}},
      {"GetArcAngle(10, 350)", [] { return std::vector{T::GetArcAngle(10, 350)}; }, {340}},
      {"GetArcAngle(45, 45)", [] { return std::vector{T::GetArcAngle(45, 45)}; }, {360}},
      {"GetArcLength of a quarter circle",
       [] { return std::vector{T::GetArcLength(10, 0, 90)}; },
       {5 * std::numbers::pi},
       1E-12},
      {"GetVertexAngle of a right angle",
       [] { return std::vector{T::GetVertexAngle(1, 0, 0, 0, 0, 0, 0, 1, 0)}; },
       {90},
       1E-9},
      {"GetVertexAngle with a leg of length 0",
       [] { return std::vector{T::GetVertexAngle(0, 0, 0, 0, 0, 0, 0, 1, 0)}; },
       {0}},
      {"AngleOfLine to (1, 1)",
       [] { return std::vector{T::AngleOfLine(L(0, 0, 1, 1))}; },
       {45},
       3E-9},
      {"AngleOfLine to (-1, 1)",
       [] { return std::vector{T::AngleOfLine(L(0, 0, -1, 1))}; },
       {135},
       3E-9},
      {"AngleOfLine to (-1, -1)",
       [] { return std::vector{T::AngleOfLine(L(0, 0, -1, -1))}; },
       {225},
       3E-9},
      {"AngleOfLine to (1, -1)",
       [] { return std::vector{T::AngleOfLine(L(0, 0, 1, -1))}; },
       {315},
       3E-9},
      {"AngleOfLine to (1, 0)", [] { return std::vector{T::AngleOfLine(L(0, 0, 1, 0))}; }, {0}},
      {"AngleOfLine to (0, 1)", [] { return std::vector{T::AngleOfLine(L(0, 0, 0, 1))}; }, {90}},
      {"MidArc of the upper half",
       [] { return V(T::MidArc(C(0, 0, 2, 0, 180))); },
       {0, 2, 0},
       1E-8},
      {"MidArc of the right half",
       [] { return V(T::MidArc(C(0, 0, 2, 270, 90))); },
       {2, 0, 0},
       1E-8},
      {"GetArcEndPoints of radius 0 writes nothing",
       [] {
         // The points start as 7s and 8s so the check can tell a written point from an untouched
         // one; a result of 0 with both left as they were shows radius 0 is refused.
         TDPoint p1{7, 7, 7}, p2{8, 8, 8};
         const int r = T::GetArcEndPoints(C(1, 1, 0), p1, p2);
         return std::vector{double(r), p1.x, p1.y, p1.z, p2.x, p2.y, p2.z};
       },
       {0, 7, 7, 7, 8, 8, 8}},
      {"square: centre inside", [&] { return std::vector{Inside(P(5, 5), square)}; }, {1}},
      {"square: right of it outside", [&] { return std::vector{Inside(P(15, 5), square)}; }, {0}},
      {"square: upper edge inside", [&] { return std::vector{Inside(P(5, 10), square)}; }, {1}},
      {"square: lower edge outside", [&] { return std::vector{Inside(P(5, 0), square)}; }, {0}},
      {"one arc: inside its circle", [&] { return std::vector{Inside(P(3, 0), circle)}; }, {1}},
      {"one arc: on its circle is outside",
       [&] { return std::vector{Inside(P(5, 0), circle)}; },
       {0}},
      {"LineInRect overlapping",
       [] {
         // The rectangle is given as left 0, top 0, right 10, bottom 10; the segment from (5, 5)
         // to (20, 20) starts inside it and counts as 1.
         return std::vector{
             double(T::LineInRect(TRectF{0, 0, 10, 10}, TPointF{5, 5}, TPointF{20, 20}))};
       },
       {1}},
      {"LineInRect with the points reversed",
       [] {
         // The same segment with its points swapped gives 0, so the result depends on which point
         // comes first and not only on where the segment lies.
         return std::vector{
             double(T::LineInRect(TRectF{0, 0, 10, 10}, TPointF{20, 20}, TPointF{5, 5}))};
       },
       {0}},
      {"LineInRect touching along an edge",
       [] {
         // This segment meets the rectangle only at (10, 0) and then leaves it; such a touch
         // counts as 0.
         return std::vector{
             double(T::LineInRect(TRectF{0, 0, 10, 10}, TPointF{10, 0}, TPointF{20, 10}))};
       },
       {0}},
      {"GetClosestEndPoint near the start",
       [&] {
         TDPoint p{7, 7, 7};
         // The pick (2, 3) lies 3.6 from the start and 8.5 from the end, so the start (0, 0, 0) is
         // written and 1 returned.
         return V(T::GetClosestEndPoint(line, P(2, 3), p), p);
       },
       {1, 0, 0, 0}},
      {"GetClosestEndPoint near the end",
       [&] {
         TDPoint p{7, 7, 7};
         // The pick (8, 3) is nearer the end, so (10, 0, 0) is written.
         return V(T::GetClosestEndPoint(line, P(8, 3), p), p);
       },
       {1, 10, 0, 0}},
      {"GetClosestEndPoint from the middle takes the end",
       [&] {
         TDPoint p{7, 7, 7};
         // The pick (5, 3) lies √34 from both ends; the tie goes to the end point.
         return V(T::GetClosestEndPoint(line, P(5, 3), p), p);
       },
       {1, 10, 0, 0}},
  });
}

TEST(CadCalcMeasures, ChainInsideChain) {
  // The empty chain has no elements and no start point and is used on both sides below.
  TElementChain large, small, straddling, empty;
  AddSquare(large, 0, 0, 10);
  // The start point is a corner of the square; containment walks each chain from its start.
  large.SetChainStartPoint(P(0, 0));
  AddSquare(small, 2, 2, 3);
  small.SetChainStartPoint(P(2, 2));
  // The quadrilateral (2, 2), (5, 2), (12, 5), (2, 5) has one corner at x 12, past the large
  // square's right side at x 10, while its other corners lie inside.
  AddLine(straddling, 2, 2, 5, 2);
  AddLine(straddling, 5, 2, 12, 5);
  AddLine(straddling, 12, 5, 2, 5);
  AddLine(straddling, 2, 5, 2, 2);
  straddling.SetChainStartPoint(P(2, 2));

  // Each case holds references to the chains above, which live until the end of this test.
  const struct {
    const char* name;
    const TElementChain& inside;
    const TElementChain& outside;
    bool want;
  } cases[] = {
      {"small square in a large one", small, large, true},
      {"one corner outside", straddling, large, false},
      {"empty inside chain", empty, large, false},
      {"empty outside chain", small, empty, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TCadCalc::ChainInsideChain(c.inside, c.outside), c.want);
  }
}

// The walk follows the chain from its start whatever way each line is drawn,
// and tests the middle of every arc too.
TEST(CadCalcMeasures, ChainInsideChainWalksLinesAndArcs) {
  TElementChain frame;
  AddSquare(frame, 0, 0, 10);
  frame.SetChainStartPoint(P(0, 0));

  TElementChain reversed;  // (2, 2) (5, 2) (5, 5) (2, 5), every line drawn backwards
  AddLine(reversed, 5, 2, 2, 2);
  AddLine(reversed, 5, 5, 5, 2);
  AddLine(reversed, 2, 5, 5, 5);
  AddLine(reversed, 2, 2, 2, 5);
  reversed.SetChainStartPoint(P(2, 2));
  // The walk must still pass along the lines even though each is drawn against the order in which
  // the chain visits its corners.
  EXPECT_TRUE(TCadCalc::ChainInsideChain(reversed, frame));

  // A half disc whose ends lie inside but whose middle (5, 9) does not fit under y = 8.
  TElementChain lowFrame;
  AddLine(lowFrame, 0, 0, 10, 0);
  AddLine(lowFrame, 10, 0, 10, 8);
  AddLine(lowFrame, 10, 8, 0, 8);
  AddLine(lowFrame, 0, 8, 0, 0);
  TElementChain halfDisc;
  // Centre (5, 5), radius 4, from 0 to 180 degrees: the arc runs from (9, 5) over (5, 9) to (1,
  // 5), and the line closes it back to (9, 5), the chain's start.
  AddArc(halfDisc, 5, 5, 4, 0, 180);
  AddLine(halfDisc, 1, 5, 9, 5);
  halfDisc.SetChainStartPoint(P(9, 5));
  // The highest point (5, 9) stays below the frame's top at y 10.
  EXPECT_TRUE(TCadCalc::ChainInsideChain(halfDisc, frame));
  // Both ends (9, 5) and (1, 5) lie inside the 8-high frame, so only the arc's middle (5, 9) can
  // make this false.
  EXPECT_FALSE(TCadCalc::ChainInsideChain(halfDisc, lowFrame));
}

TEST(CadCalcMeasures, PointInsideChainWithArcsAndDegenerateArcs) {
  // Upper half disc of radius 5: its arc counts as two chords through (0, 5).
  TElements halfDisc;
  // The arc runs from (5, 0) up to (-5, 0) and the line closes the half disc along the x axis.
  AddArc(halfDisc, 0, 0, 5, 0, 180);
  AddLine(halfDisc, -5, 0, 5, 0);
  const struct {
    const char* name;
    TDPoint p;
    bool want;
  } cases[] = {{"inside", P(0, 2), true},
               {"below", P(0, -1), false},
               {"left of it", P(-6, 1), false},
               {"under the apex", P(0, 4.9), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TCadCalc::PointInsideChain(c.p, halfDisc), c.want);
  }

  // An arc of radius 0 is a point of the chain and adds no crossing.
  TElements square;
  AddSquare(square, 0, 0, 10);
  // One dot lies to the right of (5, 5) and (15, 5) at their height, the other between (-5, 3) and
  // (1, 3) at theirs, so a crossing counted for either dot would change an expected result.
  AddArc(square, 20, 5, 0, 0, 90);
  AddArc(square, -3, 3, 0, 45, 270);
  EXPECT_TRUE(TCadCalc::PointInsideChain(P(5, 5), square));
  EXPECT_TRUE(TCadCalc::PointInsideChain(P(1, 3), square));
  EXPECT_FALSE(TCadCalc::PointInsideChain(P(15, 5), square));
  EXPECT_FALSE(TCadCalc::PointInsideChain(P(-5, 3), square));

  // Other element types add nothing; an empty chain holds nothing.
  TElements empty;
  EXPECT_FALSE(TCadCalc::PointInsideChain(P(0, 0), empty));
  TElements points;
  // A Point element with only its type set; the chain has elements but nothing that can bound an
  // area.
  points.Add().SetEtype(code(ElementType::Point));
  EXPECT_FALSE(TCadCalc::PointInsideChain(P(0, 0), points));
}

TEST(CadCalcMeasures, ClosestPointsOfElements) {
  TElement point, line, arc, text;
  point.SetEtype(code(ElementType::Point));
  point.SetCoord(1, 1);
  point.SetCoord(2, 2);
  point.SetCoord(3, 3);
  line.SetEtype(code(ElementType::Line));
  line.SetCoord(4, 10);
  // The line runs from the origin to (10, 0) with z 5 at its end, since slot 6 is the end z.
  line.SetCoord(6, 5);
  arc.SetEtype(code(ElementType::Arc));
  // Centre (0, 0, 4), radius 5, sweeping 0 to 90 degrees; the expected z of 4 in every arc result
  // comes from the centre.
  arc.SetCoord(3, 4);
  arc.SetCoord(4, 5);
  arc.SetCoord(5, 0);
  arc.SetCoord(6, 90);
  text.SetEtype(code(ElementType::Text));

  const struct {
    const char* name;
    const TElement& e;
    TDPoint pick;
    TDPoint closest, end;
  } cases[] = {
      {"point", point, P(9, 9), P(1, 2, 3), P(1, 2, 3)},
      {"line", line, P(3, 4), P(3, 0, 0), P(0, 0, 0)},
      {"arc as its full circle", arc, P(-9, 0), P(-5, 0, 4), P(0, 5, 4)},
      {"arc near its start", arc, P(9, 1), P(4.969418, 0.552158, 4), P(5, 0, 4)},
      {"text leaves the point", text, P(1, 1), P(7, 7, 7), P(7, 7, 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both outputs start as 7s so an untouched output is visible as (7, 7, 7).
    TDPoint closest{7, 7, 7}, end{7, 7, 7};
    EXPECT_EQ(TCadCalc::GetClosestPoint(c.e, c.pick, closest), 1);
    EXPECT_EQ(TCadCalc::GetClosestEndPoint(c.e, c.pick, end), 1);
    EXPECT_NEAR(closest.x, c.closest.x, 1E-4);
    EXPECT_NEAR(closest.y, c.closest.y, 1E-4);
    EXPECT_NEAR(closest.z, c.closest.z, 1E-12);
    EXPECT_NEAR(end.x, c.end.x, 1E-6);
    EXPECT_NEAR(end.y, c.end.y, 1E-6);
    EXPECT_NEAR(end.z, c.end.z, 1E-12);
  }

  // An arc of radius 0 ends at its centre.
  TElement dot;
  dot.SetEtype(code(ElementType::Arc));
  // Only the centre is set, so the radius slot reads 0.
  dot.SetCoord(1, 4);
  dot.SetCoord(2, -2);
  TDPoint end{7, 7, 7};
  TCadCalc::GetClosestEndPoint(dot, P(9, 9), end);
  EXPECT_EQ(end.x, 4);
  EXPECT_EQ(end.y, -2);
}

TEST(CadCalcMeasures, RecordsFromElementSlots) {
  TElement e;
  e.SetEtype(code(ElementType::Text));  // the type plays no part
  // Slots 1 to 6 hold 1.5, 3, 4.5, 6, 7.5 and 9, so each record shows which slot lands in which
  // field.
  for (int i = 1; i <= 6; ++i) e.SetCoord(i, i * 1.5);
  EXPECT_EQ(V(TCadCalc::PointFromElement(e)), (std::vector{1.5, 3.0, 4.5}));
  const TDLine l = TCadCalc::LineFromElement(e);
  // V with a result of 0 prepends a placeholder so the whole line, Point1 then Point2, can be
  // compared as one vector.
  EXPECT_EQ(V(0, l), (std::vector{0.0, 1.5, 3.0, 4.5, 6.0, 7.5, 9.0}));
  const TDArc a = TCadCalc::ArcFromElement(e);
  // The same six slots land in centre x, y, z, radius, start angle and end angle.
  EXPECT_EQ(V(0, a), (std::vector{0.0, 1.5, 3.0, 4.5, 6.0, 7.5, 9.0}));
}

TEST(CadCalcMeasures, LengthsAndAnglesAtTheirLimits) {
  using T = TCadCalc;
  // Unlike Distance, Distance3D has no cut-off, so (3E5, 0, 4E5) gives 5E5. A negative radius
  // counts by its size, and a span of 0 to 720 comes back as 720.
  CheckTable({
      {"GetArcAngle does not normalise", [] { return std::vector{T::GetArcAngle(0, 720)}; }, {720}},
      {"GetArcLength of a sweep of 0 is 0",
       [] { return std::vector{T::GetArcLength(10, 360, 0)}; },
       {0}},
      {"GetArcLength of a negative radius",
       [] { return std::vector{T::GetArcLength(-10, 0, 90)}; },
       {5 * std::numbers::pi},
       1E-12},
      {"GetVertexAngle of legs in one direction",
       [] { return std::vector{T::GetVertexAngle(1, 1, 1, 0, 0, 0, 3, 3, 3)}; },
       {0}},
      {"GetVertexAngle of opposite legs",
       [] { return std::vector{T::GetVertexAngle(0.1, 0.7, 0.3, 0, 0, 0, -0.3, -2.1, -0.9)}; },
       {180},
       1E-8},
      {"Distance3D has no cut-off",
       [] { return std::vector{T::Distance3D(P(0, 0, 0), P(3E5, 0, 4E5))}; },
       {5E5}},
      {"GetLineLength is measured in 3D",
       [] {
         // √(2² + 3² + 6²) = √49 = 7, so z is part of the length.
         return std::vector{T::GetLineLength(TDLine{P(0, 0, 0), P(2, 3, 6)})};
       },
       {7}},
      {"GetArcEndPoints writes x and y only",
       [] {
         TDPoint p1{7, 7, 7}, p2{8, 8, 8};
         // Centre (1, 1, 5) with radius 2 puts the start at 0 degrees on (3, 1) and the end at 90
         // degrees on (1, 3); the z fields keep their 7 and 8, and the centre's z 5 appears in
         // neither.
         const int r = T::GetArcEndPoints(TDArc{P(1, 1, 5), 2, 0, 90}, p1, p2);
         return std::vector{double(r), p1.x, p1.y, p1.z, p2.x, p2.y, p2.z};
       },
       {1, 3, 1, 7, 1, 3, 8},
       1E-8},
      {"MidArc of radius 0 is the origin",
       [] {
         // Radius 0 gives (0, 0, 0), not the centre (3, 3, 3).
         return V(T::MidArc(TDArc{P(3, 3, 3), 0, 0, 90}));
       },
       {0, 0, 0}},
  });
}
