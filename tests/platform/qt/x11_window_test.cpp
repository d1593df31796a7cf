// SPDX-License-Identifier: GPL-3.0-or-later
// Topmost state and outer geometry on a real X server with a window manager
// that draws frames.
#include "platform/qt/outer_geometry.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_pos.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <gtest/gtest.h>

#include "support/x11_session.h"

namespace platform {
namespace {

bool WaitFor(const std::function<bool()>& done) {
  return QTest::qWaitFor(done, 5000);
}

// QTest::qWaitForWindowExposed() times out here although the window is
// exposed within milliseconds, so the tests wait on the window itself.
bool WaitExposed(QWidget& w) {
  return WaitFor([&] { return w.windowHandle() && w.windowHandle()->isExposed(); });
}

TEST(X11WindowTest, OuterGeometryIsTheFrameAfterMapping) {
  SKIP_WITHOUT_X11();
  ASSERT_DOUBLE_EQ(LogicalDpiX(), 96.0);
  ASSERT_DOUBLE_EQ(LogicalDpiY(), 96.0);
  x11test::View x;
  ASSERT_TRUE(x.ok());

  QWidget w;
  SetOuterGeometry(&w, 1500, 1800, 7740, 5976);
  EXPECT_TRUE(OuterGeometryPending(&w));
  EXPECT_EQ(OuterGeometry(&w), QRect(100, 120, 516, 398));
  w.show();
  ASSERT_TRUE(WaitExposed(w));
  const unsigned long id = static_cast<unsigned long>(w.winId());

  EXPECT_TRUE(WaitFor([&] { return !OuterGeometryPending(&w) && x.FrameRect(id).size() == QSize(516, 398); }))
      << "frame " << x.FrameRect(id).width() << "x" << x.FrameRect(id).height();
  EXPECT_TRUE(WaitFor([&] { return w.frameGeometry() == QRect(100, 120, 516, 398); }));
  EXPECT_EQ(x.FrameRect(id), QRect(100, 120, 516, 398));
  EXPECT_LT(w.geometry().height(), 398) << "the window manager drew no frame";
  EXPECT_EQ(OuterSize(&w), QSize(516, 398));

  // On the mapped window the known frame is used at once; the corner stays.
  SetOuterGeometry(&w, 1500, 1800, 7740, 5208);
  EXPECT_TRUE(WaitFor([&] { return x.FrameRect(id) == QRect(100, 120, 516, 347); }))
      << "frame " << x.FrameRect(id).width() << "x" << x.FrameRect(id).height();
  EXPECT_TRUE(WaitFor([&] { return w.frameGeometry() == QRect(100, 120, 516, 347); }));
}

TEST(X11WindowTest, TopmostChangesStateInPlaceAndStaysAbove) {
  SKIP_WITHOUT_X11();
  x11test::View x;
  ASSERT_TRUE(x.ok());

  QWidget top;
  top.setWindowTitle("top");
  SetOuterGeometryPixels(&top, QRect(50, 50, 300, 200));
  top.show();
  ASSERT_TRUE(WaitExposed(top));
  const unsigned long topId = static_cast<unsigned long>(top.winId());
  ASSERT_TRUE(WaitFor([&] { return x.StackIndex(topId) >= 0; }));
  x.WatchUnmaps(topId);

  ASSERT_TRUE(SetWindowPos(&top, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_TRUE(IsTopmost(&top));
  EXPECT_TRUE(WaitFor([&] { return x.HasAbove(topId); }));

  // A normal window that comes later and is raised stays below.
  QWidget other;
  other.setWindowTitle("other");
  SetOuterGeometryPixels(&other, QRect(100, 100, 300, 200));
  other.show();
  ASSERT_TRUE(WaitExposed(other));
  other.raise();
  other.activateWindow();
  const unsigned long otherId = static_cast<unsigned long>(other.winId());
  EXPECT_TRUE(WaitFor([&] { return x.StackIndex(otherId) >= 0; }));
  QTest::qWait(100);
  EXPECT_GT(x.StackIndex(topId), x.StackIndex(otherId));

  ASSERT_TRUE(SetWindowPos(&top, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_FALSE(IsTopmost(&top));
  EXPECT_TRUE(WaitFor([&] { return !x.HasAbove(topId); }));
  other.raise();
  EXPECT_TRUE(WaitFor([&] { return x.StackIndex(otherId) > x.StackIndex(topId); }));

  // Neither change unmapped the window.
  EXPECT_EQ(x.Unmaps(topId), 0);
  EXPECT_TRUE(top.isVisible());

  // A hidden window carries the state to its next show. (Qt's xcb plugin
  // gives it a new native window on that show, and QWidget::winId() keeps
  // the old id, so the id is read from the QWindow.)
  SetWindowPos(&top, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  top.hide();
  EXPECT_TRUE(WaitFor([&] { return x.StackIndex(topId) < 0; }));
  top.show();
  EXPECT_TRUE(WaitFor([&] {
    const unsigned long id = static_cast<unsigned long>(top.windowHandle()->winId());
    return x.StackIndex(id) >= 0 && x.HasAbove(id);
  }));
}

}  // namespace
}  // namespace platform
