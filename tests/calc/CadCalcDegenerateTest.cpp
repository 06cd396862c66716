// Every calculator operation on degenerate and non-finite input: it returns, with a code it may
// give.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "calc/CadCalc.h"
#include "tests/calc/CalcTestSupport.h"

using namespace calctest;

namespace {

// A NaN compares false with everything, so any result that turns into NaN fails the angle check at
// the end of the loop.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One set of arguments shared by every operation; each operation takes the members it needs, and
// the same points serve as picks, ends and centres.
struct Scenario {
  std::string name;
  TDPoint p1, p2, p3;
  TDLine l1, l2, l3;
  TDArc a1, a2;
  double radius;
};

// Builds one line element and one arc element from the scenario so that the chain functions see
// the same bad values; line coordinates 1 to 3 take p1.x and 4 to 6 take p2.y, and the arc sets
// only coordinates 1, 4, 5 and 6, from Arc1's centre x, radius and angles.
void FillChain(const Scenario& s, TElementChain& chain) {
  TElement& line = chain.Add();
  line.SetEtype(code(ElementType::Line));
  for (int i = 1; i <= 6; ++i) line.SetCoord(i, i < 4 ? s.p1.x : s.p2.y);
  TElement& arc = chain.Add();
  arc.SetEtype(code(ElementType::Arc));
  arc.SetCoord(1, s.a1.Center.x);
  arc.SetCoord(4, s.a1.r);
  arc.SetCoord(5, s.a1.sa);
  arc.SetCoord(6, s.a1.ea);
  chain.SetChainStartPoint(s.p3);
}

}  // namespace

TEST(CadCalcDegenerate, EveryOperationReturnsWithAKnownCode) {
  const TDPoint o = P(0, 0);
  const TDPoint n = P(kNaN, kNaN, kNaN);
  const TDPoint i = P(kInf, -kInf, kInf);
  // 1E300 is finite, but its square overflows to infinity.
  const TDPoint h = P(1E300, -1E300, 1E300);
  const std::vector<Scenario> scenarios = {
      {"all zero", o, o, o, TDLine{o, o}, TDLine{o, o}, TDLine{o, o}, TDArc{o, 0, 0, 0},
       TDArc{o, 0, 0, 0}, 0},
      {"radius 0, equal points", P(1, 1), P(1, 1), P(1, 1), L(0, 0, 5, 5), L(0, 0, 5, 5),
       L(1, 1, 1, 1), C(2, 2, 0), C(2, 2, 0), 0},
      {"negative radii", P(1, 2), P(3, 4), P(5, 1), L(0, 0, 5, 0), L(0, 0, 0, 5), L(0, 3, 3, 0),
       C(0, 0, -2), C(4, 0, -3), -1},
      {"lines that miss circles", P(20, 20), P(-20, 20), P(0, 30), L(-10, 50, 10, 50),
       L(50, -10, 50, 10), L(0, 60, 1, 61), C(0, 0, 1), C(100, 0, 2), 3},
      {"NaN", n, n, n, TDLine{n, n}, TDLine{n, o}, TDLine{o, n}, TDArc{n, kNaN, kNaN, kNaN},
       TDArc{o, kNaN, 0, 0}, kNaN},
      {"infinities", i, o, i, TDLine{i, o}, TDLine{o, i}, TDLine{i, i}, TDArc{i, kInf, -kInf, kInf},
       TDArc{o, kInf, 0, 0}, kInf},
      {"1E300", h, o, h, TDLine{h, o}, TDLine{o, h}, TDLine{h, h}, TDArc{h, 1E300, 1E300, -1E300},
       TDArc{o, 1E300, 0, 0}, 1E300},
  };

  using T = TCadCalc;
  // Allowed return codes; circles collects every code that the circle-intersection and
  // circle-tangent operations give.
  const std::set<int> zeroOnly{0};
  const std::set<int> one{1};
  const std::set<int> circles{0, 904, 905, 906};
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    TDPoint q1, q2;
    TDLine m;
    TDArc b1, b2;
    // Names the operation and the code it gave, so a single run reports every operation that
    // strays outside its allowed set instead of stopping at the first.
    const auto expectIn = [](int code, const std::set<int>& allowed, const char* op) {
      EXPECT_TRUE(allowed.count(code)) << op << " gave " << code;
    };
    expectIn(T::PointXYZ(s.p1.x, s.p1.y, s.p1.z, q1), one, "PointXYZ");
    expectIn(T::Point2Lines(s.l1, s.l2, q1), {0, 902}, "Point2Lines");
    expectIn(T::Point2Arcs(s.a1, s.a2, s.p1, q1), circles, "Point2Arcs");
    expectIn(T::PointLineArc(s.l1, s.a1, s.p1, q1), zeroOnly, "PointLineArc");
    expectIn(T::Points2Arcs(s.a1, s.a2, q1, q2), circles, "Points2Arcs");
    expectIn(T::PointArcAngle(s.a1, s.radius, q1), {0, 1}, "PointArcAngle");
    expectIn(T::PointCenterArc(s.a1, q1), zeroOnly, "PointCenterArc");
    expectIn(T::Line2Points(s.p1, s.p2, m), {0, 903}, "Line2Points");
    expectIn(T::LinePointAngle(s.p1, s.radius, s.radius, m), zeroOnly, "LinePointAngle");
    expectIn(T::LineTangentPoint(s.p2, s.p1, s.a1, m), {0, 908}, "LineTangentPoint");
    expectIn(T::LinePerpPoint(s.p1, s.l1, m), zeroOnly, "LinePerpPoint");
    expectIn(T::LineParPoint(s.p1, s.l1, m), zeroOnly, "LineParPoint");
    expectIn(T::LineTan2Arcs(s.a1, s.a2, s.p1, s.p2, m), zeroOnly, "LineTan2Arcs");
    expectIn(T::LineTanAngle(s.a1, s.radius, s.radius, m), zeroOnly, "LineTanAngle");
    expectIn(T::LineOffset(s.l1, s.radius, s.p1, m), zeroOnly, "LineOffset");
    expectIn(T::GetClosestPointLine(s.l1, s.p1, q1), zeroOnly, "GetClosestPointLine");
    expectIn(T::GetClosestPointArc(s.a1, s.p1, q1), zeroOnly, "GetClosestPointArc");
    expectIn(T::ArcCenterRad(s.p1, s.radius, 0, 90, b1), zeroOnly, "ArcCenterRad");
    expectIn(T::ArcCenterTanLine(s.p1, s.l1, 0, 90, b1), zeroOnly, "ArcCenterTanLine");
    expectIn(T::ArcCenterPoint(s.p1, s.p2, 0, 90, b1), zeroOnly, "ArcCenterPoint");
    expectIn(T::ArcCenterTanArc(s.p2, s.p1, s.a1, 0, 90, b1), zeroOnly, "ArcCenterTanArc");
    expectIn(T::Arc3Points(s.p1, s.p2, s.p3, 0, 90, b1), {0, 908}, "Arc3Points");
    expectIn(T::ArcThrough2Points(s.p1, s.p2, s.radius, 0, 90, b1, b2), {0, -1},
             "ArcThrough2Points");
    expectIn(T::ArcBetween2Points(s.p1, s.p2, 0, 90, b1), zeroOnly, "ArcBetween2Points");
    expectIn(T::ArcTanLinePoint(s.l1, s.p2, s.p1, s.radius, 0, 90, b1), {0, 904},
             "ArcTanLinePoint");
    expectIn(T::ArcTan2Lines(s.l1, s.l2, s.radius, 0, 90, s.p1, s.p2, b1), {0, 902},
             "ArcTan2Lines");
    expectIn(T::ArcTanLineArc(s.l1, s.a1, s.radius, 0, 90, s.p1, s.p2, b1), zeroOnly,
             "ArcTanLineArc");
    expectIn(T::ArcTan2Arcs(s.a1, s.a2, s.radius, 0, 90, s.p1, s.p2, b1), circles, "ArcTan2Arcs");
    expectIn(T::ArcTanLine2Points(s.l1, s.p1, s.p2, 0, 90, b1), {0, 903, 904}, "ArcTanLine2Points");
    expectIn(T::ArcTanArcPoint(s.a1, s.p2, s.p1, s.radius, 0, 90, b1), circles, "ArcTanArcPoint");
    expectIn(T::ArcTan3Lines(s.l1, s.l2, s.l3, s.p1, 0, 90, b1), {0, -1}, "ArcTan3Lines");
    expectIn(T::GetArcEndPoints(s.a1, q1, q2), {0, 1}, "GetArcEndPoints");

    TElementChain chain;
    FillChain(s, chain);
    // Each element of the chain goes through both closest-point functions, and both are expected
    // to give 1.
    for (int32_t k = 0; k < chain.Count(); ++k) {
      expectIn(T::GetClosestPoint(chain[k], s.p1, q1), one, "GetClosestPoint");
      expectIn(T::GetClosestEndPoint(chain[k], s.p1, q1), one, "GetClosestEndPoint");
    }
    // These results are not checked; the calls only have to return.
    T::PointInsideChain(s.p1, chain);
    T::ChainInsideChain(chain, chain);
    T::MidArc(s.a1);
    T::GetArcLength(s.radius, s.a1.sa, s.a1.ea);
    T::GetVertexAngle(s.p1.x, s.p1.y, s.p1.z, s.p2.x, s.p2.y, s.p2.z, s.p3.x, s.p3.y, s.p3.z);
    T::AngleOfLine(s.l1);
    const double a = T::GetAngle2Points(s.p1, s.p2);
    // Written as two comparisons so that a NaN angle fails, since both comparisons are false for
    // NaN.
    EXPECT_TRUE(a >= 0 && a <= 360) << a;
  }
}
