// SPDX-License-Identifier: GPL-3.0-or-later
// The language dialog on a real X server with openbox, driven by xdotool as
// a user's mouse would: a flag dragged onto a drop target of the test, a
// click without moving that drops on what lies beneath, and a click elsewhere
// that puts the dialog away and the main window back on top.
#include "forms/langsel/langsel.h"
#include "forms/pictures.h"
#include "platform/qt/window_pos.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "support/mouse_drag.h"
#include "support/x11_session.h"

namespace {

using forms::Langsel;

// Each test shows a DropTarget as the main window, then the Langsel dialog, sets off mouse input
// and waits on a condition while Qt's event loop runs. The fixture's Host callbacks lead from the
// dialog back to the fixture, so the outcome is read from the target's last drop, focusCalls, the
// dialog's visibility and the X window state. Both windows must be exposed before global positions
// or window ids are taken from them.
bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  return QTest::qWaitFor(done, ms);
}

// windowHandle() is null until the widget has a native window, so it is tested before isExposed().
bool WaitExposed(QWidget& w) {
  return WaitFor([&] { return w.windowHandle() && w.windowHandle()->isExposed(); });
}

// A window that takes the program's flags, as a main-window flag does, and
// keeps what the last drop carried.
class DropTarget : public QWidget {
 public:
  DropTarget() { setAcceptDrops(true); }
  std::optional<int> language;
  QImage picture;
  int drops = 0;

 protected:
  // Qt sends moves and a drop only to a widget that accepted the drag on entry, so a drag without
  // a flag's language never reaches dropEvent.
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (Langsel::FlagDropLanguage(e->mimeData())) e->acceptProposedAction();
  }
  void dragMoveEvent(QDragMoveEvent* e) override {
    if (Langsel::FlagDropLanguage(e->mimeData())) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    language = Langsel::FlagDropLanguage(e->mimeData());
    picture = Langsel::FlagDropPicture(e->mimeData()).toImage();
    ++drops;
    e->acceptProposedAction();
  }
};

class LangselX11Test : public testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_X11();
    if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
    Langsel::Host host;
    // The flag is read at each call, so a test can set it after SetUp has built the dialog.
    host.alwaysOnTop = [this] { return always; };
    host.mainWindow = [this] { return &target; };
    host.focusMainWindow = [this] {
      ++focusCalls;
      target.activateWindow();
    };
    dialog = std::make_unique<Langsel>(host);
  }
  void TearDown() override {
    // Destroying a running QProcess kills it, so xdotool first gets up to five seconds to finish
    // its mouse steps.
    if (xdotool.state() != QProcess::NotRunning) xdotool.waitForFinished(5000);
  }

  void ShowTarget(const QRect& at) {
    target.setGeometry(at);
    target.show();
    ASSERT_TRUE(WaitExposed(target));
  }
  void ShowDialog(const QPoint& at) {
    dialog->move(at);
    dialog->show();
    ASSERT_TRUE(WaitExposed(*dialog));
    dialog->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return dialog->isActiveWindow(); }));
  }
  // Runs xdotool without waiting for it: the drag's own loop runs meanwhile.
  void Xdotool(const QStringList& args) { xdotool.start(QStringLiteral("xdotool"), args); }
  static QString N(int v) { return QString::number(v); }
  unsigned long Id(QWidget& w) { return static_cast<unsigned long>(w.windowHandle()->winId()); }

  // Members are destroyed in reverse order, so the dialog goes before the target and the values
  // its Host callbacks use.
  DropTarget target;
  bool always = false;
  int focusCalls = 0;
  std::unique_ptr<Langsel> dialog;
  QProcess xdotool;
};

TEST_F(LangselX11Test, AFlagDraggedOntoATargetDeliversItsTagAndPicture) {
  ShowTarget(QRect(600, 500, 300, 150));
  ShowDialog(QPoint(100, 100));
  // Index 2 is the third flag and language numbers start at 1, so the drop must carry 3.
  const QPoint from = dialog->selflag(2)->mapToGlobal(QPoint(20, 14));
  const QPoint to = target.mapToGlobal(target.rect().center());
  Xdotool(x11test::MouseDragArgs(from, to));
  ASSERT_TRUE(WaitFor([&] { return target.drops > 0; }, 10000)) << "no drop arrived";
  EXPECT_EQ(target.drops, 1);
  EXPECT_EQ(target.language, 3);
  EXPECT_EQ(target.picture, forms::FlagPicture(3).toImage());
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_GE(focusCalls, 1);
  EXPECT_EQ(dialog->Label1()->text(), "Svenska");
}

TEST_F(LangselX11Test, AClickWithoutMovingDropsOnWhatLiesBeneath) {
  ShowTarget(QRect(80, 80, 500, 150));
  ShowDialog(QPoint(100, 100));
  const QPoint at = dialog->selflag(5)->mapToGlobal(QPoint(20, 14));
  // The point must lie over the target as well as over the flag, or the drop would have nowhere to
  // land.
  ASSERT_TRUE(target.frameGeometry().contains(at));
  Xdotool({"mousemove", N(at.x()), N(at.y()), "sleep", "0.3", "click", "1"});
  ASSERT_TRUE(WaitFor([&] { return target.drops > 0; }, 10000)) << "no drop arrived";
  EXPECT_EQ(target.language, 6);
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(LangselX11Test, AClickElsewhereHidesTheDialogAndPutsTheMainWindowBackOnTop) {
  x11test::View x;
  ASSERT_TRUE(x.ok());
  always = true;
  ShowTarget(QRect(600, 500, 300, 150));
  platform::SetWindowPos(&target, platform::HWND_NOTOPMOST, 0, 0, 0, 0, 3);
  ShowDialog(QPoint(100, 100));
  // With the state off at this point, finding it on later shows that putting the dialog away set
  // it.
  ASSERT_FALSE(x.HasAbove(Id(target)));
  const QPoint at = target.mapToGlobal(target.rect().center());
  Xdotool({"mousemove", N(at.x()), N(at.y()), "sleep", "0.2", "click", "1"});
  EXPECT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
  EXPECT_TRUE(WaitFor([&] { return x.HasAbove(Id(target)); }));
  EXPECT_EQ(target.drops, 0);
}

TEST_F(LangselX11Test, APressOnADialogThatNeverBecameActiveStillHandsTheTopmostStateBack) {
  x11test::View x;
  ASSERT_TRUE(x.ok());
  always = true;
  // An empty runner takes the place of the drag's own loop, so the press returns and the checks
  // after it can run.
  dialog->SetDragRunner([](QDrag&) {});
  ShowTarget(QRect(600, 500, 300, 150));
  target.activateWindow();
  ASSERT_TRUE(WaitFor([&] { return target.isActiveWindow(); }));
  platform::SetWindowPos(&target, platform::HWND_NOTOPMOST, 0, 0, 0, 0, 3);
  dialog->setAttribute(Qt::WA_ShowWithoutActivating);
  dialog->move(100, 100);
  dialog->show();
  ASSERT_TRUE(WaitExposed(*dialog));
  // Gives the window manager time to activate the dialog, so that the check below does not pass
  // merely by coming too early.
  QTest::qWait(200);
  ASSERT_FALSE(dialog->isActiveWindow()) << "the window manager activated the dialog";
  QTest::mousePress(dialog->selflag(0), Qt::LeftButton, {}, QPoint(10, 8));
  // Checked without waiting: the dialog must already be hidden when the press returns.
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(WaitFor([&] { return x.HasAbove(Id(target)); }));
  QTest::mouseRelease(dialog->selflag(0), Qt::LeftButton, {}, QPoint(10, 8));
}

}  // namespace
