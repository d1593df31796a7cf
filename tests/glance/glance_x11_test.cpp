// Glance on a real X server with openbox: a word is selected in another
// program (the Qt target of tests/support/targets) and copied with that
// program's own Ctrl+C; the watcher, ticking on a timer, types the
// translation back in place of the selection, or shows the pop-up, where a
// real click on a translation types it. The target writes its field to a
// file, which the test compares.
#include "forms/qlistfor/qlistform.h"
#include "glance/qt_host.h"
#include "glance/watcher.h"
#include "platform/qt/x11_clipboard.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/qt/x11_desktop.h"

#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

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
    testing::FillDictionary(dbs_);
    host_.Attach(watcher_);
  }

  void TearDown() override { host_.timer.stop(); }

  // Makes the target's field hold text, selects its last `selected`
  // characters and copies them with the target's Ctrl+C; the watcher is
  // watching from before the copy on.
  void TypeSelectAndCopy(const std::string& text, int selected) {
    ASSERT_TRUE(desktop_.SetActiveWindow(window_));
    ASSERT_EQ(Keys({"ctrl+a", "BackSpace"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(file_).empty(); }, 3000));
    ASSERT_TRUE(desktop_.TypeText(text));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(file_) == text; }, 3000)) << ReadFile(file_);
    clipboard_.Clear();
    host_.SetTimerEnabled(true);
    std::vector<std::string> keys(static_cast<std::size_t>(selected), "shift+Left");
    keys.push_back("ctrl+c");
    ASSERT_EQ(Keys(keys), 0);
  }

  bool FieldBecomes(const std::string& expected) {
    return QTest::qWaitFor([&] { return ReadFile(file_) == expected; }, 5000);
  }

  x11test::View view_;
  QTemporaryDir dir_;
  QString file_;
  std::unique_ptr<x11test::Program> target_;
  platform::WindowHandle window_ = 0;

  platform::X11Desktop desktop_;
  platform::X11Clipboard clipboard_;
  data::Dictionaries dbs_;
  std::int16_t qtSource_ = 2;  // English
  std::int16_t qtDest_ = 1;    // Finnish
  std::string cyrFontName_ = "DejaVu Sans";
  platform::RecordingDialogs dialogs_;
  forms::QlistForm popup_{qtSource_, qtDest_, cyrFontName_, dialogs_};
  testing::QtHost host_{popup_, 100};
  Watcher watcher_{host_, desktop_, clipboard_, Sources{dbs_, qtSource_, qtDest_}};
};

TEST_F(GlanceX11Test, AnUnambiguousWordIsReplacedByItsTranslation) {
  struct Case {
    const char* name;
    int source, dest;
    std::string field;
    int selected;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"the comma selected with the word is cut and not typed back", 2, 1, "a house,", 6, "a talo"},
      {"a capital initial", 1, 2, "Talo", 4, "House"},
      {"a Russian destination", 1, 6, "iso talo", 4, "iso дом"},
      {"a German destination, without the gender mark", 1, 4, "talo", 4, "Haus"},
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

TEST_F(GlanceX11Test, AnAmbiguousWordShowsThePopupAndAClickTypesTheTranslation) {
  qtSource_ = 1;
  qtDest_ = 2;
  TypeSelectAndCopy("iso \"Kuusi\",", 8);
  ASSERT_TRUE(QTest::qWaitFor([&] { return popup_.isVisible(); }, 5000));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup_));
  EXPECT_FALSE(host_.timer.isActive()) << "the watcher waits for the pick";
  ASSERT_EQ(popup_.dlang()->count(), 5);
  QTest::qWait(200);  // the window manager places the window
  QListWidget* dlang = popup_.dlang();
  const QPoint at = dlang->viewport()->mapToGlobal(dlang->visualItemRect(dlang->item(1)).center());
  ASSERT_EQ(x11test::RunProgram(
                {"xdotool", "mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"}),
            0);
  EXPECT_TRUE(FieldBecomes("iso \"Spruce\",")) << ReadFile(file_);
  EXPECT_FALSE(popup_.isVisible());
  EXPECT_TRUE(host_.timer.isActive());
}

}  // namespace
}  // namespace glance
