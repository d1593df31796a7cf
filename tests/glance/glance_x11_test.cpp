// SPDX-License-Identifier: GPL-3.0-or-later
// Glance on a real X server with openbox: a word is selected in another
// program (the Qt target of tests/support/targets) and copied with that
// program's own Ctrl+C; the watcher, ticking on a timer, types the
// translation back in place of the selection, or shows the pop-up, where a
// real click on a translation types it. The target writes its field to a
// file, which the test compares.
#include "forms/qlistfor/qlistform.h"
#include "forms/quickfor/quickform.h"
#include "glance/qt_host.h"
#include "glance/watcher.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/qt/x11_clipboard.h"
#include "platform/qt/x11_desktop.h"

#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "support/x11_session.h"

namespace glance {
namespace {

std::string ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<no file>");
}

int Keys(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"xdotool", "key", "--delay", "0"};
  args.insert(args.end(), keys.begin(), keys.end());
  return x11test::RunProgram(args);
}

class GlanceX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_X11();
    if (x11test::FindProgram("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    ASSERT_TRUE(view_.ok());
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(desktop_.Supported());
    file_ = dir_.filePath("field.txt");
    target_ = std::make_unique<x11test::Program>(
        std::vector<std::string>{POLYGLOTTA_QT_TARGET, file_.toStdString(), "glance target"});
    window_ = view_.WaitForWindow("glance target");
    ASSERT_NE(window_, 0u);
    rig_.Watch(desktop_, clipboard_);
  }

  void TearDown() override { rig_.host.timer.stop(); }

  // Makes the target's field hold text and selects its last `selected`
  // characters; the watcher is watching from then on.
  void TypeAndSelect(const std::string& text, int selected) {
    ASSERT_TRUE(desktop_.SetActiveWindow(window_));
    ASSERT_EQ(Keys({"ctrl+a", "BackSpace"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(file_).empty(); }, 3000));
    ASSERT_TRUE(desktop_.TypeText(text));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(file_) == text; }, 3000)) << ReadFile(file_);
    clipboard_.Clear();
    rig_.host.SetTimerEnabled(true);
    std::vector<std::string> keys(static_cast<std::size_t>(selected), "shift+Left");
    ASSERT_EQ(Keys(keys), 0);
  }

  // The same, then copied with the target's Ctrl+C.
  void TypeSelectAndCopy(const std::string& text, int selected) {
    TypeAndSelect(text, selected);
    ASSERT_EQ(Keys({"ctrl+c"}), 0);
  }

  // Restarts the target as a program that takes the clipboard back with
  // its last copy whenever it is focused again.
  void StartRetakingTarget() {
    target_.reset();
    target_ = std::make_unique<x11test::Program>(
        std::vector<std::string>{POLYGLOTTA_QT_TARGET, file_.toStdString(), "retaking target", "retake"});
    window_ = view_.WaitForWindow("retaking target");
    ASSERT_NE(window_, 0u);
  }

  // Puts text on the clipboard from xclip, which takes no focus.
  void CopyWithXclip(const std::string& text) {
    QFile in(dir_.filePath("xclip-in"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write(text.data(), static_cast<qint64>(text.size()));
    in.close();
    ASSERT_EQ(x11test::RunProgram({"xclip", "-selection", "clipboard", "-i", in.fileName().toStdString()}),
              0);
  }

  void ClickRow(QListWidget* list, int row) {
    const QPoint at = list->viewport()->mapToGlobal(list->visualItemRect(list->item(row)).center());
    ASSERT_EQ(x11test::RunProgram(
                  {"xdotool", "mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"}),
              0);
  }

  bool FieldBecomes(const std::string& expected) {
    return QTest::qWaitFor([&] { return ReadFile(file_) == expected; }, 5000);
  }

  x11test::View view_;
  QTemporaryDir dir_;
  QString file_;
  std::unique_ptr<x11test::Program> target_;
  platform::WindowHandle window_ = 0;

  testing::CountingDesktop desktop_;
  platform::X11Clipboard clipboard_;
  testing::QtRig rig_{100};
};

TEST_F(GlanceX11Test, AnUnambiguousWordIsReplacedByItsTranslation) {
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

TEST_F(GlanceX11Test, AnAmbiguousWordShowsThePopupAndAClickTypesTheTranslation) {
  rig_.qtSource = 1;
  rig_.qtDest = 2;
  TypeSelectAndCopy("iso \"Kuusi\",", 8);
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig_.popup.isVisible(); }, 5000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig_.popup));
  EXPECT_FALSE(rig_.host.timer.isActive()) << "the watcher waits for the pick";
  ASSERT_EQ(rig_.popup.dlang()->count(), 5);
  QTest::qWait(200);  // the window manager places the window
  ClickRow(rig_.popup.dlang(), 1);
  EXPECT_TRUE(FieldBecomes("iso \"Spruce\",")) << ReadFile(file_);
  EXPECT_FALSE(rig_.popup.isVisible());
  EXPECT_TRUE(rig_.host.timer.isActive());
}

TEST_F(GlanceX11Test, ACopyIsTranslatedAtOnceWithoutWaitingForTheTimer) {
  rig_.host.timer.setInterval(60000);
  QElapsedTimer clock;
  TypeSelectAndCopy("a house,", 6);
  clock.start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return ReadFile(file_) == "a talo"; }, 1000)) << ReadFile(file_);
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_TRUE(rig_.host.timer.isActive()) << "the timer stays as the fallback";
}

TEST_F(GlanceX11Test, AClipboardOwnerThatStopsAnsweringNeverHoldsUpTheInterface) {
  rig_.host.timer.setInterval(kTimerIntervalMs);
  TypeAndSelect("a house,", 6);
  ASSERT_EQ(view_.SelectionOwner("CLIPBOARD"), 0u);
  ASSERT_EQ(Keys({"ctrl+c"}), 0);
  // Stopped once it owns the clipboard, before this process asks it.
  for (int i = 0; i < 400 && view_.SelectionOwner("CLIPBOARD") == 0; ++i) usleep(5000);
  ASSERT_NE(view_.SelectionOwner("CLIPBOARD"), 0u);
  ASSERT_TRUE(target_->Signal(SIGSTOP));

  // The event loop keeps turning: the longest pause between 5 ms probes.
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, longest = 0;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    longest = std::max(longest, clock.elapsed() - last);
    last = clock.elapsed();
  });
  probe.start(5);
  QTest::qWait(1500);
  probe.stop();
  EXPECT_LT(longest, 100) << "ms without an answer";
  EXPECT_FALSE(clipboard_.HasText()) << "the stopped owner's copy is given up";

  // Another program's copy is handled as ever.
  const QString otherFile = dir_.filePath("other.txt");
  x11test::Program other({POLYGLOTTA_QT_TARGET, otherFile.toStdString(), "other target"});
  const platform::WindowHandle otherWindow = view_.WaitForWindow("other target");
  ASSERT_NE(otherWindow, 0u);
  ASSERT_TRUE(desktop_.SetActiveWindow(otherWindow));
  ASSERT_TRUE(desktop_.TypeText("House"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(otherFile) == "House"; }, 3000));
  ASSERT_EQ(Keys({"shift+Home", "ctrl+c"}), 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ReadFile(otherFile) == "Talo"; }, 3000)) << ReadFile(otherFile);
  target_->Signal(SIGCONT);
}

TEST_F(GlanceX11Test, AProgramTakingTheClipboardBackAfterAPickShowsNoSecondPopup) {
  StartRetakingTarget();
  rig_.qtSource = 1;
  rig_.qtDest = 2;
  TypeSelectAndCopy("iso kuusi", 5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig_.popup.isVisible(); }, 5000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig_.popup));
  QTest::qWait(200);
  ClickRow(rig_.popup.dlang(), 1);
  EXPECT_TRUE(FieldBecomes("iso spruce")) << ReadFile(file_);
  // The target has its copy back, and the watcher ticks on.
  EXPECT_TRUE(QTest::qWaitFor([&] { return view_.SelectionOwner("CLIPBOARD") != 0; }, 2000));
  QTest::qWait(1500);
  EXPECT_EQ(rig_.host.popups, 1);
  EXPECT_FALSE(rig_.popup.isVisible());
  EXPECT_EQ(ReadFile(file_), "iso spruce");
}

TEST_F(GlanceX11Test, NothingIsTakenOrTypedWhileOurOwnWindowIsActive) {
  if (x11test::FindProgram("xclip").empty()) GTEST_SKIP() << "xclip is not installed";
  TypeAndSelect("a house", 5);
  desktop_.typings = 0;
  forms::QuickForm pair(rig_.qtSource, rig_.qtDest);
  pair.Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&pair));
  CopyWithXclip("house");
  QTest::qWait(700);
  EXPECT_EQ(desktop_.typings, 0);
  // Nor later, in the program that comes back to the front.
  pair.hide();
  ASSERT_TRUE(desktop_.SetActiveWindow(window_));
  QTest::qWait(700);
  EXPECT_EQ(desktop_.typings, 0);
  EXPECT_EQ(ReadFile(file_), "a house");
  clipboard_.Clear();
}

TEST_F(GlanceX11Test, TheLineBreakOfATripleClickSelectionIsCut) {
  if (x11test::FindProgram("xclip").empty()) GTEST_SKIP() << "xclip is not installed";
  TypeAndSelect("a house", 5);
  CopyWithXclip("house,\n");  // as xterm gives a line selected by triple-click
  EXPECT_TRUE(FieldBecomes("a talo")) << ReadFile(file_);
  EXPECT_EQ(rig_.watcher->state().qtSuffix, ",\n");
}

TEST_F(GlanceX11Test, ThePopupsListsShowTheSameRowsSideBySideWhateverTheFont) {
  rig_.qtSource = 6;  // Russian: the Cyrillic face beside the Western one, both at 11 points
  rig_.qtDest = 1;
  rig_.dialogs.installedFonts = {rig_.cyrFontName};
  rig_.popup.ApplyQuickFonts();
  std::vector<std::string> slang, dlang;
  for (int i = 0; i < 10; ++i) {
    slang.push_back(text::Utf8ToCodes("слово " + std::to_string(i), text::CodePage::Cyrillic1251));
    dlang.push_back("sana " + std::to_string(i));
  }
  rig_.popup.SetLists(slang, dlang);
  rig_.popup.ShowPopup();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig_.popup));
  QTest::qWait(200);
  const auto sideBySide = [&] {
    for (int row = 0; row < 10; ++row)
      if (rig_.popup.slang()->visualItemRect(rig_.popup.slang()->item(row)).top() !=
          rig_.popup.dlang()->visualItemRect(rig_.popup.dlang()->item(row)).top())
        return false;
    return true;
  };
  EXPECT_TRUE(sideBySide()) << "rows of one height";
  for (QListWidget* wheeled : {rig_.popup.dlang(), rig_.popup.slang()}) {
    SCOPED_TRACE(wheeled->objectName().toStdString());
    const QPoint at = wheeled->viewport()->mapToGlobal(wheeled->viewport()->rect().center());
    const int before = wheeled->verticalScrollBar()->value();
    ASSERT_EQ(x11test::RunProgram({"xdotool", "mousemove", std::to_string(at.x()), std::to_string(at.y()),
                                   "click", "--repeat", "3", before == 0 ? "5" : "4"}),
              0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wheeled->verticalScrollBar()->value() != before; }, 2000))
        << "ten rows of 11 points do not fit: the list scrolls; maximum "
        << wheeled->verticalScrollBar()->maximum() << ", row " << wheeled->sizeHintForRow(0) << " of "
        << wheeled->viewport()->height();
    QTest::qWait(100);
    EXPECT_TRUE(sideBySide());
  }
  EXPECT_TRUE(rig_.popup.dlang()->selectedItems().isEmpty()) << "scrolling picks nothing";
  rig_.popup.hide();
}

}  // namespace
}  // namespace glance
