// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 desktop and the Qt clipboard on a real X server with openbox:
// windows of other programs (the targets in tests/support/targets), and
// typing into them under keyboard layouts that lack the characters typed.
#include "platform/qt/x11_desktop.h"

#include "platform/contract.h"
#include "platform/qt/make_desktop.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/x11_clipboard.h"
#include "platform/qt/x11_keysyms.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <unistd.h>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/x11_session.h"

namespace platform {
namespace {

// Runs the X11 desktop and both clipboard classes against a real X server, with separate programs
// as the windows typed into. A test starts a target, activates its window, sends text with
// TypeText() and polls the file the target writes until the expected text is there. An
// x11test::View reads keymap, modifiers and selection owner from the server, apart from the class
// under test. Waiting runs the Qt event loop, so this process keeps handling events, such as
// clipboard requests, while other programs work.
bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
  return QTest::qWaitFor(done, ms);
}

// A file that cannot be opened gives a marker instead of an empty string, so a check for "nothing
// was typed" cannot pass because the target has not made its file.
std::string ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<no file>");
}

// A target program with its window on the display and the file it writes.
struct Target {
  // Owns the running program: resetting it makes the window go away, which the vanished-window
  // test relies on.
  std::unique_ptr<x11test::Program> program;
  WindowHandle window = 0;
  QString file;
};

// The title is both the key for finding the window and the name of the output file, "held" giving
// "held.txt". Targets in one test therefore need different titles, or they would share a file.
Target StartTarget(const char* program, const QTemporaryDir& dir, const std::string& title,
                   x11test::View& view) {
  Target t;
  t.file = dir.filePath(QString::fromStdString(title) + ".txt");
  t.program =
      std::make_unique<x11test::Program>(std::vector<std::string>{program, t.file.toStdString(), title});
  t.window = view.WaitForWindow(title);
  return t;
}

class X11DesktopTest : public ::testing::Test {
 protected:
  // A skip or a failed ASSERT here returns from this function alone. A derived SetUp() goes on
  // after calling it and has to check for itself.
  void SetUp() override {
    SKIP_WITHOUT_X11();
    ASSERT_TRUE(view_.ok());
    ASSERT_TRUE(dir_.isValid());
  }

  // Members are built before SetUp() runs, so they exist even in a test that is then skipped.
  x11test::View view_;
  QTemporaryDir dir_;
  X11Desktop desktop_;
};

TEST_F(X11DesktopTest, XcbChoosesTheX11Desktop) {
  ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
  const std::unique_ptr<Desktop> desktop = MakeDesktop();
  EXPECT_NE(dynamic_cast<X11Desktop*>(desktop.get()), nullptr);
  EXPECT_TRUE(desktop->Supported());
}

TEST_F(X11DesktopTest, KeepsTheContractAndSurvivesMissingWindows) {
  const Target t = StartTarget(POLYGLOTTA_XLIB_TARGET, dir_, "contract", view_);
  ASSERT_NE(t.window, 0u);
  ASSERT_TRUE(desktop_.SetActiveWindow(t.window));
  // An id the server never gave out: every request on it fails in the
  // server, and the program goes on.
  contract::CheckSupportedDesktop(desktop_, 0x7ffffff0);
  // Gives a wrongly sent character time to reach the file; without the wait the check for an empty
  // file could pass too early.
  QTest::qWait(100);
  EXPECT_EQ(ReadFile(t.file), "") << "a refused text typed something";
  EXPECT_TRUE(desktop_.TypeText("ok"));
  EXPECT_TRUE(WaitFor([&] { return ReadFile(t.file) == "ok"; })) << ReadFile(t.file);
  // Tab and newline go as the Tab and Return keys.
  EXPECT_TRUE(desktop_.TypeText("\tx\n"));
  EXPECT_TRUE(WaitFor([&] { return ReadFile(t.file) == "ok\tx\n"; })) << ReadFile(t.file);
}

TEST_F(X11DesktopTest, ReportsAndActivatesOtherProgramsWindows) {
  const Target qt = StartTarget(POLYGLOTTA_QT_TARGET, dir_, "qt window", view_);
  ASSERT_NE(qt.window, 0u);
  // Here the window manager gives the new window the focus in its own time, so the test polls.
  // After SetActiveWindow() below the state is read at once: the call must not return true before
  // the change is done.
  EXPECT_TRUE(WaitFor([&] { return desktop_.GetActiveWindow() == qt.window; }))
      << desktop_.GetActiveWindow() << " " << qt.window;
  const Target xlib = StartTarget(POLYGLOTTA_XLIB_TARGET, dir_, "xlib window", view_);
  ASSERT_NE(xlib.window, 0u);
  EXPECT_TRUE(WaitFor([&] { return desktop_.GetActiveWindow() == xlib.window; }));
  EXPECT_EQ(desktop_.GetFocus(), xlib.window);

  ASSERT_TRUE(desktop_.SetActiveWindow(qt.window));
  EXPECT_EQ(desktop_.GetActiveWindow(), qt.window);
  EXPECT_EQ(desktop_.GetFocus(), qt.window);
  EXPECT_TRUE(desktop_.TypeText("talo"));
  EXPECT_TRUE(WaitFor([&] { return ReadFile(qt.file) == "talo"; })) << ReadFile(qt.file);

  ASSERT_TRUE(desktop_.SetActiveWindow(xlib.window));
  EXPECT_EQ(desktop_.GetFocus(), xlib.window);
  ASSERT_TRUE(desktop_.SetFocus(xlib.window));
  EXPECT_TRUE(desktop_.TypeText("hus"));
  EXPECT_TRUE(WaitFor([&] { return ReadFile(xlib.file) == "hus"; })) << ReadFile(xlib.file);
  // The second text must not have reached the window that was active before.
  EXPECT_EQ(ReadFile(qt.file), "talo");
}

TEST_F(X11DesktopTest, ModifiersHeldDuringTheTypingNeverMakeShortcuts) {
  if (x11test::FindProgram("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  const Target t = StartTarget(POLYGLOTTA_QT_TARGET, dir_, "held", view_);
  ASSERT_NE(t.window, 0u);
  ASSERT_TRUE(desktop_.SetActiveWindow(t.window));
  // Bits of the X modifier state: Shift is bit 0, Control bit 2 and Mod1, which usually carries
  // Alt, bit 3.
  constexpr unsigned kShift = 1, kControl = 4, kAlt = 8;
  struct Case {
    const char* keys;  // held through XTest, as a program or a remote keyboard holds them
    unsigned mask;
    // One target serves all rows and its file keeps growing, so expected holds the whole content
    // so far: after the second row "apple" followed by "Äpfel zum". A new row must repeat what the
    // rows before it typed.
    std::string text, expected;
  };
  // Ctrl+A, Ctrl+Z or Alt+menu keys would select, undo or open menus instead.
  const std::vector<Case> cases = {
      {"ctrl", kControl, "apple", "apple"},
      {"alt", kAlt, "Äpfel zum",
       "apple"
       "Äpfel zum"},
      {"ctrl+shift", kControl | kShift, "дом",
       "appleÄpfel zum"
       "дом"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_EQ(x11test::RunProgram({"xdotool", "keydown", c.keys}), 0);
    // Proves that the keys really are down; otherwise the row would pass without testing anything.
    ASSERT_EQ(view_.Modifiers() & c.mask, c.mask);
    EXPECT_TRUE(desktop_.TypeText(c.text));
    EXPECT_TRUE(WaitFor([&] { return ReadFile(t.file) == c.expected; }, 10000)) << ReadFile(t.file);
    // Released for good: the holder's own release comes to nothing.
    EXPECT_EQ(view_.Modifiers() & (kShift | kControl | kAlt), 0u);
    ASSERT_EQ(x11test::RunProgram({"xdotool", "keyup", c.keys}), 0);
    EXPECT_EQ(view_.Modifiers() & (kShift | kControl | kAlt), 0u);
  }
}

// Ctrl+C sent by a program: its Ctrl comes up while the translation is being
// typed, and must not be left down after it.
TEST_F(X11DesktopTest, AModifierLetGoDuringTheTypingIsNotLeftDown) {
  if (x11test::FindProgram("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  const Target t = StartTarget(POLYGLOTTA_QT_TARGET, dir_, "let go", view_);
  ASSERT_NE(t.window, 0u);
  ASSERT_TRUE(desktop_.SetActiveWindow(t.window));
  ASSERT_EQ(x11test::RunProgram({"xdotool", "keydown", "ctrl"}), 0);
  // Let go while the typer's temporary keys are bound, which takes at least
  // two keymap settles.
  QProcess letGo;
  // Runs beside this process, so its release, 20 ms after xdotool begins, can fall inside the
  // TypeText() call below. Waiting for it to finish before typing would defeat the test.
  letGo.start("xdotool", {"sleep", "0.02", "keyup", "ctrl"});
  ASSERT_TRUE(letGo.waitForStarted());
  EXPECT_TRUE(desktop_.TypeText("дом"));
  // The release must have been sent before the modifiers are read, or a Ctrl still held by xdotool
  // would look like one left down by the typer.
  ASSERT_TRUE(letGo.waitForFinished());
  EXPECT_TRUE(WaitFor([&] { return ReadFile(t.file) == "дом"; }, 10000)) << ReadFile(t.file);
  EXPECT_EQ(view_.Modifiers(), 0u) << "Ctrl stuck down";
}

// The keymap as it was before the typer bound its keys, once the typer has
// them bound.
class X11KeymapAfterTheEndTest : public X11DesktopTest {
 protected:
  void SetUp() override {
    X11DesktopTest::SetUp();
    // The skip in the base SetUp() does not stop this one; without the check a target would be
    // started with no X server to show it.
    if (IsSkipped()) return;
    target_ = StartTarget(POLYGLOTTA_QT_TARGET, dir_, "keymap", view_);
    ASSERT_NE(target_.window, 0u);
    ASSERT_TRUE(desktop_.SetActiveWindow(target_.window));
    // Read before a typer has bound anything: StartTyping() waits for a difference from this
    // mapping, and the tests compare with it afterwards.
    before_ = view_.KeyboardMapping();
  }

  // Starts the typer on a text of temporary keys that holds them long.
  std::unique_ptr<x11test::Program> StartTyping() {
    auto typer =
        std::make_unique<x11test::Program>(std::vector<std::string>{POLYGLOTTA_TYPER, "Пётр", "3000"});
    // A signal sent before the keys are bound would prove nothing, so the typer is handed back
    // after the mapping has changed. This is an EXPECT because ASSERT needs a function that
    // returns void.
    EXPECT_TRUE(WaitFor([&] { return view_.KeyboardMapping() != before_; }, 5000)) << "no key was bound";
    return typer;
  }

  Target target_;
  std::vector<unsigned long> before_;
};

TEST_F(X11KeymapAfterTheEndTest, AnEndingSignalWhileTypingWaitsForTheKeymap) {
  // Each signal gets a typer of its own. The mapping has to be back to before_ after each round,
  // since the next StartTyping() detects bound keys by their difference from it.
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    auto typer = StartTyping();
    ASSERT_TRUE(typer->Signal(signal));
    EXPECT_TRUE(typer->WaitForEnd(5000));
    EXPECT_EQ(view_.KeyboardMapping(), before_);
  }
}

TEST_F(X11KeymapAfterTheEndTest, BindingsLeftByAKilledRunAreUndoneAtTheNextStart) {
  auto typer = StartTyping();
  // SIGKILL cannot be caught, so the typer has no chance to restore the keymap itself.
  ASSERT_TRUE(typer->Signal(SIGKILL));
  ASSERT_TRUE(typer->WaitForEnd(5000));
  ASSERT_NE(view_.KeyboardMapping(), before_) << "nothing can restore a killed run's keys";
  // A second desktop object stands for the next start of the program. The fixture's desktop_ was
  // built before the typer ran and cannot play that part.
  X11Desktop next;
  ASSERT_TRUE(next.Supported());
  EXPECT_EQ(view_.KeyboardMapping(), before_);
  // The keycodes are spare again: the next typing binds and restores them.
  EXPECT_TRUE(next.TypeText("Пётр"));
  EXPECT_EQ(view_.KeyboardMapping(), before_);
}

TEST_F(X11DesktopTest, AVanishedWindowCannotBeActivatedOrFocused) {
  Target t = StartTarget(POLYGLOTTA_XLIB_TARGET, dir_, "leaving", view_);
  ASSERT_NE(t.window, 0u);
  ASSERT_TRUE(desktop_.SetActiveWindow(t.window));
  t.program.reset();
  // The program's end and the loss of focus reach the server in their own time, so the refusals
  // are checked after the focus has moved.
  EXPECT_TRUE(WaitFor([&] { return desktop_.GetFocus() != t.window; }));
  EXPECT_NE(desktop_.GetActiveWindow(), t.window);
  EXPECT_FALSE(desktop_.SetActiveWindow(t.window));
  EXPECT_FALSE(desktop_.SetFocus(t.window));
}

TEST_F(X11DesktopTest, WithoutAWindowManagerActivatesByRaisingAndFocusing) {
  const Target a = StartTarget(POLYGLOTTA_XLIB_TARGET, dir_, "first", view_);
  const Target b = StartTarget(POLYGLOTTA_QT_TARGET, dir_, "second", view_);
  ASSERT_NE(a.window, 0u);
  ASSERT_NE(b.window, 0u);
  x11test::StopWindowManager();
  // The destructor restarts the window manager even when an ASSERT leaves the test early, so later
  // tests have one again. It is declared after the targets and so runs before they are destroyed.
  struct Restart {
    ~Restart() { EXPECT_EQ(x11test::StartWindowManager(), ""); }
  } restart;

  ASSERT_TRUE(desktop_.SetActiveWindow(a.window));
  EXPECT_EQ(desktop_.GetFocus(), a.window);
  EXPECT_EQ(desktop_.GetActiveWindow(), a.window);  // the focus window's top-level
  EXPECT_TRUE(desktop_.TypeText("yksi"));
  ASSERT_TRUE(desktop_.SetActiveWindow(b.window));
  EXPECT_EQ(desktop_.GetActiveWindow(), b.window);
  EXPECT_TRUE(desktop_.TypeText("kaksi"));
  // Both files are compared whole, so a word that went to the wrong window fails the test as
  // surely as a missing one.
  EXPECT_TRUE(WaitFor([&] { return ReadFile(a.file) == "yksi" && ReadFile(b.file) == "kaksi"; }))
      << ReadFile(a.file) << " / " << ReadFile(b.file);
}

// Typing under a keyboard layout, into both kinds of target.
struct Layout {
  const char* name;
  // Arguments after the program name: {"-layout", "fi,ru"} runs "setxkbmap -layout fi,ru".
  std::vector<std::string> setxkbmap;
  int group;  // the XKB group made active
};

// GoogleTest finds this by argument-dependent lookup and prints the layout's name in messages,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const Layout& layout, std::ostream* os) {
  *os << layout.name;
}

class X11TypingTest : public X11DesktopTest, public ::testing::WithParamInterface<Layout> {
 protected:
  void SetUp() override {
    X11DesktopTest::SetUp();
    // Both ways out of the base SetUp() are checked, so the server's layout is not touched when
    // there is no usable session.
    if (IsSkipped() || HasFatalFailure()) return;
    if (x11test::FindProgram("setxkbmap").empty()) GTEST_SKIP() << "setxkbmap is not installed";
    std::vector<std::string> args{"setxkbmap"};
    args.insert(args.end(), GetParam().setxkbmap.begin(), GetParam().setxkbmap.end());
    ASSERT_EQ(x11test::RunProgram(args), 0);
    // Must follow setxkbmap: group 1, the Russian half of "fi,ru", exists once that layout is
    // loaded.
    ASSERT_TRUE(view_.LockGroup(GetParam().group));
  }

  // Also runs after a failed test, so a layout chosen here does not carry over into the tests that
  // follow.
  void TearDown() override {
    if (!IsSkipped()) x11test::RunProgram({"setxkbmap", "us"});
  }
};

TEST_P(X11TypingTest, EveryCharacterArrivesAsItselfAndTheKeymapIsRestored) {
  struct TextCase {
    const char* name;
    std::string text;
  };
  const std::vector<TextCase> texts = {
      {"Finnish and Estonian capitals and small letters", "ÅÄÖÕÜåäöõü"},
      {"Cyrillic with a blank", "Привет Ёё"},
      {"characters a key sender reads as commands", "+^%~{}()"},
      {"plain word", "house"},
      // More different missing characters than there are spare keycodes.
      {"the whole Cyrillic alphabet", "абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
  };
  // Read after SetUp() has loaded the layout, so this is the layout's own mapping, which each text
  // must leave as it found it.
  const std::vector<unsigned long> keymap = view_.KeyboardMapping();
  for (const char* program : {POLYGLOTTA_QT_TARGET, POLYGLOTTA_XLIB_TARGET}) {
    SCOPED_TRACE(program);
    // Compared as strings, because equal literals need not have equal addresses.
    const bool qt = std::string(program) == POLYGLOTTA_QT_TARGET;
    // The suffix keeps the two targets of one layout apart, as "fi qt" and "fi xlib", and with
    // them their output files.
    const std::string title = std::string(GetParam().name) + (qt ? " qt" : " xlib");
    const Target t = StartTarget(program, dir_, title, view_);
    ASSERT_NE(t.window, 0u);
    ASSERT_TRUE(desktop_.SetActiveWindow(t.window));
    std::string expected;
    for (const TextCase& c : texts) {
      EXPECT_TRUE(desktop_.TypeText(c.text)) << c.name;
      // The target stays open from text to text, so its file must hold all of them in a row.
      expected += c.text;
      EXPECT_TRUE(WaitFor([&] { return ReadFile(t.file) == expected; }, 10000))
          << c.name << "\n  typed: " << c.text << "\n  arrived: " << ReadFile(t.file);
      EXPECT_EQ(view_.KeyboardMapping(), keymap) << c.name << ": keymap not restored";
      EXPECT_EQ(view_.Modifiers(), 0u) << c.name << ": a modifier is still down";
      expected = ReadFile(t.file);  // carry on from what arrived: one wrong case fails only itself
    }
  }
  // Typing must not leave another group active: with "fi,ru" group 1 was locked in SetUp() and
  // must still be the active one.
  EXPECT_EQ(view_.ActiveGroup(), GetParam().group);
}

// The layout's name becomes the end of the test's name, where GoogleTest accepts ASCII letters,
// digits and underscores, hence "fi_ru_with_ru_active".
INSTANTIATE_TEST_SUITE_P(Layouts, X11TypingTest,
                         ::testing::Values(Layout{"fi", {"fi"}, 0},
                                           Layout{"fi_ru_with_ru_active", {"-layout", "fi,ru"}, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(X11KeysymTest, KeysymsAndCharactersMatch) {
  struct Case {
    std::uint32_t keysym;
    char32_t cp;
  };
  // Keysyms of the layouts this program's languages use, legacy and Unicode.
  const Case both[] = {
      {0x0041, U'A'}, {0x007e, U'~'},     {0x00c5, U'Å'},  {0x00f5, U'õ'},  {0x01a9, U'Š'}, {0x01be, U'ž'},
      {0x06b3, U'Ё'}, {0x06a3, U'ё'},     {0x06f0, U'П'},  {0x06c1, U'а'},  {0x06ff, U'Ъ'}, {0x13bd, U'œ'},
      {0x20ac, U'€'}, {0x0100041f, U'П'}, {0xff0d, U'\n'}, {0xff09, U'\t'},
  };
  // Legacy and Unicode keysyms may give the same character: 0x06f0 and 0x0100041f are both П.
  // Below, 0x01110000 would be code point 0x110000, one past the last in Unicode, and gives 0.
  for (const Case& c : both) EXPECT_EQ(detail::CodePointOfKeysym(c.keysym), c.cp) << std::hex << c.keysym;
  // Dead keys, keypad, modifiers and control keysyms type nothing by themselves.
  for (const std::uint32_t keysym :
       {0xfe52u, 0xfe53u, 0xffb1u, 0xffe1u, 0xfe03u, 0x0u, 0x01000000u, 0x01110000u})
    EXPECT_EQ(detail::CodePointOfKeysym(keysym), 0u) << std::hex << keysym;
  // What gets bound for a missing character always types that character.
  for (const char32_t cp : {U'a', U'Ä', U'ÿ', U'П', U'ё', U'€', U'Š', U'\n', U'\t', U'\U0001F600'})
    EXPECT_EQ(detail::CodePointOfKeysym(detail::KeysymForCodePoint(cp)), cp)
        << std::hex << static_cast<std::uint32_t>(cp);
  // A character outside Latin-1 is bound as 0x01000000 plus its code point, so U+041F gives
  // 0x0100041f and not the legacy 0x06f0. Latin-1 characters keep their own value, as õ does with
  // 0xf5.
  EXPECT_EQ(detail::KeysymForCodePoint(U'П'), 0x0100041fu);
  EXPECT_EQ(detail::KeysymForCodePoint(U'õ'), 0xf5u);
}

// The clipboard as other programs see it.
class X11ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_WITHOUT_X11(); }
  // Static, so that its address can be passed to the contract checks as a plain function pointer.
  static void Settle() { QCoreApplication::processEvents(); }
};

TEST_F(X11ClipboardTest, KeepsTheContract) {
  QtClipboard qt;
  contract::CheckClipboard(qt, &Settle);
  X11Clipboard x11;
  ASSERT_TRUE(x11.Supported());
  contract::CheckClipboard(x11, &Settle);
}

// Runs xclip and serves the clipboard while it runs.
std::string RunXclip(const QStringList& args, const QByteArray& input = {}) {
  QProcess xclip;
  xclip.start("xclip", args);
  if (!xclip.waitForStarted(5000)) return "<xclip did not start>";
  // A null array, the default, means no input at all. Otherwise the write channel has to be
  // closed, because xclip -i reads until the end of its input and would hang.
  if (!input.isNull()) {
    xclip.write(input);
    xclip.closeWriteChannel();
  }
  // Waits in the event loop and not in waitForFinished(): with -o xclip may be asking this very
  // process for the text, and a blocked process could not answer.
  if (!WaitFor([&] { return xclip.state() == QProcess::NotRunning; })) {
    xclip.kill();
    xclip.waitForFinished();
    return "<xclip hung>";
  }
  return xclip.readAllStandardOutput().toStdString();
}

// Gives the typed tests one fixture per clipboard class, so QtClipboard and X11Clipboard have to
// pass the same checks.
template <typename T>
class X11ClipboardKindTest : public X11ClipboardTest {};
using ClipboardKinds = ::testing::Types<QtClipboard, X11Clipboard>;
TYPED_TEST_SUITE(X11ClipboardKindTest, ClipboardKinds);

TYPED_TEST(X11ClipboardKindTest, TextCrossesToAndFromOtherPrograms) {
  if (x11test::FindProgram("xclip").empty()) GTEST_SKIP() << "xclip is not installed";
  TypeParam clipboard;
  const std::string word = "Ёлка ÅÄÖ õ +^%~{}()";
  clipboard.SetText(word);
  EXPECT_EQ(RunXclip({"-selection", "clipboard", "-o"}), word);

  // After reading its input xclip leaves a background process that owns the selection, so the text
  // can still be fetched when this call has returned.
  RunXclip({"-selection", "clipboard", "-i"}, QByteArray::fromStdString("Привет"));
  EXPECT_TRUE(WaitFor([&] { return clipboard.Text() == "Привет"; })) << clipboard.Text();
  EXPECT_TRUE(clipboard.HasText());

  clipboard.Clear();
  X11ClipboardTest::Settle();
  EXPECT_FALSE(clipboard.HasText());
  EXPECT_EQ(RunXclip({"-selection", "clipboard", "-o"}), "");
}

TEST_F(X11ClipboardTest, EachCopyIsToldOnceItsTextHasArrived) {
  if (x11test::FindProgram("xclip").empty()) GTEST_SKIP() << "xclip is not installed";
  X11Clipboard clipboard;
  // Clears and settles before the handler is set, so a change from an earlier test is not counted
  // as one of the copies below.
  clipboard.Clear();
  QTest::qWait(50);
  std::vector<std::string> told;
  // Reads the text inside the handler: a call that came before the text had arrived would record
  // something other than "talo".
  clipboard.SetChangeHandler([&] { told.push_back(clipboard.Text()); });
  RunXclip({"-selection", "clipboard", "-i"}, "talo");
  ASSERT_TRUE(WaitFor([&] { return !told.empty(); }, 2000));
  const CopyOrigin first = clipboard.Origin();
  EXPECT_NE(first.owner, 0u);
  RunXclip({"-selection", "clipboard", "-i"}, "talo");
  ASSERT_TRUE(WaitFor([&] { return told.size() == 2; }, 2000));
  EXPECT_EQ(told, (std::vector<std::string>{"talo", "talo"}));
  EXPECT_NE(clipboard.Origin().serial, first.serial) << "the same text copied again is a new copy";
  clipboard.SetText("own");  // our own copies are not told
  // Leaves time for a wrong notification to come in before the count is checked again.
  QTest::qWait(100);
  EXPECT_EQ(told.size(), 2u);
  EXPECT_EQ(clipboard.Text(), "own");
  EXPECT_TRUE(QGuiApplication::clipboard()->ownsClipboard()) << "QClipboard's, handed over at exit";
  EXPECT_EQ(RunXclip({"-selection", "clipboard", "-o"}), "own");
}

TEST_F(X11ClipboardTest, AnOwnerThatDoesNotAnswerIsGivenUpForItsCopyAndAskedAgainNextTime) {
  if (x11test::FindProgram("xclip").empty()) GTEST_SKIP() << "xclip is not installed";
  X11Clipboard clipboard;
  x11test::View view;
  RunXclip({"-selection", "clipboard", "-i"}, "talo");
  ASSERT_TRUE(WaitFor([&] { return clipboard.Text() == "talo"; }, 2000));
  // A program that owns the clipboard and never answers: a stopped xclip.
  QTemporaryDir dir;
  QFile word(dir.filePath("word"));
  ASSERT_TRUE(word.open(QIODevice::WriteOnly));
  word.write("kuusi");
  word.close();
  // Noted before the new xclip starts, so that the loop below can tell when the selection has
  // changed hands.
  const unsigned long before = view.SelectionOwner("CLIPBOARD");
  // -quiet keeps xclip in the foreground, so the process that gets SIGSTOP is the one that owns
  // the selection.
  x11test::Program stopped({x11test::FindProgram("xclip"), "-selection", "clipboard", "-quiet", "-i",
                            word.fileName().toStdString()});
  // Stopped before this process's event loop runs again, so before it is asked.
  for (int i = 0; i < 400 && view.SelectionOwner("CLIPBOARD") == before; ++i) usleep(5000);
  // The loop ends after at most 400 x 5 ms = 2 seconds, so it may have run out without a new
  // owner. Stopping xclip then would not test an owner that is silent.
  ASSERT_NE(view.SelectionOwner("CLIPBOARD"), before);
  ASSERT_TRUE(stopped.Signal(SIGSTOP));
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(WaitFor([&] { return !clipboard.HasText(); }, 1000));
  QTest::qWait(400);
  EXPECT_FALSE(clipboard.HasText()) << "given up, silently";
  // The clock includes the fixed 400 ms wait, so the clipboard must have dropped the old text
  // within about 600 ms.
  EXPECT_LT(clock.elapsed(), 1000);
  // A new copy by an owner that answers must be fetched as usual; giving up applied to the earlier
  // copy alone.
  RunXclip({"-selection", "clipboard", "-i"}, "omena");
  EXPECT_TRUE(WaitFor([&] { return clipboard.Text() == "omena"; }, 2000));
}

}  // namespace
}  // namespace platform
