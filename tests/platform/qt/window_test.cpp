// SPDX-License-Identifier: GPL-3.0-or-later
// Topmost state and outer geometry under the offscreen platform, which
// gives every framed window a 2-pixel frame once it is shown.
#include "platform/qt/outer_geometry.h"
#include "platform/qt/window_pos.h"

#include <QEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Checks that a window's topmost state and outer geometry, frame included, can be set before or
// after it is shown. The topmost tests compare IsTopmost() with the flag on the native QWindow,
// and count hide events through an event filter to prove that the change happens in place. The
// geometry tests set a rectangle, show the window and compare it with Qt's frameGeometry(). Where
// a frame is expected, the placement stays pending until the frame is known.
class HideCounter : public QObject {
 public:
  int hides = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) ++hides;
    // False lets the event go on to the widget, so counting does not change what the window does.
    return false;
  }
};

TEST(WindowPosTest, TopmostChangesAVisibleWindowInPlace) {
  QWidget w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Changing flags through QWidget::setWindowFlags() would hide the window, so id, geometry and
  // hide count are compared at the end.
  const WId id = w.winId();
  const QRect geometry = w.geometry();
  HideCounter counter;
  w.installEventFilter(&counter);

  EXPECT_TRUE(SetWindowPos(&w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_TRUE(IsTopmost(&w));
  EXPECT_TRUE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

  // Another value leaves the state alone.
  EXPECT_TRUE(SetWindowPos(&w, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_TRUE(IsTopmost(&w));

  EXPECT_TRUE(SetWindowPos(&w, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_FALSE(IsTopmost(&w));
  EXPECT_FALSE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

  EXPECT_EQ(counter.hides, 0);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.winId(), id);
  EXPECT_EQ(w.geometry(), geometry);
}

TEST(WindowPosTest, TopmostSetBeforeShowHoldsAfterShowAndHideShow) {
  QWidget w;
  SetWindowPos(&w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(w.isVisible());
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_TRUE(IsTopmost(&w));
  EXPECT_TRUE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

  w.hide();
  // Changed while hidden, so the next show must bring the window up without the flag.
  SetWindowPos(&w, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  w.show();
  EXPECT_FALSE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST(WindowPosTest, MoveAndSizeFollowTheFlags) {
  // Each row starts from a new window at (10, 20) sized 300x200 and asks for (40, 50) sized
  // 120x90. SWP_NOSIZE alone therefore gives (40, 50) with 300x200.
  struct Case {
    unsigned flags;
    QRect want;
  } cases[] = {
      {SWP_NOMOVE | SWP_NOSIZE, QRect(10, 20, 300, 200)},
      {SWP_NOSIZE, QRect(40, 50, 300, 200)},
      {SWP_NOMOVE, QRect(10, 20, 120, 90)},
      {0, QRect(40, 50, 120, 90)},
  };
  for (const Case& c : cases) {
    QWidget w;
    SetOuterGeometryPixels(&w, QRect(10, 20, 300, 200));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(SetWindowPos(&w, HWND_NOTOPMOST, 40, 50, 120, 90, c.flags));
    EXPECT_EQ(w.frameGeometry(), c.want) << c.flags;
    EXPECT_EQ(OuterGeometry(&w), c.want) << c.flags;
  }
}

TEST(WindowPosTest, RefusesNullAndChildWidgets) {
  QWidget parent;
  auto* child = new QWidget(&parent);
  EXPECT_FALSE(SetWindowPos(nullptr, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_FALSE(SetWindowPos(child, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_FALSE(IsTopmost(child));
  EXPECT_FALSE(IsTopmost(nullptr));
  SetOuterGeometryPixels(child, QRect(1, 2, 3, 4));  // ignored, no crash
  EXPECT_FALSE(OuterGeometryPending(child));
}

TEST(OuterGeometryTest, TwipsPlacementWaitsForTheFrame) {
  QWidget w;
  // At 96 dpi this is (100, 200) sized 516x398. The size is reported at once, but the placement
  // stays pending until the window is shown and its frame is known.
  SetOuterGeometry(&w, 1500, 3000, 7740, 5976);
  EXPECT_TRUE(OuterGeometryPending(&w));
  EXPECT_EQ(OuterSize(&w), QSize(516, 398));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !OuterGeometryPending(&w); }, 3000));
  EXPECT_EQ(w.frameGeometry(), QRect(100, 200, 516, 398));
  // The 516 pixels include the frame, so the area inside must be narrower.
  EXPECT_LT(w.geometry().width(), 516);

  // A later height change keeps the top-left corner.
  const QRect outer = OuterGeometry(&w);
  SetOuterGeometryPixels(&w, QRect(outer.topLeft(), QSize(outer.width(), 347)));
  EXPECT_EQ(w.frameGeometry(), QRect(100, 200, 516, 347));
}

TEST(OuterGeometryTest, FramelessWindowIsPlacedAtOnce) {
  QWidget w(nullptr, Qt::FramelessWindowHint);
  SetOuterGeometryPixels(&w, QRect(30, 40, 200, 100));
  // Without a frame there is nothing to wait for, so outer and inner rectangles are the same.
  EXPECT_FALSE(OuterGeometryPending(&w));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.frameGeometry(), QRect(30, 40, 200, 100));
  EXPECT_EQ(w.geometry(), w.frameGeometry());
}

}  // namespace
}  // namespace platform
