// Calculator arc constructions: by centre, through points, tangent arcs and fillets.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/CadCalc.h"
#include "tests/calc/CalcTestSupport.h"

using namespace calctest;

namespace {

const double kRoot2 = std::sqrt(2.0);

// Appends b to a copy of a, so a result and two arcs compare as one flat list, as the
// ArcThrough2Points rows do.
std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Distance between two centres in the plane, with z ignored; the fillet checks compare it with the
// sum or the difference of two radii to show that two circles touch.
double CentreDistance(const TDArc& a, const TDArc& b) {
  return std::hypot(a.Center.x - b.Center.x, a.Center.y - b.Center.y);
}

}  // namespace

TEST(CadCalcArcs, EdgeCases) {
  using T = TCadCalc;
  // Every field is 7, so a row that expects only 7s after its code shows that the construction
  // left the output arc alone when it failed.
  const TDArc untouched{P(7, 7, 7), 7, 7, 7};
  CheckTable({
      {"ArcCenterPoint through (3, 4)",
       [] {
         TDArc a;
         // The centre stays at (0, 0) and the radius is the distance to (3, 4), hypot(3, 4) = 5;
         // the angles 10 and 20 pass through unchanged.
         return V(T::ArcCenterPoint(P(0, 0), P(3, 4), 10, 20, a), a);
       },
       {0, 0, 0, 0, 5, 10, 20}},
      {"ArcCenterTanLine to the x axis",
       [] {
         TDArc a;
         // The line is y = 0, so the radius is the centre's height above it, 5.
         return V(T::ArcCenterTanLine(P(0, 5), L(-10, 0, 10, 0), 0, 90, a), a);
       },
       {0, 0, 5, 0, 5, 0, 90},
       5E-6},
      {"ArcCenterTanLine with the centre on the line has radius 0",
       [] {
         TDArc a;
         T::ArcCenterTanLine(P(3, 0), L(-10, 0, 10, 0), 0, 90, a);
         return std::vector{a.r};
       },
       {0}},
      {"Arc3Points on the unit circle",
       [] {
         TDArc a;
         // All three points lie 1 from the origin, so the centre is (0, 0) and the radius is 1.
         return V(T::Arc3Points(P(1, 0), P(0, 1), P(-1, 0), 0, 180, a), a);
       },
       {0, 0, 0, 0, 1, 0, 180},
       1E-12},
      {"Arc3Points on one line gives 908",
       [=] {
         TDArc a = untouched;
         // (0, 0), (1, 1) and (2, 2) all lie on y = x, and no circle passes through them, so the
         // arc must keep its 7s.
         return V(T::Arc3Points(P(0, 0), P(1, 1), P(2, 2), 0, 180, a), a);
       },
       {908, 7, 7, 7, 7, 7, 7}},
      {"Arc3Points with two equal points takes the third as diameter",
       [] {
         TDArc a;
         // The first two points differ only in z, so only (0, 0) and (4, 0) remain; the circle
         // with these as a diameter has centre (2, 0) and radius 2, and its z is expected to be 0
         // rather than the first point's 5.
         return V(T::Arc3Points(P(0, 0, 5), P(0, 0), P(4, 0), 0, 180, a), a);
       },
       {0, 2, 0, 0, 2, 0, 180}},
      {"ArcThrough2Points gives both centres",
       [] {
         TDArc a1, a2;
         // The chord from (0, 0) to (6, 0) has midpoint (3, 0) and half-length 3; with radius 5
         // each centre stands sqrt(25 - 9) = 4 off the chord, which gives (3, 4) and (3, -4).
         const int r = T::ArcThrough2Points(P(0, 0), P(6, 0), 5, 0, 90, a1, a2);
         return Join(V(r, a1), V(0, a2));
       },
       {0, 3, 4, 0, 5, 0, 90, 0, 3, -4, 0, 5, 0, 90},
       1E-9},
      {"ArcThrough2Points with too small a radius gives -1",
       [=] {
         TDArc a1 = untouched, a2 = untouched;
         // Radius 2 is smaller than the half-chord 3, so no circle reaches both points; the result
         // is -1 and both arcs keep their 7s.
         const int r = T::ArcThrough2Points(P(0, 0), P(6, 0), 2, 0, 90, a1, a2);
         return Join(V(r, a1), V(0, a2));
       },
       {-1, 7, 7, 7, 7, 7, 7, 0, 7, 7, 7, 7, 7, 7}},
      {"ArcTan2Lines fillets the axes",
       [] {
         TDArc a;
         // The fillet of radius 1 in the quadrant where the picks lie, between y = 0 and x = 0,
         // has its centre 1 from each axis, at (1, 1).
         return V(T::ArcTan2Lines(L(0, 0, 10, 0), L(0, 0, 0, 10), 1, 0, 90, P(5, 1), P(1, 5), a),
                  a);
       },
       {0, 1, 1, 0, 1, 0, 90},
       5E-6},
      {"ArcTan2Lines of parallel lines gives 902",
       [=] {
         TDArc a = untouched;
         // y = 0 and y = 5 never meet, so there is no corner to fillet.
         return V(T::ArcTan2Lines(L(0, 0, 10, 0), L(0, 5, 10, 5), 1, 0, 90, P(5, 1), P(5, 4), a),
                  a);
       },
       {902, 7, 7, 7, 7, 7, 7}},
      {"ArcTanLinePoint through (0, 1) on the x axis",
       [] {
         TDArc a;
         // The centre must lie 1 above the line, on the pick's side, and 1 from (0, 1); (1, 1)
         // meets both conditions.
         return V(T::ArcTanLinePoint(L(0, 0, 10, 0), P(5, 1), P(0, 1), 1, 0, 360, a), a);
       },
       {0, 1, 1, 0, 1, 0, 360},
       5E-6},
      {"ArcTanLinePoint with the point beyond the diameter gives 904",
       [=] {
         TDArc a = untouched;
         // (0, 3) is 3 from the line, beyond the diameter 2 that an arc of radius 1 touching the
         // line can reach.
         return V(T::ArcTanLinePoint(L(0, 0, 10, 0), P(5, 1), P(0, 3), 1, 0, 360, a), a);
       },
       {904, 7, 7, 7, 7, 7, 7}},
      {"ArcCenterTanArc touches the near side",
       [] {
         TDArc a;
         // The centre (10, 0) is 10 from the circle's centre; the pick (1, 0) lies toward the near
         // side, so the radius is 10 - 2 = 8.
         T::ArcCenterTanArc(P(1, 0), P(10, 0), C(0, 0, 2), 0, 360, a);
         return std::vector{a.r};
       },
       {8}},
      {"ArcCenterTanArc touches the far side",
       [] {
         TDArc a;
         // The pick (-5, 0) lies past the circle's centre, which selects the far side: 10 + 2 =
         // 12.
         T::ArcCenterTanArc(P(-5, 0), P(10, 0), C(0, 0, 2), 0, 360, a);
         return std::vector{a.r};
       },
       {12}},
      {"ArcTan3Lines gives the inscribed circle",
       [] {
         TDArc a;
         // The three lines bound the triangle (0, 0), (2, 0), (0, 2), with legs 2 and hypotenuse
         // sqrt(8); its inradius is (2 + 2 - sqrt(8)) / 2 = 2 - kRoot2, and the centre lies that
         // far from both axes.
         return V(
             T::ArcTan3Lines(L(0, 0, 10, 0), L(0, 0, 0, 10), L(0, 2, 2, 0), P(0.5, 0.5), 0, 360, a),
             a);
       },
       {0, 2 - kRoot2, 2 - kRoot2, 0, 2 - kRoot2, 0, 360},
       3E-6},
  });
}

// The fillets and tangent arcs touch what they were built on.
TEST(CadCalcArcs, FilletsTouchBothElements) {
  // Each row gives two lines, a fillet radius and one pick point per line; the picks choose which
  // of the angles between the lines holds the fillet, and the last row puts one pick on the far
  // side of its line.
  const struct {
    const char* name;
    TDLine l1, l2;
    double radius;
    TDPoint pick1, pick2;
  } lines[] = {
      {"right angle", L(0, 0, 10, 0), L(0, 0, 0, 10), 1, P(5, 1), P(1, 5)},
      {"obtuse corner", L(0, 0, 10, 0), L(0, 0, -10, 10), 2, P(-5, 1), P(-4, 6)},
      {"acute corner away from the origin", L(50, 50, 60, 52), L(50, 50, 58, 59), 0.5, P(58, 53),
       P(55, 55)},
      {"far side of one line", L(0, 0, 10, 0), L(0, 0, 0, 10), 1, P(5, -1), P(1, 5)},
  };
  for (const auto& c : lines) {
    SCOPED_TRACE(c.name);
    TDArc a;
    ASSERT_EQ(TCadCalc::ArcTan2Lines(c.l1, c.l2, c.radius, 0, 90, c.pick1, c.pick2, a), 0);
    // A fillet that touches a line has its centre exactly one radius from that line.
    EXPECT_NEAR(OffLine(c.l1, a.Center), c.radius, 1E-5);
    EXPECT_NEAR(OffLine(c.l2, a.Center), c.radius, 1E-5);
  }

  {
    SCOPED_TRACE("line and arc, outside the arc");
    const TDArc arc = C(0, 0, 5);
    // The output arc starts at z 3, and the check below expects ArcTanLineArc to leave that z as
    // it was.
    TDArc a{P(0, 0, 3), 0, 0, 0};
    TCadCalc::ArcTanLineArc(L(-20, 7, 20, 7), arc, 1.5, 0, 90, P(3, 6), P(4, 6), a);
    EXPECT_NEAR(OffLine(L(-20, 7, 20, 7), a.Center), 1.5, 1E-5);
    // The fillet lies outside the arc and touches it from outside, so the centres are 5 + 1.5 =
    // 6.5 apart.
    EXPECT_NEAR(CentreDistance(a, arc), 5 + 1.5, 1E-5);
    EXPECT_EQ(a.Center.z, 3);
  }
  {
    SCOPED_TRACE("line and arc, inside the arc");
    const TDArc arc = C(0, 0, 10);
    TDArc a;
    TCadCalc::ArcTanLineArc(L(-20, 0, 20, 0), arc, 2, 0, 90, P(6, 1), P(6, 2), a);
    EXPECT_NEAR(OffLine(L(-20, 0, 20, 0), a.Center), 2, 1E-5);
    // The fillet lies inside the arc and touches it from inside, so the centres are 10 - 2 = 8
    // apart.
    EXPECT_NEAR(CentreDistance(a, arc), 10 - 2, 1E-5);
  }
  {
    SCOPED_TRACE("two arcs");
    const TDArc a1 = C(0, 0, 3), a2 = C(10, 1, 4);
    TDArc a;
    // Widening each circle by the fillet radius gives radii 5 and 6; the points where those
    // widened circles cross are the possible centres.
    ASSERT_EQ(TCadCalc::ArcTan2Arcs(a1, a2, 2, 0, 90, P(0, 0), P(0, 0), a), 0);
    EXPECT_NEAR(CentreDistance(a, a1), 3 + 2, 1E-6);
    EXPECT_NEAR(CentreDistance(a, a2), 4 + 2, 1E-6);
    EXPECT_GT(a.Center.y, 0.5);  // the intersection with the greater y
  }
  {
    SCOPED_TRACE("two arcs too far apart for the radius");
    TDArc a{P(7, 7, 7), 7, 7, 7};
    // Widened by 2, the circles reach only 3 from (0, 0) and from (20, 0), too little to meet
    // across a gap of 20, so 905 comes back and the radius keeps its 7.
    EXPECT_EQ(TCadCalc::ArcTan2Arcs(C(0, 0, 1), C(20, 0, 1), 2, 0, 90, P(0, 0), P(0, 0), a), 905);
    EXPECT_EQ(a.r, 7);
  }
  {
    SCOPED_TRACE("three lines");
    const TDLine l1 = L(0, 0, 10, 0), l2 = L(0, 0, 3, 9), l3 = L(10, 0, 2, 8);
    TDArc a;
    ASSERT_EQ(TCadCalc::ArcTan3Lines(l1, l2, l3, P(0, 0), 0, 360, a), 0);
    // A circle that touches all three lines has its centre a.r from each of them.
    for (const TDLine& l : {l1, l2, l3}) EXPECT_NEAR(OffLine(l, a.Center), a.r, 1E-5);
  }
}

TEST(CadCalcArcs, ArcsThroughAPointTouchingALineOrAnArc) {
  const struct {
    const char* name;
    TDLine line;
    TDPoint pick, point;
    double radius;
  } lines[] = {
      {"pick to the right", L(0, 0, 10, 0), P(5, 1), P(0, 1), 1},
      {"pick to the left, slanted line", L(0, 0, 10, 5), P(-5, 5), P(2, 4), 3},
      {"almost the full diameter", L(0, 0, 10, 0), P(5, 1), P(0, 1.999), 1},
  };
  for (const auto& c : lines) {
    SCOPED_TRACE(c.name);
    TDArc a;
    ASSERT_EQ(TCadCalc::ArcTanLinePoint(c.line, c.pick, c.point, c.radius, 0, 360, a), 0);
    EXPECT_NEAR(OffLine(c.line, a.Center), c.radius, 1E-5);
    // The given point must lie on the arc, as well as the arc touching the line.
    EXPECT_LT(OffCircle(a, c.point), 1E-5);
  }

  const struct {
    const char* name;
    TDArc arc;
    TDPoint pick, point;
    double radius;
    bool outside;
  } arcs[] = {
      {"point outside the arc", C(0, 0, 5), P(8, 3), P(8, 0), 2, true},
      {"point inside the arc", C(0, 0, 5), P(2, -1), P(2, 0), 2, false},
      {"point on the arc, pick outside", C(0, 0, 5), P(7, 1), P(5, 0), 1, true},
      {"point on the arc, pick inside", C(0, 0, 5), P(3, 1), P(5, 0), 1, false},
  };
  for (const auto& c : arcs) {
    SCOPED_TRACE(c.name);
    TDArc a;
    ASSERT_EQ(TCadCalc::ArcTanArcPoint(c.arc, c.pick, c.point, c.radius, 0, 360, a), 0);
    EXPECT_LT(OffCircle(a, c.point), 1E-6);
    // Touching from outside puts the centres r + radius apart, and touching from inside puts them
    // r - radius apart; with r 5 and radius 2 that is 7 or 3.
    EXPECT_NEAR(CentreDistance(a, c.arc), c.outside ? c.arc.r + c.radius : c.arc.r - c.radius,
                1E-6);
  }
}

TEST(CadCalcArcs, ArcTanArcPointWithoutSolutionReportsIt) {
  TDArc a{P(7, 7, 7), 7, 7, 7};
  // A radius of 1 cannot reach from (20, 0) to a circle of radius 5 about the origin.
  EXPECT_EQ(TCadCalc::ArcTanArcPoint(C(0, 0, 5), P(20, 1), P(20, 0), 1, 0, 360, a), 905);
  // A construction that fails leaves the output arc as it was, so the radius is still 7.
  EXPECT_EQ(a.r, 7);
}

TEST(CadCalcArcs, ArcCenterTanArcFromInsideHasAPositiveRadius) {
  const struct {
    const char* name;
    TDPoint pick;
    double want;
  } cases[] = {{"near side from inside", P(3.5, 0), 7}, {"far side from inside", P(-9, 0), 13}};
  // The centre (3, 0) lies inside the circle of radius 10; the near side at (10, 0) is 7 away and
  // the far side at (-10, 0) is 13 away, and both radii must come out positive.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDArc a;
    TCadCalc::ArcCenterTanArc(c.pick, P(3, 0), C(0, 0, 10), 0, 360, a);
    EXPECT_DOUBLE_EQ(a.r, c.want);
  }
}

// Three points on one line have no circle, whichever of them comes first.
TEST(CadCalcArcs, Arc3PointsRefusesPointsOnOneLineInAnyOrder) {
  const struct {
    const char* name;
    TDPoint p1, p2, p3;
  } cases[] = {
      {"first point between the others", P(1, 1), P(0, 0), P(2, 2)},
      {"first point between, fractional", P(0.3, 0.3), P(0.1, 0.1), P(0.7, 0.7)},
      {"first point between on a horizontal", P(1, 0), P(0, 0), P(2, 0)},
      {"directions either side of 0 degrees", P(0, 0), P(10, -1E-6), P(20, 1E-6)},
      {"nearly on one line, first in the middle", P(5, 5.0001), P(0, 0), P(10, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDArc a{P(7, 7, 7), 7, 7, 7};
    // The last two cases are slightly off one line, by 1E-6 and by about 7E-5, yet they are still
    // expected to be refused, so the check allows a small tolerance rather than requiring an exact
    // zero.
    EXPECT_EQ(TCadCalc::Arc3Points(c.p1, c.p2, c.p3, 0, 360, a), 908);
    EXPECT_EQ(a.r, 7);
  }
  // A real triangle still gets its circle through all three points.
  TDArc a;
  ASSERT_EQ(TCadCalc::Arc3Points(P(2, 1), P(-3, 4), P(6, 6), 0, 360, a), 0);
  // The circle must pass through every corner of the triangle.
  for (const TDPoint& p : {P(2, 1), P(-3, 4), P(6, 6)}) EXPECT_LT(OffCircle(a, p), 1E-9);
}

TEST(CadCalcArcs, ArcTanLinePointAtTheEdgesOfItsRange) {
  const struct {
    const char* name;
    TDLine line;
    TDPoint pick, point;
    double radius;
    TDPoint want;
  } cases[] = {
      // The point a full diameter from a slanted line: the centre lies on its normal.
      {"point at the full diameter", L(0, 0, 10, 10), P(5, 0), P(-2, 2), kRoot2, P(-1, 1)},
      {"point on the line, pick above", L(0, 0, 10, 0), P(3, 5), P(3, 0), 2, P(3, 2)},
      {"point on the line, pick below", L(0, 0, 10, 0), P(3, -5), P(3, 0), 2, P(3, -2)},
  };
  // For a point on the line, the centre stands straight above or below it at a distance of one
  // radius, at (3, 2) or (3, -2), on the side of the pick.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDArc a;
    ASSERT_EQ(TCadCalc::ArcTanLinePoint(c.line, c.pick, c.point, c.radius, 0, 360, a), 0);
    EXPECT_NEAR(a.Center.x, c.want.x, 1E-5);
    EXPECT_NEAR(a.Center.y, c.want.y, 1E-5);
    EXPECT_NEAR(OffLine(c.line, a.Center), c.radius, 1E-5);
    EXPECT_LT(OffCircle(a, c.point), 1E-5);
  }
}

TEST(CadCalcArcs, ArcTan3LinesWithAParallelPair) {
  const struct {
    const char* name;
    TDLine l1, l2, l3;
    TDPoint pick;
    int result;
    TDPoint centre;
    double radius;
  } cases[] = {
      {"first and second parallel", L(0, 0, 10, 0), L(0, 4, 10, 4), L(0, 0, 0, 10), P(1, 2), 0,
       P(2, 2), 2},
      {"first and third parallel", L(0, 0, 10, 0), L(0, 0, 0, 10), L(0, 4, 10, 4), P(1, 2), 0,
       P(2, 2), 2},
      {"second and third parallel", L(0, 0, 0, 10), L(0, 0, 10, 0), L(0, 4, 10, 4), P(1, 2), 0,
       P(2, 2), 2},
      {"parallels drawn in opposite directions", L(0, 0, 10, 0), L(10, 4, 0, 4), L(0, 0, 0, 10),
       P(1, 2), 0, P(2, 2), 2},
      {"all three parallel", L(0, 0, 10, 0), L(0, 4, 10, 4), L(0, 8, 10, 8), P(1, 2), -1, P(7, 7),
       7},
  };
  // Between y = 0 and y = 4 the radius must be half the gap, 2, and touching x = 0 puts the centre
  // at (2, 2), whichever two of the three lines are the parallel ones.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The 7s let the all-parallel row, which expects -1, also check that the arc kept its centre
    // (7, 7) and radius 7.
    TDArc a{P(7, 7, 7), 7, 7, 7};
    ASSERT_EQ(TCadCalc::ArcTan3Lines(c.l1, c.l2, c.l3, c.pick, 0, 360, a), c.result);
    EXPECT_NEAR(a.Center.x, c.centre.x, 1E-4);
    EXPECT_NEAR(a.Center.y, c.centre.y, 1E-4);
    EXPECT_NEAR(a.r, c.radius, 1E-5);
  }
  // Three lines through one point leave that point with radius 0.
  TDArc a;
  ASSERT_EQ(
      TCadCalc::ArcTan3Lines(L(0, 0, 10, 0), L(0, 0, 10, 10), L(0, 0, -3, 10), P(1, 1), 0, 360, a),
      0);
  EXPECT_NEAR(a.Center.x, 0, 1E-9);
  EXPECT_NEAR(a.Center.y, 0, 1E-9);
  EXPECT_NEAR(a.r, 0, 1E-9);
}

TEST(CadCalcArcs, ChosenValuesOfTheOpenConstructions) {
  using T = TCadCalc;
  CheckTable({
      {"ArcBetween2Points is the circle on the two points as diameter",
       [] {
         TDArc a;
         // The centre is the midpoint of (0, 0, 2) and (6, 8, 4), z included, which is (3, 4, 3);
         // the radius is half their distance of 10.
         return V(T::ArcBetween2Points(P(0, 0, 2), P(6, 8, 4), 10, 20, a), a);
       },
       {0, 3, 4, 3, 5, 10, 20}},
      {"ArcTanLine2Points with the points level",
       [] {
         TDArc a;
         // A circle touching y = 0 with its centre at height r on x = 0 passes through (1, 1) when
         // 1 + (1 - r)^2 = r^2, so r = 1 and the centre is (0, 1).
         return V(T::ArcTanLine2Points(L(-5, 0, 5, 0), P(-1, 1, 3), P(1, 1), 10, 20, a), a);
       },
       {0, 0, 1, 0, 1, 10, 20},
       1E-12},
      {"ArcTanLine2Points below the line",
       [] {
         TDArc a;
         return V(T::ArcTanLine2Points(L(-5, 0, 5, 0), P(-1, -1), P(1, -1), 10, 20, a), a);
       },
       {0, 0, -1, 0, 1, 10, 20},
       1E-12},
      {"ArcTanLine2Points with one point on the line touches there",
       [] {
         TDArc a;
         // (2, 0) lies on the line, so the circle touches there with its centre straight above;
         // passing through (2, 4) then gives centre (2, 2) and radius 2.
         return V(T::ArcTanLine2Points(L(0, 0, 10, 0), P(2, 0), P(2, 4), 0, 90, a), a);
       },
       {0, 2, 2, 0, 2, 0, 90},
       1E-12},
      {"ArcTanLine2Points of two equal solutions takes the one along the line",
       [] {
         TDArc a;
         // With both points on x = 0, (r - 1)^2 = (r - 3)^2 gives r = 2, and then x^2 + 1 = 4
         // gives centres at (±sqrt(3), 2); the expected one is +sqrt(3), the direction from (0, 0)
         // to (10, 0).
         return V(T::ArcTanLine2Points(L(0, 0, 10, 0), P(0, 1), P(0, 3), 0, 90, a), a);
       },
       {0, std::sqrt(3.0), 2, 0, 2, 0, 90},
       1E-12},
      {"ArcTanLine2Points with the points on either side gives 904",
       [] {
         TDArc a{P(7, 7, 7), 7, 7, 7};
         // A circle that touches a line lies wholly on one side of it, so points on both sides
         // allow no such circle.
         return V(T::ArcTanLine2Points(L(0, 0, 10, 0), P(0, 1), P(0, -3), 0, 90, a), a);
       },
       {904, 7, 7, 7, 7, 7, 7}},
      {"ArcTanLine2Points with both points on the line gives 904",
       [] {
         TDArc a{P(7, 7, 7), 7, 7, 7};
         return V(T::ArcTanLine2Points(L(0, 0, 10, 0), P(1, 0), P(3, 0), 0, 90, a), a);
       },
       {904, 7, 7, 7, 7, 7, 7}},
      {"ArcTanLine2Points with equal points gives 903",
       [] {
         TDArc a{P(7, 7, 7), 7, 7, 7};
         return V(T::ArcTanLine2Points(L(0, 0, 10, 0), P(1, 1), P(1, 1), 0, 90, a), a);
       },
       {903, 7, 7, 7, 7, 7, 7}},
      {"ArcTanLine2Points on a line of length 0 gives 903",
       [] {
         TDArc a{P(7, 7, 7), 7, 7, 7};
         return V(T::ArcTanLine2Points(L(1, 1, 1, 1), P(0, 1), P(0, 3), 0, 90, a), a);
       },
       {903, 7, 7, 7, 7, 7, 7}},
      {"Arc3Points with a determinant of exactly 0 gives 908",
       [] {
         // A right triangle so small that its determinant underflows to exactly 0.
         TDArc a{P(7, 7, 7), 7, 7, 7};
         // 1E-300 squared is 1E-600, below the smallest double, so the products in the determinant
         // become 0.
         return V(T::Arc3Points(P(0, 0), P(1E-300, 0), P(0, 1E-300), 0, 90, a), a);
       },
       {908, 7, 7, 7, 7, 7, 7}},
  });
}

// Of the two circles through both points touching the line, the smaller, in either order of the
// points.
TEST(CadCalcArcs, ArcTanLine2PointsTouchesTheLineThroughBothPoints) {
  const struct {
    const char* name;
    TDLine line;
    TDPoint p1, p2;
  } cases[] = {
      {"above the x axis", L(0, 0, 10, 0), P(1, 1), P(3, 2)},
      {"left of a slanted line", L(0, 0, 4, 8), P(-1, 3), P(0, 6)},
      {"right of a line drawn downwards", L(5, 10, 5, -10), P(6, 1), P(9, -2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDArc a;
    ASSERT_EQ(TCadCalc::ArcTanLine2Points(c.line, c.p1, c.p2, 0, 360, a), 0);
    EXPECT_NEAR(OffLine(c.line, a.Center), a.r, 1E-9);
    EXPECT_LT(OffCircle(a, c.p1), 1E-9);
    EXPECT_LT(OffCircle(a, c.p2), 1E-9);
    TDArc swapped;
    // Swapping the two points must give the same radius; only a.r is compared.
    TCadCalc::ArcTanLine2Points(c.line, c.p2, c.p1, 0, 360, swapped);
    EXPECT_NEAR(swapped.r, a.r, 1E-9);
  }
  // Of the circles of radius 1.1754 and 13.82 through (1, 1) and (3, 2), the smaller.
  TDArc a;
  TCadCalc::ArcTanLine2Points(L(0, 0, 10, 0), P(1, 1), P(3, 2), 0, 360, a);
  // (sqrt(10) - 2)^2 is about 1.3509; adding 1 and halving gives about 1.1754.
  EXPECT_NEAR(a.r, (std::pow(std::sqrt(10.0) - 2, 2) + 1) / 2, 1E-9);
}

TEST(CadCalcArcs, OutputZFollowsTheStatedRules) {
  using T = TCadCalc;
  CheckTable({
      {"ArcCenterRad keeps the centre's z",
       [] {
         TDArc a{P(0, 0, 6), 0, 0, 0};
         // The output arc already holds z 6, and the result is expected to keep that z rather than
         // take the centre's 9.
         return V(T::ArcCenterRad(P(1, 2, 9), 3, 10, 20, a), a);
       },
       {0, 1, 2, 6, 3, 10, 20}},
      {"ArcCenterPoint takes Point1's z",
       [] {
         TDArc a;
         T::ArcCenterPoint(P(1, 2, 9), P(4, 6), 0, 0, a);
         return std::vector{a.Center.z};
       },
       {9}},
      {"ArcThrough2Points takes Point1's z",
       [] {
         TDArc a1, a2;
         T::ArcThrough2Points(P(0, 0, 4), P(6, 0, 8), 5, 0, 90, a1, a2);
         return std::vector{a1.Center.z, a2.Center.z};
       },
       {4, 4}},
      {"ArcTan2Arcs takes Arc1's z",
       [] {
         TDArc a;
         T::ArcTan2Arcs(TDArc{P(0, 0, 3), 3, 0, 0}, C(10, 0, 3), 3, 0, 90, P(0, 0), P(0, 0), a);
         return std::vector{a.Center.z};
       },
       {3}},
      {"Arc3Points, ArcTan2Lines and ArcTan3Lines give z 0",
       [] {
         TDArc a, b, c;
         T::Arc3Points(P(1, 0, 5), P(0, 1, 5), P(-1, 0, 5), 0, 0, a);
         // The first line lies at z 2, and the fillet's z is still expected to be 0.
         T::ArcTan2Lines(TDLine{P(0, 0, 2), P(9, 0, 2)}, L(0, 0, 0, 9), 1, 0, 0, P(5, 1), P(1, 5),
                         b);
         T::ArcTan3Lines(L(0, 0, 10, 0), L(0, 0, 0, 10), L(0, 2, 2, 0), P(1, 1), 0, 0, c);
         return std::vector{a.Center.z, b.Center.z, c.Center.z};
       },
       {0, 0, 0}},
  });
}
