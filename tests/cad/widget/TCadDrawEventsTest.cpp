// OnPick and OnChangeView fired by synthesized Qt mouse events on the canvas widget.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <memory>
#include <vector>

#include "tests/cad/widget/CadWidgetTestSupport.h"

namespace {

// One OnPick call kept with its arguments, so each case can check the sender, the index and all
// four points after the click has returned.
struct PickRecord {
  const TCadDrawModel* sender;
  int32_t index;
  TDPoint near_end, far_end, mid, closest;
};

// Every test gets a fresh 400 x 300 widget, shown and with its pending events handled before the
// black background is set.
class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    widget_test_app();
    canvas = std::make_unique<TCadDraw>();
    canvas->resize(400, 300);
    canvas->show();
    QApplication::processEvents();
    canvas->SetBackgroundColor(0xFF000000);
  }

  // QApplication::sendEvent delivers synchronously, so the widget's handlers, and any OnPick or
  // OnChangeView they fire, have run when this returns.
  void send_mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, pos, canvas->mapToGlobal(pos), button, buttons, mods);
    QApplication::sendEvent(canvas.get(), &e);
  }
  // The buttons argument is the state after the event: left held on the press, nothing held on the
  // release.
  void click(QPointF pos) {
    send_mouse(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    send_mouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
  }
  // A hover, a press, four moves at quarter steps with the left button held, then the release, all
  // with Alt down; the view test expects one event for each of the four moves.
  void alt_drag(QPointF from, QPointF to) {
    send_mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton, Qt::AltModifier);
    send_mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    for (int i = 1; i <= 4; ++i)
      send_mouse(QEvent::MouseMove, from + (to - from) * (i / 4.0), Qt::NoButton, Qt::LeftButton,
                 Qt::AltModifier);
    send_mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
  }

  std::unique_ptr<TCadDraw> canvas;
};

void expect_point(const TDPoint& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

TEST_F(EventsTest, AClickReportsThePickedLineThroughOnPick) {
  canvas->MakeLine(0, 0, 0, 10, 0, 0);
  // Top view at 10 pixels per unit, origin in the middle: model (x, y) lies under
  // widget pixel (200 + 10 x, 150 - 10 y).
  canvas->CadSettings().view_height[1] = 15;
  canvas->CadSettings().screen_center_x[1] = 0;
  canvas->CadSettings().screen_center_y[1] = 0;
  // SetScale(-1) derives the scale from the view settings above; the asserts pin 10 pixels per
  // unit and a 6 pixel pick tolerance, which the distances in the cases below depend on.
  canvas->SetScale(-1);
  ASSERT_EQ(canvas->CadSettings().xscale[1], 10);
  ASSERT_EQ(canvas->CadSettings().pick_tolerance, 6);

  std::vector<PickRecord> picks;
  canvas->OnPick = [&](TCadDrawModel& sender, int32_t index, const TDPoint& near_end,
                       const TDPoint& far_end, const TDPoint& mid, const TDPoint& closest) {
    picks.push_back({&sender, index, near_end, far_end, mid, closest});
  };

  // At 10 pixels per unit, y = 0.5 is 5 pixels from the line, inside the tolerance of 6, and y =
  // 0.7 is 7, outside it; x = 5 sits midway, where the end at x = 10 is reported as the near one.
  const struct {
    const char* name;
    double x, y;
    TDFilter filter;
    bool picked;
    double near_x;
  } cases[] = {
      {"5 pixels from the line", 4, 0.5, fAll, true, 0},
      {"7 pixels from the line", 4, 0.7, fAll, false, 0},
      {"equally far from both ends: the end", 5, 0.5, fAll, true, 10},
      {"lines admitted", 4, 0.5, fLines, true, 0},
      {"arcs only", 4, 0.5, fArcs, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    picks.clear();
    // Pick arms a single pick under the current filter; the flag check after the click shows it is
    // cleared whether or not anything was hit.
    canvas->SetPickFilter(c.filter);
    canvas->Pick();
    // For example x = 4, y = 0.5 lands on widget pixel (240, 145).
    const QPointF at(200 + 10 * c.x, 150 - 10 * c.y);
    click(at);
    EXPECT_FALSE(canvas->CadSettings().pick_flag);
    ASSERT_EQ(picks.size(), c.picked ? 1u : 0u);
    if (c.picked) {
      EXPECT_EQ(picks[0].sender, static_cast<const TCadDrawModel*>(canvas.get()));
      EXPECT_EQ(picks[0].index, 0);
      expect_point(picks[0].near_end, c.near_x, 0, 0);
      // The far end is the other end of the 0 to 10 line, and closest is the click's foot on the
      // line, (x, 0).
      expect_point(picks[0].far_end, 10 - c.near_x, 0, 0);
      expect_point(picks[0].mid, 5, 0, 0);
      expect_point(picks[0].closest, c.x, 0, 0);
    }
    // The pick was spent: the next click reports nothing.
    click(at);
    EXPECT_EQ(picks.size(), c.picked ? 1u : 0u);
  }
}

TEST_F(EventsTest, AltLeftDragFiresOnChangeViewWithTheViewShown) {
  canvas->MakeLine(0, 0, 0, 100, 100, 0);
  canvas->SetExtents();
  canvas->ZoomAll();
  const struct {
    TDView view;
    double view_x;  // after a drag of 80 pixels upwards, one degree per 8 pixels
  } cases[] = {{vISO, 280}, {vFRONT, 260}, {vTOP, 350}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    // The expected angle assumes the drag starts from the angle this view is set to; 80 pixels at
    // one degree per 8 pixels is a 10 degree turn.
    canvas->SetView(c.view);
    std::vector<TDView> fired;
    // The handler captures this case's vector by reference, so it is cleared at the end of the
    // case, before that vector goes out of scope.
    canvas->OnChangeView = [&](TCadDrawModel& sender, TDView v) {
      EXPECT_EQ(&sender, static_cast<TCadDrawModel*>(canvas.get()));
      fired.push_back(v);
    };
    alt_drag(QPointF(200, 200), QPointF(200, 120));
    // One event per step of the drag, none for the hover, the press or the release.
    EXPECT_EQ(fired, std::vector<TDView>(4, c.view));
    // After the release the angle holds the whole turn, the view is unchanged and the rotation
    // flag is cleared.
    EXPECT_DOUBLE_EQ(canvas->CadSettings().view_x, c.view_x);
    EXPECT_EQ(canvas->view(), c.view);
    EXPECT_FALSE(canvas->CadSettings().dynamic_rotate_flag);
    canvas->OnChangeView = nullptr;
  }
}

}  // namespace
