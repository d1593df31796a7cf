// Glance in a headless sway: a word is selected in the Qt target running
// natively on Wayland and copied with the target's own Ctrl+C; the watcher
// sees the copy through data control and types the
// translation back through its virtual keyboard, or shows the pop-up, where
// an arrow key picks a translation. The same cases as on X11. The copy
// itself ticks the watcher at once; the timer is the fallback.
#include "forms/qlistfor/qlistform.h"
#include "glance/qt_host.h"
#include "glance/watcher.h"
#include "platform/qt/recording_dialogs.h"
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
    testing::FillDictionary(dbs_);
    watcher_ = std::make_unique<Watcher>(host_, *desktop_, *clipboard_, Sources{dbs_, qtSource_, qtDest_});
    host_.Attach(*watcher_);
  }

  void TearDown() override { host_.timer.stop(); }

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
    host_.SetTimerEnabled(true);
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

  data::Dictionaries dbs_;
  std::int16_t qtSource_ = 2;  // English
  std::int16_t qtDest_ = 1;    // Finnish
  std::string cyrFontName_ = "DejaVu Sans";
  platform::RecordingDialogs dialogs_;
  forms::QlistForm popup_{qtSource_, qtDest_, cyrFontName_, dialogs_};
  testing::QtHost host_{popup_, 100};
  std::unique_ptr<Watcher> watcher_;
};

TEST_F(GlanceWaylandTest, AnUnambiguousWordIsReplacedByItsTranslation) {
  struct Case {
    const char* name;
    int source, dest;
    std::string field;
    int selected;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"talo", 1, 2, "talo", 4, "house"},
      {"a capital initial", 1, 2, "Talo", 4, "House"},
      {"the comma selected with the word is cut and not typed back", 2, 1, "a house,", 6, "a talo"},
      {"a Russian destination, typed in Cyrillic", 1, 6, "iso talo", 4, "iso дом"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qtSource_ = static_cast<std::int16_t>(c.source);
    qtDest_ = static_cast<std::int16_t>(c.dest);
    TypeSelectAndCopy(c.field, c.selected);
    EXPECT_TRUE(FieldBecomes(c.expected)) << ReadFile(file_);
    EXPECT_TRUE(host_.timer.isActive()) << "watching goes on";
    EXPECT_FALSE(popup_.isVisible());
  }
}

TEST_F(GlanceWaylandTest, ACopyIsTranslatedAtOnceWithoutWaitingForTheTimer) {
  host_.timer.setInterval(60000);
  int ticks = 0;
  host_.onTick = [&ticks](TickOutcome) { ++ticks; };
  TypeSelectAndCopy("a house,", 6);
  EXPECT_TRUE(FieldBecomes("a talo")) << ReadFile(file_);
  EXPECT_EQ(ticks, 0) << "the copy itself was handled, not a tick of the timer";
  EXPECT_TRUE(host_.timer.isActive()) << "the timer stays as the fallback";
}

TEST_F(GlanceWaylandTest, AnAmbiguousWordShowsThePopupAndAnArrowKeyTypesTheTranslation) {
  qtSource_ = 1;
  qtDest_ = 2;
  TypeSelectAndCopy("iso \"Kuusi\",", 8);
  ASSERT_TRUE(QTest::qWaitFor([&] { return popup_.isVisible(); }, 5000));
  EXPECT_FALSE(host_.timer.isActive()) << "the watcher waits for the pick";
  ASSERT_EQ(popup_.dlang()->count(), 5);
  ASSERT_TRUE(wltest::WaitForFocus(getpid())) << "the pop-up has the focus";
  ASSERT_TRUE(QTest::qWaitFor([&] { return popup_.dlang()->hasFocus(); }, 3000));
  ASSERT_TRUE(user_->Chord({kDown}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !popup_.isVisible(); }, 3000)) << "the arrow key picks at once";
  const int picked = popup_.dlang()->currentRow();
  ASSERT_GE(picked, 0);
  const std::string expected =
      "iso \"" + Watcher::TypedTranslation(watcher_->lists().dlang[picked], true, 2) + "\",";
  EXPECT_TRUE(FieldBecomes(expected)) << ReadFile(file_);
  EXPECT_FALSE(popup_.isVisible());
  EXPECT_TRUE(host_.timer.isActive());
  EXPECT_EQ(wltest::FocusedPid(), target_->pid()) << "hiding the pop-up gave the focus back";
}

}  // namespace
}  // namespace glance
