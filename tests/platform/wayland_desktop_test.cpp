// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland desktop and clipboard in a headless sway: typing into the Qt
// target of tests/support/targets running natively on Wayland, which writes
// its field to a file; the clipboard seen and set without a window of ours;
// and the user's own keyboard untouched by ours, also when a program is
// killed while it types.
#include "platform/qt/wayland_desktop.h"

#include "platform/qt/make_desktop.h"
#include "platform/qt/wayland_clipboard.h"
#include "platform/qt/wayland_connection.h"

#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "support/wayland_session.h"

namespace platform::wayland {
namespace {

// X11 keysyms. The letters in the chords below are plain character codes, which for ASCII are the
// same numbers as their keysyms.
constexpr std::uint32_t kControl = 0xffe3, kShift = 0xffe1, kBackSpace = 0xff08, kLeft = 0xff51;

std::string ReadFile(const QString& path) {
  QFile file(path);
  // The placeholder differs from an empty field, so a wait for "" also waits until the target has
  // written its file for the first time.
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<no file>");
}

class WaylandDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_WAYLAND();
    ASSERT_TRUE(dir_.isValid());
    connection_ = Connection::Open();
    // The desktop and the clipboard test share this connection, so both protocols have to be there
    // before anything is built on it.
    ASSERT_TRUE(connection_ && connection_->Complete()) << "sway offers both protocols";
    desktop_ = std::make_unique<WaylandDesktop>(connection_);
    ASSERT_TRUE(desktop_->Supported());
    file_ = dir_.filePath("field.txt");
    target_ = std::make_unique<wltest::Program>(
        std::vector<std::string>{POLYGLOTTA_QT_TARGET, file_.toStdString(), "wayland target"});
    ASSERT_TRUE(wltest::WaitForFocus(target_->pid())) << "the target's window takes the focus";
    // Focus on the window alone is not enough: the empty file shows that the target is running and
    // reports its field, so the later comparisons start from a known state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(file_).empty(); }, 5000));
  }

  bool FieldBecomes(const std::string& expected, int timeoutMs = 5000) {
    // The file is read again at each poll, while qWaitFor keeps this process's own events running
    // between the reads.
    return QTest::qWaitFor([&] { return ReadFile(file_) == expected; }, timeoutMs);
  }
  void ClearField() {
    // Select all, then delete. The wait for the empty file keeps what is left of one text from
    // being taken for the start of the next.
    ASSERT_TRUE(desktop_->keyboard().Chord({kControl, 'a'}));
    ASSERT_TRUE(desktop_->keyboard().Chord({kBackSpace}));
    ASSERT_TRUE(FieldBecomes("")) << ReadFile(file_);
  }

  // Members are destroyed in reverse order: the target goes first, then the desktop, then this
  // reference to the connection, and last the folder that holds the target's file.
  QTemporaryDir dir_;
  QString file_;
  std::shared_ptr<Connection> connection_;
  std::unique_ptr<WaylandDesktop> desktop_;
  std::unique_ptr<wltest::Program> target_;
};

TEST_F(WaylandDesktopTest, TheSessionIsChosenBeforeX11AndSaysSo) {
  const DesktopSession session = MakeDesktopSession();
  ASSERT_TRUE(session.desktop && session.clipboard);
  EXPECT_TRUE(session.desktop->Supported());
  EXPECT_NE(dynamic_cast<WaylandDesktop*>(session.desktop.get()), nullptr);
  EXPECT_NE(dynamic_cast<WaylandClipboard*>(session.clipboard.get()), nullptr);
  // rfind with position 0 asks whether the text starts with these words.
  EXPECT_EQ(session.desktop->Description().rfind("Glance: Wayland desktop", 0), 0u)
      << session.desktop->Description();
  EXPECT_EQ(session.desktop->Description().find('\n'), std::string::npos) << "one line";
}

TEST_F(WaylandDesktopTest, EveryCharacterArrivesAsItselfFromTheFirstKeyOn) {
  // The samples change case, script and shift level from one to the next, so a first key read with
  // the wrong level or an old keymap would show up as a wrong character.
  for (const std::string text : {"talo", "Talo", "дом Ёж", "ÅÄÖ õ €", "{}()+^%~"}) {
    SCOPED_TRACE(text);
    ClearField();
    EXPECT_TRUE(desktop_->TypeText(text));
    EXPECT_TRUE(FieldBecomes(text)) << ReadFile(file_);
  }
  EXPECT_FALSE(desktop_->TypeText("中")) << "a character the keymap lacks";
  // The "a" could be typed by itself, so the text must be checked as a whole before any key is
  // sent. The wait gives a stray key time to reach the field, which still holds the last sample.
  EXPECT_FALSE(desktop_->TypeText("a\x01")) << "a control character";
  QTest::qWait(200);
  EXPECT_EQ(ReadFile(file_), "{}()+^%~") << "a refused text types nothing";
}

TEST_F(WaylandDesktopTest, NothingIsTypedIntoOurOwnWindowAndHidingItGivesTheFocusBack) {
  const WindowHandle field = desktop_->GetActiveWindow();
  ASSERT_NE(field, 0u) << "the target's field has the focus";
  EXPECT_EQ(desktop_->GetFocus(), field);

  QLineEdit ours;
  ours.setWindowTitle("ours");
  ours.show();
  ASSERT_TRUE(wltest::WaitForFocus(getpid()));
  // The compositor's focus and Qt's own view of it change at different moments, and both must have
  // arrived before the checks that follow.
  ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::focusWindow() != nullptr; }, 3000));
  EXPECT_EQ(desktop_->GetActiveWindow(), 0u);
  EXPECT_FALSE(desktop_->TypeText("x"));
  EXPECT_FALSE(desktop_->SetActiveWindow(field)) << "ours keeps the focus";
  ours.hide();
  // The same handle that was refused while our window had the focus is accepted once it is hidden
  // and the target has the focus back.
  EXPECT_TRUE(desktop_->SetActiveWindow(field));
  EXPECT_TRUE(desktop_->SetFocus(field));
  EXPECT_TRUE(desktop_->TypeText("talo"));
  EXPECT_TRUE(FieldBecomes("talo")) << ReadFile(file_);
  EXPECT_TRUE(ours.text().isEmpty());

  // A handle stands for one round of work, not for the window: the same target has the focus, yet
  // asking again after the typing gives another value, and the old one is refused from then on.
  const WindowHandle next = desktop_->GetActiveWindow();
  EXPECT_NE(next, field);
  EXPECT_FALSE(desktop_->SetActiveWindow(field)) << "a token of an earlier word";
  EXPECT_FALSE(desktop_->SetActiveWindow(0));
}

TEST_F(WaylandDesktopTest, TheUsersKeyboardKeepsItsKeymapAfterOursTypedAndAfterATypistIsKilled) {
  // The user's keyboard: its first key types "q", where ours has another character.
  const auto userConnection = Connection::Open();
  ASSERT_TRUE(userConnection);
  VirtualKeyboard user(*userConnection, Keymap(U"q"));
  ASSERT_TRUE(user.ok());
  // Both keymaps must put "q" on different keys. If they shared one, a keymap of ours left in
  // force would still give "q" and the test would prove nothing.
  ASSERT_NE(desktop_->keyboard().keymap().StrokeFor(U'q')->key, Keymap(U"q").StrokeFor(U'q')->key);

  EXPECT_TRUE(desktop_->TypeText("дом"));
  ASSERT_TRUE(FieldBecomes("дом"));
  desktop_.reset();  // Glance switched off, its keyboard gone
  // The user's keyboard sends a key number, and the keymap in force turns it into a character. A
  // "q" after the Cyrillic text shows that the user's own keymap is read again.
  EXPECT_TRUE(user.Type(U"q"));
  EXPECT_TRUE(FieldBecomes("домq")) << ReadFile(file_);

  // A program killed while it types leaves no key down: nothing repeats.
  auto typist = std::make_unique<wltest::Program>(std::vector<std::string>{POLYGLOTTA_WAYLAND_TYPIST, "abc"});
  // The field already holds 7 bytes, three Cyrillic letters of two bytes each and the "q". More
  // than 40 therefore means that the typist is well under way when it is killed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(file_).size() > 40; }, 5000)) << ReadFile(file_);
  typist->Kill();
  // The keys it sent before it died are still on their way.
  std::string afterKill = ReadFile(file_);
  // Ends after five equal reads in a row, 100 ms apart. Any change starts the count again: reads
  // that are equal, equal, changed give 1, 2, 0.
  for (int still = 0; still < 5; QTest::qWait(100)) {
    const std::string now = ReadFile(file_);
    still = now == afterKill ? still + 1 : 0;
    afterKill = now;
  }
  QTest::qWait(1200);  // longer than the key-repeat delay
  EXPECT_EQ(ReadFile(file_), afterKill) << "no key stays down and repeats";
  // One more key from the user must add exactly one "q", so no modifier and no foreign keymap is
  // left over from the killed program.
  EXPECT_TRUE(user.Type(U"q"));
  EXPECT_TRUE(FieldBecomes(afterKill + "q")) << ReadFile(file_);
}

TEST_F(WaylandDesktopTest, TheClipboardIsSeenSetAndClearedWithoutAWindowOfOurs) {
  WaylandClipboard clipboard(connection_);
  ASSERT_TRUE(clipboard.ok());
  int changes = 0;
  // The handler is set before the first Clear, so a clear of our own that was wrongly told would
  // spoil the count of 1 expected further down.
  clipboard.SetChangeHandler([&changes] { ++changes; });
  clipboard.Clear();
  EXPECT_FALSE(clipboard.HasText());
  const platform::CopyOrigin cleared = clipboard.Origin();

  ASSERT_TRUE(desktop_->TypeText("iso Talo"));
  ASSERT_TRUE(FieldBecomes("iso Talo"));
  // Four steps to the left with Shift mark the last four letters of "iso Talo". The mark stays
  // after the copy, so the later paste replaces "Talo" and leaves "iso Дом".
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(desktop_->keyboard().Chord({kShift, kLeft}));
  ASSERT_TRUE(desktop_->keyboard().Chord({kControl, 'c'}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return clipboard.HasText(); }, 3000));
  EXPECT_EQ(clipboard.Text(), "Talo");
  EXPECT_NE(clipboard.Origin(), cleared) << "a new copy has a new serial";
  EXPECT_TRUE(QTest::qWaitFor([&] { return changes == 1; }, 1000)) << "the copy itself is heard, once";

  clipboard.SetText("Дом");
  // Our own text is readable at once, before the target has asked for it.
  EXPECT_EQ(clipboard.Text(), "Дом");
  ASSERT_TRUE(desktop_->keyboard().Chord({kControl, 'v'}));
  EXPECT_TRUE(FieldBecomes("iso Дом")) << "the target pastes what we set: " << ReadFile(file_);

  // Setting an empty text and clearing are two different states: after the first there is a text
  // of length zero, after the second there is none.
  clipboard.SetText("");
  EXPECT_TRUE(clipboard.HasText()) << "an empty text is still a text";
  EXPECT_EQ(clipboard.Text(), "");
  clipboard.Clear();
  EXPECT_FALSE(clipboard.HasText());
  // Leaves time for a late notification, so the count covers everything since the handler was set:
  // the target's one copy, two texts of ours and two clears.
  QTest::qWait(100);
  EXPECT_EQ(changes, 1) << "our own copies and clears are not told";
}

}  // namespace
}  // namespace platform::wayland
