// Mouse interaction on the canvas widget, driven by synthesized Qt events.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QThread>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "tests/cad/widget/CadWidgetTestSupport.h"

namespace {

// Every test starts from a shown 400 x 300 widget whose only element, a diagonal line from (0, 0)
// to (100, 100), is fitted to the view.
class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    widget_test_app();
    canvas = std::make_unique<TCadDraw>();
    canvas->resize(400, 300);
    canvas->show();
    QApplication::processEvents();
    canvas->SetBackgroundColor(0xFF000000);
    canvas->MakeLine(0, 0, 0, 100, 100, 0);
    canvas->SetExtents();
    canvas->ZoomAll();
  }

  void send_mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                  Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, pos, canvas->mapToGlobal(pos), button, buttons, mods);
    QApplication::sendEvent(canvas.get(), &e);
  }
  // A move event carries no button of its own; buttons is what is held during it.
  void move(QPointF pos, Qt::MouseButtons buttons = Qt::NoButton,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
    send_mouse(QEvent::MouseMove, pos, Qt::NoButton, buttons, mods);
  }
  // The modifiers go on every event, so they are present whether the widget reads them on the
  // press or on the moves; the first move gives the widget a hover position before the press.
  void drag(Qt::MouseButton button, QPointF from, QPointF to,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
    move(from, Qt::NoButton, mods);
    send_mouse(QEvent::MouseButtonPress, from, button, button, mods);
    for (int i = 1; i <= 4; ++i) move(from + (to - from) * (i / 4.0), button, mods);
    send_mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton, mods);
  }
  // One wheel notch is an angle delta of 120; the pixel delta is left empty.
  void wheel(QPointF pos, int delta) {
    QWheelEvent e(pos, canvas->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas.get(), &e);
  }
  TDPoint model_at(QPointF pos) {
    return canvas->PixelToCoord(static_cast<float>(pos.x()), static_cast<float>(pos.y()));
  }

  std::unique_ptr<TCadDraw> canvas;
};

// The mouse is moved first so the widget has a position to zoom about; the model point under it
// must stay within two pixels of where it was.
TEST_F(MouseTest, WheelZoomsAboutTheMousePosition) {
  const QPointF at(300, 80);
  move(at);
  const TDPoint before = model_at(at);
  const double height = canvas->ViewSize();
  wheel(at, -120);
  // A notch of -120 scales the view height by 0.9 and one of +120 by 1.1, so the two together
  // leave 0.99 of the start, not the start itself.
  EXPECT_NEAR(canvas->ViewSize(), height * 0.9, height * 1e-6);
  const TDPoint after = model_at(at);
  // Model units per pixel, taking ViewSize as the model height spread over the 300 pixel rows.
  const double pixel = canvas->ViewSize() / 300;
  EXPECT_NEAR(after.x, before.x, 2 * pixel);
  EXPECT_NEAR(after.y, before.y, 2 * pixel);
  wheel(at, 120);
  EXPECT_NEAR(canvas->ViewSize(), height * 0.9 * 1.1, height * 1e-6);
}

// Both ways of panning must carry the grabbed model point along with the mouse; the cases share
// one canvas, each taking its grabbed point in the view the previous case left.
TEST_F(MouseTest, MiddleButtonAndCtrlLeftPanWithTheMouse) {
  const struct {
    Qt::MouseButton button;
    Qt::KeyboardModifiers mods;
  } cases[] = {{Qt::MiddleButton, Qt::NoModifier}, {Qt::LeftButton, Qt::ControlModifier}};
  for (const auto& c : cases) {
    const TDPoint grabbed = model_at(QPointF(150, 150));
    drag(c.button, QPointF(150, 150), QPointF(250, 100), c.mods);
    const TDPoint now = model_at(QPointF(250, 100));
    const double pixel = canvas->ViewSize() / 300;
    EXPECT_NEAR(now.x, grabbed.x, 2 * pixel);
    EXPECT_NEAR(now.y, grabbed.y, 2 * pixel);
  }
}

TEST_F(MouseTest, ZoomBoxFitsTheDraggedRectangle) {
  canvas->PickZoomWindow();
  // The corners are read before the drag because the drag changes the view.
  const TDPoint corner1 = model_at(QPointF(100, 100));
  const TDPoint corner2 = model_at(QPointF(200, 150));
  drag(Qt::LeftButton, QPointF(100, 100), QPointF(200, 150));
  EXPECT_FALSE(canvas->ZoomBox().Visible);
  // The whole box is in view and fills the picture in one direction.
  const double box_w = std::fabs(corner1.x - corner2.x), box_h = std::fabs(corner1.y - corner2.y);
  const double view_h = canvas->ViewSize(), view_w = view_h * 400 / 300;
  // Whichever side of the box is relatively longer fills the picture, so the larger ratio is 1;
  // for this 100 x 50 pixel box on a 4:3 picture that is the width.
  EXPECT_NEAR(std::max(box_w / view_w, box_h / view_h), 1, 0.05);
  // The picture centre, pixel (200, 150), should now show the box centre.
  const TDPoint centre = model_at(QPointF(200, 150));
  EXPECT_NEAR(centre.x, (corner1.x + corner2.x) / 2, 0.05 * canvas->ViewSize());
  EXPECT_NEAR(centre.y, (corner1.y + corner2.y) / 2, 0.05 * canvas->ViewSize());
}

TEST_F(MouseTest, AltLeftRotatesTheIsometricView) {
  canvas->SetView(vISO);
  const double vx = canvas->CadSettings().view_x, vz = canvas->CadSettings().view_z;
  drag(Qt::LeftButton, QPointF(150, 150), QPointF(200, 170), Qt::AltModifier);
  // Which angle changes depends on the drag direction; the test only requires that the view turned
  // and stayed isometric.
  EXPECT_TRUE(canvas->CadSettings().view_x != vx || canvas->CadSettings().view_z != vz);
  EXPECT_EQ(canvas->view(), vISO);
}

// A zero factor leaves the height as it was; with a 0 x 0 widget, ZoomAll and a wheel notch must
// not leave an infinite or NaN height, and the picture follows the widget back to 400 x 300.
TEST_F(MouseTest, ZeroFactorsAndCollapsedControlsAreIgnored) {
  const double height = canvas->ViewSize();
  canvas->ZoomByFactor(0);
  EXPECT_EQ(canvas->ViewSize(), height);
  canvas->resize(0, 0);
  QApplication::processEvents();
  canvas->ZoomAll();
  wheel(QPointF(0, 0), -120);
  EXPECT_TRUE(std::isfinite(canvas->ViewSize()));
  canvas->resize(400, 300);
  QApplication::processEvents();
  EXPECT_EQ(canvas->Picture().size(), QSize(400, 300));
}

TEST_F(MouseTest, ResizingKeepsThePictureAtTheControlSize) {
  // processEvents lets the resize reach the widget before the picture size is checked.
  canvas->resize(640, 200);
  QApplication::processEvents();
  EXPECT_EQ(canvas->Picture().size(), QSize(640, 200));
  // The drawing is fitted again: both ends of the line are on the picture.
  for (double v : {0.0, 100.0}) {
    const auto p = canvas->ProjectPoint(v, v, 0);
    EXPECT_GE(p->X, 0);
    EXPECT_LT(p->X, 640);
    EXPECT_GE(p->Y, 0);
    EXPECT_LT(p->Y, 200);
  }
}

// Above kWheelPreviewThreshold elements the wheel paints the preview of the first
// elements; the full picture comes back by itself once the wheel rests, without a click.
class WheelPreviewTest : public MouseTest {
 protected:
  void SetUp() override {
    MouseTest::SetUp();
    // Upright lines across the view, more than the preview paints.
    for (int i = 0; i <= kWheelPreviewThreshold; ++i)
      canvas->MakeLine(i / 10.0, 0, 0, i / 10.0, 100, 0);
    // The added lines widen the extents, so the view is fitted again; the hover at the centre
    // gives the wheel a position to zoom about.
    canvas->SetExtents();
    canvas->ZoomAll();
    move(at);
  }
  // The picture that Redraw makes for the current view.
  QImage full_picture() {
    // Redraw gives the reference picture; the copy keeps it from changing when the widget repaints
    // later.
    canvas->Redraw();
    return canvas->Picture().copy();
  }
  // Runs the event loop until no preview is pending (or ten seconds, so that a timer that
  // never fires fails the test instead of hanging it).
  void wait_for_full_picture() {
    QElapsedTimer waited;
    waited.start();
    // Processing events for up to 20 ms at a time, with short sleeps between, lets the settle
    // timer fire.
    while (canvas->WheelZoomPending() && waited.elapsed() < 10000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
  }
  const QPointF at{200, 150};
};

TEST_F(WheelPreviewTest, TheFullPictureReturnsWithoutAClick) {
  // Two notches in a row leave the preview pending; the preview is copied before the event loop
  // runs.
  wheel(at, -120);
  wheel(at, -120);
  ASSERT_TRUE(canvas->WheelZoomPending());
  const QImage preview = canvas->Picture().copy();
  wait_for_full_picture();
  EXPECT_FALSE(canvas->WheelZoomPending());
  const QImage shown = canvas->Picture().copy();
  EXPECT_NE(shown, preview);
  // The picture left by the timer must match a fresh Redraw of the same view.
  EXPECT_EQ(shown, full_picture());
}

TEST_F(WheelPreviewTest, AMouseUpStillBringsTheFullPictureAtOnce) {
  wheel(at, 120);
  ASSERT_TRUE(canvas->WheelZoomPending());
  // A release with nothing held ends the preview at once, with no event loop run in between.
  send_mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(canvas->WheelZoomPending());
  const QImage shown = canvas->Picture().copy();
  EXPECT_EQ(shown, full_picture());
  // The timer that is still running finds nothing left to do.
  QElapsedTimer waited;
  waited.start();
  // Twice the settle time gives the still running timer ample chance to fire, and its firing must
  // leave the picture as it is.
  while (waited.elapsed() < 2 * kWheelSettleMs)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(canvas->Picture(), shown);
}

}  // namespace
