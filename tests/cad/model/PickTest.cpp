// Picking: filters, hit tests per element type, nearest element and the pick event.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "tests/cad/model/CadModelTestSupport.h"

using cadmodel_test::TFakeCanvas;

namespace {

// One record per OnPick call, holding the call's arguments so a test can check the index and the
// four reported points after the click has run.
struct TPickEventRecord {
  int32_t Index;
  TDPoint NearEnd, FarEnd, Mid, Closest;
};

// A 400 x 300 top view at 10 pixels per unit with the origin in the middle: model (x, y)
// lies under pixel (200 + 10 x, 150 - 10 y).
struct PickTest : ::testing::Test {
  TFakeCanvas canvas{400, 300};
  TSettings& s = canvas.S();
  std::vector<TPickEventRecord> picks;

  void SetUp() override {
    // Pixels per unit come out as 150 / view_height: 15 gives the 10 of the class comment, and
    // 3000 gives 0.05 further down. The scale applies only after UpdateView, which is why every
    // test that changes a height calls it again.
    s.view_height[1] = 15;
    canvas.UpdateView(-1, 0);
    // Every pick event is appended in order, so a test can count events to tell a click that
    // picked from one that did not.
    canvas.OnPick = [this](TCadDrawModel& sender, int32_t index, const TDPoint& nearEnd,
                           const TDPoint& farEnd, const TDPoint& mid, const TDPoint& closest) {
      EXPECT_EQ(&sender, &canvas);
      picks.push_back({index, nearEnd, farEnd, mid, closest});
    };
  }
  // The result is rounded to the nearest pixel, e.g. Px(4) = 240 and Py(0.5) = 145, so an offset
  // of 0.5 units is exactly 5 pixels.
  static int32_t Px(double x) { return static_cast<int32_t>(std::lround(200 + 10 * x)); }
  static int32_t Py(double y) { return static_cast<int32_t>(std::lround(150 - 10 * y)); }
  // Filter code 0 admits every pickable type, as the admits table in PickFilterTest shows.
  std::optional<TPickHit> At(double x, double y, int32_t filter = 0) const {
    return canvas.FindNearest(Px(x), Py(y), filter);
  }
  // A click through the armed pick and the mouse-up, as a user makes it.
  void Click(double x, double y) {
    canvas.Pick();
    canvas.MouseDown(TMouseButton::mbLeft, ssLeft, static_cast<float>(Px(x)),
                     static_cast<float>(Py(y)));
    // The release lands 0.7 pixels off the press in both axes, so a small drift between press and
    // release must still give a pick.
    canvas.MouseUp(TMouseButton::mbLeft, ssLeft, static_cast<float>(Px(x)) + 0.7f,
                   static_cast<float>(Py(y)) + 0.7f);
  }
};

void ExpectPoint(const TDPoint& p, double x, double y, double z, double tol = 1E-9) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

// Offsets of 0.5 and 0.7 units are 5 and 7 pixels, so the line tolerance lies between them.
TEST_F(PickTest, LineIsPickedWithinTheToleranceAndBetweenItsEnds) {
  canvas.MakeLine(0, 0, 0, 10, 0, 0);
  const struct {
    const char* name;
    double x, y;
    bool hit;
    double nearX;
  } cases[] = {
      {"5 pixels away", 4, 0.5, true, 0},
      {"5 pixels below", 4, -0.5, true, 0},
      {"7 pixels away", 4, 0.7, false, 0},
      {"equally far from both ends: the end", 5, 0.5, true, 10},
      {"near the end", 9, 0.2, true, 10},
      {"beyond the end on the extension", 11, 0, false, 0},
  };
  // NearEnd is the end nearer the mouse and FarEnd the other one. At x = 5 both are 5 units away
  // and the tie goes to the end at 10. On the extension past 10 there is no hit, even at zero
  // distance.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = At(c.x, c.y);
    ASSERT_EQ(hit.has_value(), c.hit);
    if (!hit) continue;
    EXPECT_EQ(hit->Index, 0);
    ExpectPoint(hit->NearEnd, c.nearX, 0, 0);
    ExpectPoint(hit->FarEnd, 10 - c.nearX, 0, 0);
  }
}

TEST_F(PickTest, PointLikeElementsUseTwiceTheTolerance) {
  const struct {
    const char* name;
    int32_t etype;
    int32_t typeOfPick;
    double distance;  // in pixels, to the right
    bool hit;
  } cases[] = {
      {"point from 11 pixels", 1, 10, 11, true},
      {"point from 12 pixels", 1, 10, 12, false},
      {"text from 11 pixels", 5, 10, 11, true},
      {"arrow from 11 pixels", 6, 10, 11, true},
      {"points only: 5 pixels", 1, 11, 5, true},
      {"points only: 6 pixels", 1, 11, 6, false},
      {"points only: a text is not a point", 5, 11, 0, false},
      {"points only: a line is not a point", 2, 11, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCanvas fresh(400, 300);
    fresh.S().view_height[1] = 15;
    fresh.UpdateView(-1, 0);
    // Each case builds a fresh canvas so that one case's element and type_of_pick cannot leak into
    // the next.
    fresh.AddElement(fresh.Elements(), c.etype, 0, 0, 0, 0, 10, 0, 0, 0, 0, 1, intptr_t{0}, 1);
    fresh.S().type_of_pick = c.typeOfPick;
    const auto hit = fresh.FindNearest(Px(0) + static_cast<int32_t>(c.distance), Py(0), 0);
    EXPECT_EQ(hit.has_value(), c.hit);
    // A point, text or arrow reports its own position as both ends. Type 2 is skipped because a
    // line has two distinct ends, and no case here expects it to be hit anyway.
    if (hit && c.etype != 2) {
      ExpectPoint(hit->NearEnd, 0, 0, 0);
      ExpectPoint(hit->FarEnd, 0, 0, 0);
    }
  }
}

TEST_F(PickTest, ArcIsPickedWithinItsAngularRange) {
  // The arc runs from 350 to 10 degrees through 0, so its range wraps. The mouse at (5, 0.4) sits
  // at about 4.6 degrees and about 0.16 units (1.6 pixels) off the circle. At (5.7, 0.5) it is
  // about 7.2 pixels off, which is a miss.
  canvas.MakeArc(1, 0, 0, 0, 5, 350, 10);
  const struct {
    const char* name;
    double x, y;
    bool hit;
  } cases[] = {
      {"at 5 degrees", 5, 0.4, true},
      {"at 355 degrees", 5, -0.4, true},
      {"at 180 degrees", -5, 0, false},
      {"at 5 degrees, off the circle", 5.7, 0.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(At(c.x, c.y).has_value(), c.hit);
  }
  const auto hit = At(5, 0.4);
  ASSERT_TRUE(hit);
  // About 4.6 degrees is nearer the 10 degree end than the 350 degree end, so the 10 degree end is
  // NearEnd.
  ExpectPoint(hit->NearEnd, 5 * std::cos(10 / kCadDegrees), 5 * std::sin(10 / kCadDegrees), 0);
  ExpectPoint(hit->FarEnd, 5 * std::cos(350 / kCadDegrees), 5 * std::sin(350 / kCadDegrees), 0);
}

TEST_F(PickTest, ArcIsPickedOnlyInTheWindowOfItsView) {
  // The arc is made in window 2, which the top view does not pick from. It becomes pickable only
  // after switching to the front view and giving window 2 its own height.
  canvas.MakeArc(2, 0, 0, 0, 5, 0, 360);
  EXPECT_FALSE(At(5, 0));
  canvas.SetView(vFRONT);
  s.view_height[2] = 15;
  canvas.UpdateView(-1, 0);
  const auto hit = At(5, 0);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Index, 0);
}

TEST_F(PickTest, FilterSelectsTheElementTypes) {
  canvas.MakePoint(4, 0.5, 0);
  canvas.MakeLine(0, 0, 0, 10, 0, 0);
  const struct {
    TDFilter filter;
    std::optional<int32_t> picked;
  } cases[] = {{fAll, 0},       {fLineArc, 1}, {fLines, 1}, {fPoints, 0}, {fArcs, std::nullopt},
               {fPointLine, 0}, {fPointArc, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    canvas.SetPickFilter(c.filter);
    // SetPickFilter stores its code in the settings, and that stored code is what is passed to
    // FindNearest.
    const auto hit = At(4, 0.5, s.pick_filter);
    ASSERT_EQ(hit.has_value(), c.picked.has_value());
    if (hit) {
      EXPECT_EQ(hit->Index, *c.picked);
    }
  }
}

TEST(PickFilterTest, PickFilterMapsToAndFromTheCodes) {
  TFakeCanvas canvas;
  const struct {
    TDFilter filter;
    int32_t code;
  } pairs[] = {{fAll, 0},        {fPoints, 1},    {fLines, 2},  {fArcs, 3},
               {fPointLine, 10}, {fPointArc, 11}, {fLineArc, 8}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.code);
    canvas.SetPickFilter(p.filter);
    EXPECT_EQ(canvas.S().pick_filter, p.code);
    EXPECT_EQ(canvas.PickFilter(), p.filter);
  }
  const struct {
    int32_t code;
    TDFilter read;
  } reads[] = {{5, fAll}, {4, fAll}, {12, fAll}, {-1, fAll}, {257, fPoints}, {264, fLineArc}};
  for (const auto& r : reads) {
    SCOPED_TRACE(r.code);
    canvas.S().pick_filter = r.code;
    EXPECT_EQ(canvas.PickFilter(), r.read);
  }
  const struct {
    int32_t code;
    std::vector<bool> admits;  // point, line, arc, text, arrow, leader
  } admits[] = {
      {0, {true, true, true, true, true, true}},
      {7, {true, true, true, true, true, true}},
      {1, {true, false, false, false, false, false}},
      {2, {false, true, false, false, false, false}},
      {5, {false, false, false, true, false, false}},
      {6, {false, false, false, false, true, false}},
      {8, {false, true, true, false, false, false}},
      {10, {true, true, false, false, false, false}},
      {11, {true, false, true, false, false, false}},
      {300, {true, true, true, true, true, true}},
  };
  // Codes 5 and 6 admit only texts and only arrows, even though PickFilter reads them as fAll.
  // Codes 7 and 300 admit everything.
  for (const auto& a : admits) {
    SCOPED_TRACE(a.code);
    std::vector<bool> got;
    for (int32_t etype : {1, 2, 3, 5, 6, 7})
      got.push_back(TCadDrawModel::FilterAdmits(a.code, etype));
    EXPECT_EQ(got, a.admits);
  }
}

// The lines cross at (5, 0). At (5.2, 0.1) the rising line is 0.1/√2 away and the falling one
// 0.3/√2, so the rising line wins.
TEST_F(PickTest, NearestOfTwoCrossingLinesWinsAndTiesKeepTheLowerIndex) {
  canvas.MakeLine(0, 5, 0, 10, -5, 0);  // 0: falling
  canvas.MakeLine(0, -5, 0, 10, 5, 0);  // 1: rising
  EXPECT_EQ(At(5.2, 0.1)->Index, 1);
  EXPECT_EQ(At(5.2, -0.1)->Index, 0);
  // On the axis both lines are 0.2/√2 away; the tie keeps index 0.
  EXPECT_EQ(At(5.2, 0)->Index, 0);
}

TEST_F(PickTest, ElementsThatCannotBePicked) {
  const struct {
    const char* name;
    int32_t etype;
    bool deleted;
    bool hiddenLayer;
  } cases[] = {
      {"deleted line", 2, true, false}, {"line on a hidden layer", 2, false, true},
      {"circle", 4, false, false},      {"rectangle", 13, false, false},
      {"ellipse", 12, false, false},    {"image", 10, false, false},
      {"candle", 15, false, false},     {"empty element", 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeCanvas fresh(400, 300);
    fresh.S().view_height[1] = 15;
    fresh.UpdateView(-1, 0);
    fresh.S().current_layer = 4;
    fresh.AddElement(fresh.Elements(), c.etype, 0, 0, 0, 0, 10, 0, 0, 0, 0, 4, intptr_t{0}, 1);
    // Deletion and layer visibility are set on the one element, which sits on layer 4, so each
    // case tests a single reason for being skipped. The mouse is tried both at the element's start
    // and 4 units along it.
    fresh.Elements()[0].SetDeleted(c.deleted);
    fresh.S().visible_layer[4] = !c.hiddenLayer;
    EXPECT_FALSE(fresh.FindNearest(Px(0), Py(0), 0));
    EXPECT_FALSE(fresh.FindNearest(Px(4), Py(0), 0));
  }
}

TEST_F(PickTest, PickReportsEndsMiddleAndClosestPoint) {
  canvas.MakeLine(0, 0, 1, 10, 0, 3);
  Click(4, 0.5);
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0].Index, 0);
  ExpectPoint(picks[0].NearEnd, 0, 0, 1);
  ExpectPoint(picks[0].FarEnd, 10, 0, 3);
  ExpectPoint(picks[0].Mid, 5, 0, 2);
  // The closest point is the foot in the view plane with z = 0, not the line's interpolated z of
  // 1.8. Mid, in contrast, averages the ends in all three coordinates.
  ExpectPoint(picks[0].Closest, 4, 0, 0);
  // A finished pick disarms itself, and picking by itself triggers no redraw.
  EXPECT_FALSE(s.pick_flag);
  EXPECT_EQ(canvas.RedrawCount, 0);

  // The earlier element is deleted so that only the new one can be picked.
  canvas.Elements()[0].SetDeleted(true);
  canvas.MakeArc(1, 0, 0, 2, 5, 0, 90);
  Click(4.3, 2.5);
  ASSERT_EQ(picks.size(), 2u);
  EXPECT_EQ(picks[1].Index, 1);
  // The mouse is at atan2(2.5, 4.3), about 30 degrees, so the 0 degree end is nearer. Mid lies at
  // 45 degrees, and Closest is the mouse's direction scaled to radius 5, keeping the arc's z of 2.
  ExpectPoint(picks[1].NearEnd, 5, 0, 2);
  ExpectPoint(picks[1].FarEnd, 0, 5, 2, 1E-9);
  const double h = 5 / std::sqrt(2.0);
  ExpectPoint(picks[1].Mid, h, h, 2, 1E-9);
  const double phi = std::atan2(2.5, 4.3);
  ExpectPoint(picks[1].Closest, 5 * std::cos(phi), 5 * std::sin(phi), 2, 1E-9);

  canvas.Elements()[1].SetDeleted(true);
  canvas.MakeText(3, 3, "T");
  // The text is 0.5 units (5 pixels) to the left of the mouse, within the doubled point tolerance.
  // Its position serves as both Mid and Closest.
  Click(3.5, 3);
  ASSERT_EQ(picks.size(), 3u);
  ExpectPoint(picks[2].Mid, 3, 3, 0);
  ExpectPoint(picks[2].Closest, 3, 3, 0);
}

TEST_F(PickTest, LeaderIsPickedBetweenItsTwoPoints) {
  canvas.AddElement(canvas.Elements(), code(ElementType::Leader), 0, 0, 0, 10, 0, 0, 0, 0, 0, 1,
                    intptr_t{0}, 1);
  const auto hit = At(4, 0.5);
  ASSERT_TRUE(hit);
  ExpectPoint(hit->NearEnd, 0, 0, 0);
  ExpectPoint(hit->FarEnd, 10, 0, 0);
  // ClosestPoint can also be called on its own, and for a leader it drops the mouse onto the
  // segment between the two points.
  ExpectPoint(TCadDrawModel::ClosestPoint(canvas.Elements()[0], TDPoint{4, 0.5, 0}), 4, 0, 0);
}

TEST_F(PickTest, NoPickInTheIsometricViewAndTheArmedPickIsSpent) {
  canvas.MakePoint(0, 0, 0);
  canvas.SetView(vISO);
  // In the isometric view a click gives no event, yet the armed pick is still cleared.
  Click(0, 0);
  EXPECT_TRUE(picks.empty());
  EXPECT_FALSE(s.pick_flag);

  canvas.SetView(vTOP);
  canvas.Pick();
  // Pick(false) disarms the pick, so the mouse-up that follows reports nothing and type_of_pick is
  // left at 10.
  canvas.Pick(false);
  canvas.MouseUp(TMouseButton::mbLeft, ssLeft, Px(0), Py(0));
  EXPECT_TRUE(picks.empty());
  EXPECT_EQ(s.type_of_pick, 10);
}

TEST_F(PickTest, FarAwayElementsAreNotTakenForNearOnes) {
  // Beyond the planar cut-off of 100000 units distances must not read as 0.
  canvas.MakeLine(150000, 0, 0, 150010, 0, 0);
  canvas.MakePoint(150000, 0, 0);
  // The mouse is about 150000 units from both elements, so neither may come out within tolerance.
  EXPECT_FALSE(At(4, 0));
  // A line longer than the cut-off is still picked near it.
  canvas.MakeLine(-150000, 0, 0, 150000, 0, 0);
  const auto hit = At(4, 0.5);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Index, 2);
  // Index 2 is the long line. The mouse at x = 4 is 149996 units from the +150000 end and 150004
  // from the other, so +150000 is NearEnd.
  ExpectPoint(hit->NearEnd, 150000, 0, 0);
}

TEST_F(PickTest, FarFromEveryCandidateTheNearestAcceptedIsReported) {
  // At 0.05 pixels per unit a point 150 units away lies 7.5 pixels from the mouse.
  s.view_height[1] = 3000;
  canvas.UpdateView(-1, 0);
  s.current_layer = 9;
  // This point sits under the mouse but on layer 9, which is hidden next, so it must be passed
  // over.
  canvas.MakePoint(0, 0, 0);
  s.visible_layer[9] = false;
  s.current_layer = 1;
  canvas.MakePoint(150, 0, 0);
  canvas.MakePoint(-190, 0, 0);
  // Pixel (200, 150) is the model origin. The points at 150 and -190 lie 7.5 and 9.5 pixels away,
  // both within the doubled tolerance, so the nearer one (index 1) wins.
  const auto hit = canvas.FindNearest(200, 150, 0);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->Index, 1);
}

}  // namespace

namespace {

TEST_F(PickTest, FrontAndSideViewsRankAndReportInTheirOwnPlane) {
  // Two lines one above the other: z 0 and z 0.4, the same in x and y.
  canvas.MakeLine(-5, 0, 0, 5, 0, 0);
  canvas.MakeLine(-5, 0, 0.4, 5, 0, 0.4);
  canvas.MakeLine(0, -5, 0, 0, 5, 0);
  canvas.MakeLine(0, -5, 0.4, 0, 5, 0.4);
  const struct {
    TDView view;
    int32_t window;
    int32_t want;
    TDPoint closest;
  } cases[] = {{vFRONT, 2, 1, {2, 0, 0.4}}, {vSIDE, 3, 3, {0, 2, 0.4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window);
    canvas.SetView(c.view);
    // Each view's window needs its own height and an UpdateView before the pixel mapping matches
    // Px and Py.
    s.view_height[c.window] = 15;
    canvas.UpdateView(-1, 0);
    picks.clear();
    // In both views the horizontal pixel axis is the plane's first axis, the vertical one z.
    Click(2, 0.4);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].Index, c.want);
    ExpectPoint(picks[0].Closest, c.closest.x, c.closest.y, c.closest.z, 1E-6);
  }
}

}  // namespace
