// Calculator point and line constructions: intersections, feet, tangents, parallels, offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "calc/CadCalc.h"
#include "tests/calc/CalcTestSupport.h"

using namespace calctest;

namespace {

std::vector<double> Join(std::vector<double> a, const std::vector<double>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Joins the result with both points into one list, p1 before p2.
std::vector<double> TwoPoints(int result, const TDPoint& p1, const TDPoint& p2) {
  return Join(V(result, p1), V(p2));
}

// Whether Line1 touches the circle: the centre lies at the radius from it, and
// the end on the circle is where the radius meets the line at a right angle.
void ExpectTouches(const TDLine& Line1, const TDArc& Circle, const TDPoint& end, double tol) {
  // Each caller passes its own tolerance.
  EXPECT_NEAR(OffLine(Line1, Circle.Center), Circle.r, tol);
  EXPECT_LT(OffCircle(Circle, end), tol);
}

}  // namespace

TEST(CadCalcLines, EdgeCases) {
  using T = TCadCalc;
  const TDPoint untouched{7, 7, 7};
  CheckTable({
      {"PointLineArc picks the right intersection",
       [] {
         TDPoint p;
         // The line y = 0 meets the circle at (5, 0) and (-5, 0); the pick (4, 1) is nearer the
         // first.
         return V(T::PointLineArc(L(-10, 0, 10, 0), C(0, 0, 5), P(4, 1), p), p);
       },
       {0, 5, 0, 0},
       1E-6},
      {"PointLineArc picks the left intersection",
       [] {
         TDPoint p;
         return V(T::PointLineArc(L(-10, 0, 10, 0), C(0, 0, 5), P(-4, 1), p), p);
       },
       {0, -5, 0, 0},
       1E-6},
      {"PointLineArc of a tangent line gives the touching point",
       [] {
         TDPoint p;
         // The line y = 5 meets the circle of radius 5 only at (0, 5).
         return V(T::PointLineArc(L(-10, 5, 10, 5), C(0, 0, 5), P(3, -1), p), p);
       },
       {0, 0, 5, 0},
       1E-6},
      {"PointLineArc of a line within 1E-5 of the radius gives the touching point",
       [] {
         TDPoint p;
         // This line misses the circle by 4E-6, which is within 1E-5, so it still counts as
         // touching: code 0 with the point (0, 5).
         return V(T::PointLineArc(L(-10, 5.000004, 10, 5.000004), C(0, 0, 5), P(3, 9), p), p);
       },
       {0, 0, 5, 0},
       1E-6},
      {"Points2Arcs of circles side by side",
       [] {
         TDPoint p1, p2;
         // The centres are 8 apart with radius 5, so the crossings lie at x = 4, half the
         // distance, and sqrt(25 - 16) = 3 to either side; the greater y comes first.
         return TwoPoints(T::Points2Arcs(C(0, 0, 5), C(8, 0, 5), p1, p2), p1, p2);
       },
       {0, 4, 3, 0, 4, -3, 0},
       1E-9},
      {"Points2Arcs of circles one above the other",
       [] {
         TDPoint p1, p2;
         // Turned a quarter turn, the crossings are (3, 4) and (-3, 4); their y is equal, and the
         // expected order puts x = 3 first.
         return TwoPoints(T::Points2Arcs(C(0, 0, 5), C(0, 8, 5), p1, p2), p1, p2);
       },
       {0, 3, 4, 0, -3, 4, 0},
       1E-9},
      {"Points2Arcs of circles too far apart gives 905",
       [=] {
         TDPoint p1 = untouched, p2 = untouched;
         return TwoPoints(T::Points2Arcs(C(0, 0, 5), C(20, 0, 5), p1, p2), p1, p2);
       },
       {905, 7, 7, 7, 7, 7, 7}},
      {"Points2Arcs of concentric circles gives 906",
       [=] {
         TDPoint p1 = untouched, p2 = untouched;
         // Circles with the same centre have no crossing point, and this gives a code distinct
         // from 905.
         return TwoPoints(T::Points2Arcs(C(1, 1, 5), C(1, 1, 3), p1, p2), p1, p2);
       },
       {906, 7, 7, 7, 7, 7, 7}},
      {"Points2Arcs of a small circle inside a large one gives 905",
       [=] {
         TDPoint p1 = untouched, p2 = untouched;
         return TwoPoints(T::Points2Arcs(C(0, 0, 10), C(2, 1, 2), p1, p2), p1, p2);
       },
       {905, 7, 7, 7, 7, 7, 7}},
      {"Points2Arcs of a small circle inside a large one on a common vertical gives 904",
       [=] {
         TDPoint p1 = untouched, p2 = untouched;
         // The small circle reaches only y = 4, short of 10, so the circles do not meet; with the
         // centres on one vertical line the code is 904, where the row above gives 905.
         return TwoPoints(T::Points2Arcs(C(0, 0, 10), C(0, 2, 2), p1, p2), p1, p2);
       },
       {904, 7, 7, 7, 7, 7, 7}},
      {"Point2Arcs with the pick point near the lower intersection",
       [] {
         TDPoint p;
         // The pick (4, -2) is nearer (4, -3) than (4, 3).
         return V(T::Point2Arcs(C(0, 0, 5), C(8, 0, 5), P(4, -2), p), p);
       },
       {0, 4, -3, 0},
       1E-9},
      {"LinePointAngle straight up",
       [] {
         TDLine l;
         // Starting at (1, 2) and going 10 at 90 degrees ends at (1, 12); the expected z is 0 at
         // both ends even though the point has z 3.
         return V(T::LinePointAngle(P(1, 2, 3), 90, 10, l), l);
       },
       {0, 1, 2, 0, 1, 12, 0},
       1E-7},
      {"LinePointAngle of length 0 ends at the origin",
       [] {
         TDLine l;
         return V(T::LinePointAngle(P(1, 2, 3), 90, 0, l), l);
       },
       {0, 1, 2, 0, 0, 0, 0}},
      {"LineOffset toward a point above",
       [] {
         TDLine l;
         // The offset goes toward (5, 7), giving y = 2 over the same x extent.
         return V(T::LineOffset(L(0, 0, 10, 0), 2, P(5, 7), l), l);
       },
       {0, 0, 2, 0, 10, 2, 0},
       5E-6},
      {"LineOffset toward a point below",
       [] {
         TDLine l;
         return V(T::LineOffset(L(0, 0, 10, 0), 2, P(5, -7), l), l);
       },
       {0, 0, -2, 0, 10, -2, 0},
       5E-6},
      {"GetClosestPointLine is tilted by the slope guard",
       [] {
         TDPoint p;
         // The true foot of (5, 7) is (5, 0); the expected x lies 7E-6 beyond it, for a point 7
         // above the line.
         T::GetClosestPointLine(L(0, 0, 10, 0), P(5, 7), p);
         return V(p);
       },
       {5.000007, 0, 0},
       1E-9},
      {"LineTangentPoint from inside the circle gives 908 and leaves the line",
       [] {
         TDLine l{P(7, 7, 7), P(7, 7, 7)};
         // (1, 1) lies inside the circle of radius 5, so no tangent passes through it.
         return V(T::LineTangentPoint(P(0, 9), P(1, 1), C(0, 0, 5), l), l);
       },
       {908, 7, 7, 7, 7, 7, 7}},
      {"PointXYZ returns 1",
       [] {
         TDPoint p;
         return V(T::PointXYZ(1, 2, 3, p), p);
       },
       {1, 1, 2, 3}},
  });
}

TEST(CadCalcLines, PointLineArcLiesOnLineAndCircleNearestThePick) {
  // The seed is fixed, so every run draws the same 2000 cases.
  std::mt19937_64 gen(11);
  std::uniform_real_distribution<double> coord(-50, 50);
  std::uniform_real_distribution<double> radius(1, 50);
  std::uniform_real_distribution<double> turn(0, 6.283185307179586);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 2000; ++i) {
    const TDArc circle = C(coord(gen), coord(gen), radius(gen));
    // A line through a point well inside the circle, in any direction.
    const double k = 0.9 * unit(gen);
    const double through = turn(gen);
    const TDPoint m = P(circle.Center.x + k * circle.r * std::cos(through),
                        circle.Center.y + k * circle.r * std::sin(through));
    const double dir = turn(gen);
    const TDLine line{m, P(m.x + 10 * std::cos(dir), m.y + 10 * std::sin(dir))};
    // The pick spans twice the coordinate range, so it may lie far outside the circle.
    const TDPoint pick = P(coord(gen) * 2, coord(gen) * 2);
    TDPoint got;
    ASSERT_EQ(TCadCalc::PointLineArc(line, circle, pick, got), 0);
    // The tolerance grows with the radius, since rounding error grows with the size of the
    // numbers.
    const double tol = 1E-6 * (circle.r + 1);
    EXPECT_LT(OffLine(line, got), tol) << i;
    EXPECT_LT(OffCircle(circle, got), tol) << i;
    // The exact intersections; the nearer one must win when it is clearly nearer.
    const double ux = std::cos(dir), uy = std::sin(dir);
    // Projects the centre onto the line through m with unit direction (ux, uy); the foot f is the
    // chord's midpoint, and half is the half-chord from Pythagoras.
    const double along = (circle.Center.x - m.x) * ux + (circle.Center.y - m.y) * uy;
    const double fx = m.x + along * ux, fy = m.y + along * uy;
    const double half = std::sqrt(
        circle.r * circle.r - std::pow(std::hypot(circle.Center.x - fx, circle.Center.y - fy), 2));
    const TDPoint a = P(fx + half * ux, fy + half * uy), b = P(fx - half * ux, fy - half * uy);
    const double da = std::hypot(a.x - pick.x, a.y - pick.y),
                 db = std::hypot(b.x - pick.x, b.y - pick.y);
    // Near-ties within 1E-3 are skipped, because rounding could make either intersection the
    // nearer one.
    if (std::fabs(da - db) < 1E-3) continue;
    const TDPoint& want = da < db ? a : b;
    EXPECT_NEAR(got.x, want.x, 1E-4) << i;
    EXPECT_NEAR(got.y, want.y, 1E-4) << i;
  }
}

// A pick point beside the mirror image of an intersection still gets the
// intersection, never a point off the line.
TEST(CadCalcLines, PointLineArcNeverReturnsAMirrorImage) {
  const struct {
    const char* name;
    TDLine line;
    TDPoint pick;
    TDPoint want;
  } cases[] = {
      {"below the chord y = 3", L(-10, 3, 10, 3), P(4, -2), P(4, 3)},
      {"left of the chord x = 3", L(3, -10, 3, 10), P(-2, 4), P(3, 4)},
      {"beside a slanted chord", L(0, 5, 5, 0), P(-1, -1), P(0, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDPoint got;
    // The chord y = 3 meets the circle at (±4, 3); the pick (4, -2) lies beside the mirror image
    // (4, -3), yet (4, 3) is expected, and the chord x = 3 works the same way with (3, 4).
    TCadCalc::PointLineArc(c.line, C(0, 0, 5), c.pick, got);
    EXPECT_NEAR(got.x, c.want.x, 1E-5);
    EXPECT_NEAR(got.y, c.want.y, 1E-5);
  }
}

TEST(CadCalcLines, PointLineArcOfAMissingLineStillGivesAPointOfTheCircle) {
  TDPoint got;
  // The line y = 8 lies 3 beyond the radius 5, yet code 0 comes back with a point on the circle.
  EXPECT_EQ(TCadCalc::PointLineArc(L(-10, 8, 10, 8), C(0, 0, 5), P(1, 9), got), 0);
  EXPECT_LT(OffCircle(C(0, 0, 5), got), 1E-9);
}

TEST(CadCalcLines, Points2ArcsLiesOnBothCirclesAndIsSymmetric) {
  std::mt19937_64 gen(5);
  std::uniform_real_distribution<double> coord(-100, 100);
  std::uniform_real_distribution<double> radius(0.5, 80);
  int checked = 0;
  // The loop runs until 2000 clearly crossing pairs have passed; pairs that miss, nest or nearly
  // touch are skipped and not counted.
  while (checked < 2000) {
    const TDArc c1 = C(coord(gen), coord(gen), radius(gen));
    const TDArc c2 = C(coord(gen), coord(gen), radius(gen));
    const double d = std::hypot(c1.Center.x - c2.Center.x, c1.Center.y - c2.Center.y);
    // Clearly crossing circles; touching ones come out a hair apart by design.
    if (d > c1.r + c2.r - 0.01 || d < std::fabs(c1.r - c2.r) + 0.01) continue;
    TDPoint p1, p2, q1, q2;
    ASSERT_EQ(TCadCalc::Points2Arcs(c1, c2, p1, p2), 0);
    // Swapping the circles must give the same two points, in the same order or swapped.
    ASSERT_EQ(TCadCalc::Points2Arcs(c2, c1, q1, q2), 0);
    for (const TDPoint& p : {p1, p2, q1, q2}) {
      EXPECT_LT(OffCircle(c1, p), 1E-6);
      EXPECT_LT(OffCircle(c2, p), 1E-6);
    }
    const bool same =
        std::hypot(p1.x - q1.x, p1.y - q1.y) < 1E-6 && std::hypot(p2.x - q2.x, p2.y - q2.y) < 1E-6;
    const bool swapped =
        std::hypot(p1.x - q2.x, p1.y - q2.y) < 1E-6 && std::hypot(p2.x - q1.x, p2.y - q1.y) < 1E-6;
    EXPECT_TRUE(same || swapped) << checked;
    // The point with the greater y comes first.
    EXPECT_GE(p1.y, p2.y);
    ++checked;
  }
}

// Centres nearly one above the other make the chord nearly horizontal; the
// touching point must not run off along it.
TEST(CadCalcLines, Points2ArcsOfTouchingCirclesNearlyAboveEachOther) {
  const struct {
    const char* name;
    TDArc upper;
  } cases[] = {
      {"offset 1E-5", C(1E-5, 10, 5)},
      {"offset 3E-6", C(3E-6, 10, 5)},
      {"offset 1E-6", C(1E-6, 10, 5)},
      {"offset -1E-5", C(-1E-5, 10, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDPoint p1, p2;
    // With an offset of 1E-5 the centres are sqrt(1E-10 + 100), about 10 + 5E-12, apart, a hair
    // more than the radius sum of 10; still, code 0 is expected, with both points at the touch (0,
    // 5).
    ASSERT_EQ(TCadCalc::Points2Arcs(C(0, 0, 5), c.upper, p1, p2), 0);
    for (const TDPoint& p : {p1, p2}) {
      EXPECT_NEAR(p.x, 0, 1E-3);
      EXPECT_NEAR(p.y, 5, 1E-3);
    }
    EXPECT_GE(p1.y, p2.y);
  }
}

TEST(CadCalcLines, OutputZFollowsTheStatedRules) {
  using T = TCadCalc;
  const TDArc high{P(0, 0, 4), 5, 0, 360};
  CheckTable({
      {"Point2Arcs takes Arc1's z",
       [&] {
         TDPoint p;
         T::Point2Arcs(high, TDArc{P(8, 0, 9), 5, 0, 0}, P(4, 4), p);
         return std::vector{p.z};
       },
       {4}},
      {"PointLineArc takes the centre's z",
       [&] {
         TDPoint p;
         T::PointLineArc(TDLine{P(-9, 0, 2), P(9, 0, 2)}, high, P(5, 1), p);
         return std::vector{p.z};
       },
       {4}},
      {"PointCenterArc keeps Point1's z",
       [&] {
         TDPoint p{1, 1, 6};
         T::PointCenterArc(high, p);
         return V(p);
       },
       {0, 0, 6}},
      {"GetClosestPointLine gives z 0",
       [] {
         TDPoint p;
         T::GetClosestPointLine(TDLine{P(0, 0, 3), P(10, 0, 3)}, P(5, 2, 3), p);
         return std::vector{p.z};
       },
       {0}},
      {"GetClosestPointArc takes the centre's z",
       [&] {
         TDPoint p;
         T::GetClosestPointArc(high, P(9, 0), p);
         return V(p);
       },
       {5, 0, 4},
       1E-6},
      {"LinePerpPoint keeps Point1's z and puts the foot at z 0",
       [] {
         TDLine l;
         T::LinePerpPoint(P(5, 3, 8), L(0, 0, 10, 0), l);
         return std::vector{l.Point1.z, l.Point2.z};
       },
       {8, 0}},
      {"LineParPoint takes the z of Line1's ends",
       [] {
         TDLine l;
         T::LineParPoint(P(0, 5, 9), TDLine{P(0, 0, 1), P(10, 0, 2)}, l);
         return V(0, l);
       },
       {0, 0, 5, 1, 10, 5, 2},
       1E-4},
      {"LineTangentPoint keeps Point1's z and takes the centre's z at the touch",
       [&] {
         TDLine l;
         T::LineTangentPoint(P(0, 9), P(10, 0, 7), high, l);
         return std::vector{l.Point1.z, l.Point2.z};
       },
       {7, 4}},
      {"LineTanAngle gives z 0",
       [&] {
         TDLine l;
         T::LineTanAngle(high, 0, 3, l);
         return std::vector{l.Point1.z, l.Point2.z};
       },
       {0, 0}},
  });
}

TEST(CadCalcLines, LineTangentPointTouchesOnThePickedSide) {
  const TDArc circle = C(0, 0, 5);
  const struct {
    const char* name;
    TDPoint from, pick;
    double wantY;
  } cases[] = {
      {"upper touch", P(10, 0), P(0, 9), 4.330127},
      {"lower touch", P(10, 0), P(0, -9), -4.330127},
  };
  // From (10, 0), which is 10 from the centre, the touch lies at x = 25 / 10 = 2.5 and y =
  // ±sqrt(25 - 6.25) = ±4.330127; the pick chooses the sign.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDLine l;
    ASSERT_EQ(TCadCalc::LineTangentPoint(c.pick, c.from, circle, l), 0);
    EXPECT_NEAR(l.Point2.x, 2.5, 1E-6);
    EXPECT_NEAR(l.Point2.y, c.wantY, 1E-6);
    ExpectTouches(l, circle, l.Point2, 1E-6);
  }
  // From a point on the circle the tangent touches at that point.
  TDLine l;
  // (5, 0) lies on the circle itself, so the touch is checked there with the looser tolerance
  // 1E-3.
  ASSERT_EQ(TCadCalc::LineTangentPoint(P(0, 9), P(5, 0), circle, l), 0);
  EXPECT_NEAR(l.Point2.x, 5, 1E-3);
  EXPECT_NEAR(l.Point2.y, 0, 1E-3);
}

TEST(CadCalcLines, LineTan2ArcsTouchesBothCircles) {
  const struct {
    const char* name;
    TDArc a1, a2;
    TDPoint pick1, pick2;
    bool crossing;
  } cases[] = {
      {"outer above, first larger", C(0, 0, 2), C(10, 0, 1), P(0, 5), P(10, 5), false},
      {"outer below, second larger", C(0, 0, 1), C(10, 3, 3), P(1, -5), P(11, -5), false},
      {"outer, equal radii", C(0, 0, 2), C(10, 3, 2), P(0, 5), P(10, 8), false},
      {"outer, equal radii far from the origin", C(9E4, 9E4, 2), C(9E4 + 10, 9E4 + 3, 2),
       P(9E4, 9E4 + 5), P(9E4 + 10, 9E4 + 8), false},
      {"crossing", C(0, 0, 2), C(10, 0, 1), P(0, 5), P(10, -5), true},
      {"crossing, other way", C(0, 0, 2), C(10, 0, 1), P(0, -5), P(10, 5), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDLine l;
    ASSERT_EQ(TCadCalc::LineTan2Arcs(c.a1, c.a2, c.pick1, c.pick2, l), 0);
    // The line starts on the larger circle for an outer tangent, on Arc1 for a crossing one.
    const bool firstStarts = c.crossing || c.a1.r > c.a2.r;
    ExpectTouches(l, firstStarts ? c.a1 : c.a2, l.Point1, 1E-5);
    ExpectTouches(l, firstStarts ? c.a2 : c.a1, l.Point2, 1E-5);
    // Which side of the line each centre lies on tells outer from crossing.
    const double dx = l.Point2.x - l.Point1.x, dy = l.Point2.y - l.Point1.y;
    // s1 and s2 are cross products of the line's direction with each centre's offset from Point1,
    // so their signs tell which side of the line each centre is on.
    const double s1 = dx * (c.a1.Center.y - l.Point1.y) - dy * (c.a1.Center.x - l.Point1.x);
    const double s2 = dx * (c.a2.Center.y - l.Point1.y) - dy * (c.a2.Center.x - l.Point1.x);
    EXPECT_EQ(s1 * s2 < 0, c.crossing);
    // The tangent runs on the side of the first pick point.
    const double sp = dx * (c.pick1.y - l.Point1.y) - dy * (c.pick1.x - l.Point1.x);
    // A negative product puts pick1 on the opposite side of the line from Arc1's centre.
    EXPECT_LT(sp * s1, 0);
  }
}

TEST(CadCalcLines, LineTan2ArcsWithoutSuchTangentJoinsTheCirclesOnTheirCentreLine) {
  const struct {
    const char* name;
    TDArc a1, a2;
    TDPoint pick1, pick2;
    TDLine want;
  } cases[] = {
      {"outer tangent of a circle inside another", C(0, 0, 10), C(2, 0, 1), P(0, 12), P(2, 2),
       L(10, 0, 3, 0)},
      {"crossing tangent of overlapping circles", C(0, 0, 3), C(4, 0, 3), P(0, 5), P(4, -5),
       L(3, 0, 1, 0)},
  };
  // The first circle encloses the second, so no outer tangent exists; the result joins (10, 0) on
  // the first circle to (3, 0) on the second along the centre line, and the overlapping pair gets
  // (3, 0) and (1, 0) in the same way, still with code 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDLine l;
    EXPECT_EQ(TCadCalc::LineTan2Arcs(c.a1, c.a2, c.pick1, c.pick2, l), 0);
    EXPECT_NEAR(l.Point1.x, c.want.Point1.x, 1E-5);
    EXPECT_NEAR(l.Point1.y, c.want.Point1.y, 1E-5);
    EXPECT_NEAR(l.Point2.x, c.want.Point2.x, 1E-5);
    EXPECT_NEAR(l.Point2.y, c.want.Point2.y, 1E-5);
  }
}

TEST(CadCalcLines, PerpendicularParallelAndTangentOfADirection) {
  TDLine l;
  // The foot of (3, 4) on y = x is ((3 + 4) / 2, (3 + 4) / 2) = (3.5, 3.5).
  EXPECT_EQ(TCadCalc::LinePerpPoint(P(3, 4), L(0, 0, 10, 10), l), 0);
  EXPECT_NEAR(l.Point2.x, 3.5, 1E-6);
  EXPECT_NEAR(l.Point2.y, 3.5, 1E-6);

  // The parallel keeps Line1's extent, projected through the point.
  TCadCalc::LineParPoint(P(20, 5), L(0, 0, 10, 0), l);
  EXPECT_NEAR(l.Point1.x, 0, 1E-4);
  EXPECT_NEAR(l.Point1.y, 5, 1E-6);
  EXPECT_NEAR(l.Point2.x, 10, 1E-4);
  EXPECT_NEAR(l.Point2.y, 5, 1E-6);

  TCadCalc::LineTanAngle(C(0, 0, 5), 30, 4, l);
  // kCalcDegrees turns the atan2 result into degrees so that it can be compared with the requested
  // 30.
  const double slope = std::atan2(l.Point2.y - l.Point1.y, l.Point2.x - l.Point1.x) * kCalcDegrees;
  EXPECT_NEAR(slope, 30, 1E-6);
  EXPECT_NEAR(std::hypot(l.Point2.x - l.Point1.x, l.Point2.y - l.Point1.y), 4, 1E-9);
  // The tangent starts at its touching point, Point1.
  ExpectTouches(l, C(0, 0, 5), l.Point1, 1E-6);
}

TEST(CadCalcLines, GetClosestPointArcFromTheCentreLooksAlongPlusX) {
  TDPoint p;
  // From the centre every point of the circle is equally near; the result is (2 + 4, 3) = (6, 3),
  // along +x.
  TCadCalc::GetClosestPointArc(C(2, 3, 4), P(2, 3), p);
  EXPECT_NEAR(p.x, 6, 1E-12);
  EXPECT_NEAR(p.y, 3, 1E-12);
}
