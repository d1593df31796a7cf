// SPDX-License-Identifier: GPL-3.0-or-later
// Glance in a headless sway: a word is selected in the Qt target running
// natively on Wayland and copied with the target's own Ctrl+C; the watcher
// sees the copy through data control and types the
// translation back through its virtual keyboard, or shows the pop-up, where
// an arrow key picks a translation. The same cases as on X11. The copy
// itself ticks the watcher at once; the timer is the fallback.
#include "forms/qlistfor/qlistform.h"
#include "glance/qt_host.h"
#include "glance/watcher.h"
#include "platform/qt/wayland_clipboard.h"
#include "platform/qt/wayland_connection.h"
#include "platform/qt/wayland_desktop.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "support/wayland_session.h"

namespace glance {
namespace {

using platform::wayland::Connection;
constexpr std::uint32_t kControl = 0xffe3, kShift = 0xffe1, kBackSpace = 0xff08, kLeft = 0xff51,
                        kDown = 0xff54;

std::string ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<no file>");
}

class GlanceWaylandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_WAYLAND();
    ASSERT_TRUE(dir_.isValid());
    connection_ = Connection::Open();
    ASSERT_TRUE(connection_ && connection_->Complete());
    desktop_ = std::make_unique<platform::wayland::WaylandDesktop>(connection_);
    clipboard_ = std::make_unique<platform::wayland::WaylandClipboard>(connection_);
    ASSERT_TRUE(desktop_->Supported() && clipboard_->ok());
    // The user's hands: a keyboard of the test's own.
    userConnection_ = Connection::Open();
    ASSERT_TRUE(userConnection_);
    user_ = std::make_unique<platform::wayland::VirtualKeyboard>(*userConnection_);
    file_ = dir_.filePath("field.txt");
    target_ = std::make_unique<wltest::Program>(
        std::vector<std::string>{POLYGLOTTA_QT_TARGET, file_.toStdString(), "glance target"});
    ASSERT_TRUE(wltest::WaitForFocus(target_->pid()));
    rig_.Watch(*desktop_, *clipboard_);
  }

  void TearDown() override { rig_.host.timer.stop(); }

  // Makes the target's field hold text, selects its last `selected`
  // characters and copies them with the target's Ctrl+C.
  void TypeSelectAndCopy(const std::string& text, int selected) {
    ASSERT_TRUE(wltest::WaitForFocus(target_->pid()));
    ASSERT_TRUE(user_->Chord({kControl, 'a'}));
    ASSERT_TRUE(user_->Chord({kBackSpace}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(file_).empty(); }, 3000));
    ASSERT_TRUE(desktop_->TypeText(text));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(file_) == text; }, 3000)) << ReadFile(file_);
    clipboard_->Clear();
    rig_.host.SetTimerEnabled(true);
    for (int i = 0; i < selected; ++i) ASSERT_TRUE(user_->Chord({kShift, kLeft}));
    ASSERT_TRUE(user_->Chord({kControl, 'c'}));
  }

  bool FieldBecomes(const std::string& expected) {
    return QTest::qWaitFor([&] { return ReadFile(file_) == expected; }, 5000);
  }

  QTemporaryDir dir_;
  QString file_;
  std::shared_ptr<Connection> connection_, userConnection_;
  std::unique_ptr<platform::wayland::WaylandDesktop> desktop_;
  std::unique_ptr<platform::wayland::WaylandClipboard> clipboard_;
  std::unique_ptr<platform::wayland::VirtualKeyboard> user_;
  std::unique_ptr<wltest::Program> target_;

  testing::QtRig rig_{100};
};

TEST_F(GlanceWaylandTest, AnUnambiguousWordIsReplacedByItsTranslation) {
  for (const testing::TypedBackCase& c : testing::TypedBackCases()) {
    SCOPED_TRACE(c.name);
    rig_.qtSource = c.source;
    rig_.qtDest = c.dest;
    TypeSelectAndCopy(c.field, c.selected);
    EXPECT_TRUE(FieldBecomes(c.expected)) << ReadFile(file_);
    EXPECT_TRUE(rig_.host.timer.isActive()) << "watching goes on";
    EXPECT_FALSE(rig_.popup.isVisible());
  }
}

TEST_F(GlanceWaylandTest, ACopyIsTranslatedAtOnceWithoutWaitingForTheTimer) {
  rig_.host.timer.setInterval(60000);
  int ticks = 0;
  rig_.host.onTick = [&ticks](TickOutcome) { ++ticks; };
  TypeSelectAndCopy("a house,", 6);
  EXPECT_TRUE(FieldBecomes("a talo")) << ReadFile(file_);
  EXPECT_EQ(ticks, 0) << "the copy itself was handled, not a tick of the timer";
  EXPECT_TRUE(rig_.host.timer.isActive()) << "the timer stays as the fallback";
}

TEST_F(GlanceWaylandTest, AnAmbiguousWordShowsThePopupAndAnArrowKeyTypesTheTranslation) {
  rig_.qtSource = 1;
  rig_.qtDest = 2;
  TypeSelectAndCopy("iso \"Kuusi\",", 8);
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig_.popup.isVisible(); }, 5000));
  EXPECT_FALSE(rig_.host.timer.isActive()) << "the watcher waits for the pick";
  ASSERT_EQ(rig_.popup.dlang()->count(), 5);
  ASSERT_TRUE(wltest::WaitForFocus(getpid())) << "the pop-up has the focus";
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig_.popup.dlang()->hasFocus(); }, 3000));
  ASSERT_TRUE(user_->Chord({kDown}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !rig_.popup.isVisible(); }, 3000))
      << "the arrow key picks at once";
  const int picked = rig_.popup.dlang()->currentRow();
  ASSERT_GE(picked, 0);
  const std::string expected =
      "iso \"" + Watcher::TypedTranslation(rig_.watcher->lists().dlang[picked], true, 2) + "\",";
  EXPECT_TRUE(FieldBecomes(expected)) << ReadFile(file_);
  EXPECT_FALSE(rig_.popup.isVisible());
  EXPECT_TRUE(rig_.host.timer.isActive());
  EXPECT_EQ(wltest::FocusedPid(), target_->pid()) << "hiding the pop-up gave the focus back";
}

}  // namespace
}  // namespace glance
