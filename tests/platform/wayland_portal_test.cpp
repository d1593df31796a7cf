// SPDX-License-Identifier: GPL-3.0-or-later
// The RemoteDesktop portal's desktop and clipboard against the fake portal
// of tests/support/targets/wayland_fake_portal.cpp on the test's private session bus: the session
// made only when Glance is switched on, the grant asked once and its restore
// token taken up at the next start, the keysyms of each text, the portal's
// clipboard both ways, and nothing typed once Glance is off or the user
// refused or ended the session.
#include "platform/qt/wayland_portal.h"

#include "app/startup.h"
#include "platform/contract.h"
#include "platform/qt/make_desktop.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/qt/wayland_portal_clipboard.h"
#include "platform/qt/wayland_portal_desktop.h"
#include "platform/qt/wayland_portal_token.h"
#include "platform/recording_messages.h"
#include "text/uitexts.h"

#include <QAction>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <stdlib.h>

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "support/dictionary_files.h"

// Failures name the lines, not their bytes.
void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace platform::wayland {
namespace {

class PortalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) GTEST_SKIP() << "no private session bus";
    ASSERT_TRUE(state_.isValid());
    // XDG_STATE_HOME is set before the token path is asked for, so a path built from it lies in
    // the test's own folder and not in the user's.
    setenv("XDG_STATE_HOME", state_.path().toLocal8Bit().constData(), 1);
    tokenFile_ = RestoreTokenPath();
    log_ = state_.filePath(QStringLiteral("portal.log"));
  }
  void TearDown() override {
    // The fake owns a well-known bus name. One that outlived its test would satisfy the next
    // test's wait for that name while writing to the wrong log, so it is killed and waited for.
    if (fake_.state() != QProcess::NotRunning) {
      fake_.kill();
      fake_.waitForFinished();
    }
  }

  void StartFake(const QStringList& options = {}) {
    fake_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The log path is the first argument and the options follow it. The fake's error output is
    // passed on to the test's own.
    fake_.start(QStringLiteral(POLYGLOTTA_FAKE_PORTAL), QStringList{log_} + options);
    ASSERT_TRUE(fake_.waitForStarted());
    // A started process is not yet a service: a call made before the name is registered would find
    // no portal.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
          return QDBusConnection::sessionBus().interface()->isServiceRegistered(
              QStringLiteral("org.freedesktop.portal.Desktop"));
        },
        5000));
  }
  std::shared_ptr<PortalSession> Open() {
    std::string missing;
    std::shared_ptr<PortalSession> portal = PortalSession::Open(missing);
    // An EXPECT and not an ASSERT, since a fatal assertion can't be used in a function that
    // returns a value. Callers can therefore get a null pointer and must check it where they use
    // it themselves.
    EXPECT_TRUE(portal) << missing;
    return portal;
  }

  QStringList Log() const {
    QFile file(log_);
    // A log that does not exist yet counts as empty, so "nothing was called" can be checked before
    // the fake has written a line.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  // Takes each line that contains the word, presses and releases alike, so one typed character
  // gives two entries.
  QStringList Keys() const { return Log().filter(QStringLiteral("Keysym")); }
  // Cuts the file to nothing, so the next checks see just the calls made from here on.
  void ClearLog() const { QFile(log_).resize(0); }
  // A call on the fake's own interface: the other side of the desktop.
  void Control(const QString& method, const QList<QVariant>& args = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                       QStringLiteral("/org/freedesktop/portal/desktop/fake"),
                                                       QStringLiteral("org.polyglotta.FakePortal"), method);
    call.setArguments(args);
    // The call blocks until the fake has answered. A signal it sends out meanwhile is handled
    // later by the event loop, which is why callers go on with a qWaitFor.
    ASSERT_EQ(QDBusConnection::sessionBus().call(call).type(), QDBusMessage::ReplyMessage)
        << method.toStdString();
  }
  bool LogHas(const QString& line, int timeoutMs = 3000) {
    // The whole line has to match, not a part of it, because contains on a string list compares
    // complete entries.
    return QTest::qWaitFor([&] { return Log().contains(line); }, timeoutMs);
  }

  QTemporaryDir state_;
  std::filesystem::path tokenFile_;
  QString log_;
  QProcess fake_;
};

// Pressed then released, as the fake logs them.
QStringList KeyLines(std::initializer_list<std::uint32_t> keysyms) {
  QStringList lines;
  for (const std::uint32_t sym : keysyms)
    for (const char* state : {"1", "0"})
      lines << QStringLiteral("Keysym 0x%1 %2").arg(sym, 0, 16).arg(QLatin1String(state));
  return lines;
}

TEST_F(PortalTest, TheGrantIsAskedOnceAndItsTokenTakenUpAtTheNextStart) {
  StartFake();
  {
    const std::shared_ptr<PortalSession> portal = Open();
    ASSERT_TRUE(portal);
    // Building the desktop sends nothing to the portal. Engage makes the session, and the log
    // compared below fixes both the calls and their order.
    PortalDesktop desktop(portal, tokenFile_);
    EXPECT_TRUE(desktop.Supported());
    EXPECT_TRUE(Log().isEmpty()) << "no session before Glance is switched on";
    ASSERT_TRUE(desktop.Engage());
    // The restore token is empty the first time, so the fake has to ask the user.
    EXPECT_EQ(Log(), QStringList({"CreateSession", "RequestClipboard",
                                  "SelectDevices types=1 persist_mode=2 restore_token=", "Start asked"}));
    EXPECT_EQ(ReadRestoreToken(tokenFile_), "restore-1");
    desktop.Release();
    EXPECT_EQ(Log().last(), "Close");
  }
  ClearLog();
  {
    // The next start of the program: a connection of its own, the token from the file.
    PortalDesktop desktop(Open(), tokenFile_);
    // The token from the file changes the last line from "asked" to "restored". This block has no
    // Release, so the "Close" looked for after it must come from the destruction of the desktop
    // and its session.
    ASSERT_TRUE(desktop.Engage());
    EXPECT_EQ(Log(), QStringList({"CreateSession", "RequestClipboard",
                                  "SelectDevices types=1 persist_mode=2 restore_token=restore-1",
                                  "Start restored"}));
    EXPECT_EQ(ReadRestoreToken(tokenFile_), "restore-2") << "a token is used once; the new one is kept";
  }
  EXPECT_EQ(Log().last(), "Close") << "a program that ends closes its session";
}

TEST_F(PortalTest, TextsGoAsKeysymsOfTheLayoutAndNothingOnceReleased) {
  StartFake();
  PortalDesktop desktop(Open(), tokenFile_);
  // Without a session the text is refused with false; no session is made on the quiet to serve it.
  EXPECT_FALSE(desktop.TypeText("talo")) << "no session yet";
  ASSERT_TRUE(desktop.Engage());
  struct Case {
    const char* text;
    QStringList keys;
  };
  // A capital is sent as its own keysym without a Shift around it: "T" is simply 0x54. Cyrillic
  // letters go as the older Cyrillic keysyms, Latin-1 letters as their code points. The arrow
  // U+2192 takes the general Unicode form, 0x1000000 + 0x2192 = 0x1002192.
  const Case cases[] = {
      {"Дом", KeyLines({0x6e4, 0x6cf, 0x6cd})},  // Cyrillic_DE, Cyrillic_o, Cyrillic_em
      {"Talo", KeyLines({0x54, 0x61, 0x6c, 0x6f})},
      {"Öõ€", KeyLines({0xd6, 0xf5, 0x20ac})},
      {"a\tb\n", KeyLines({0x61, 0xff09, 0x62, 0xff0d})},
      {"→", KeyLines({0x1002192})},  // no legacy keysym in the layouts' ranges
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Cleared in each round, so the exact comparison sees the keys of this text alone.
    ClearLog();
    EXPECT_TRUE(desktop.TypeText(c.text));
    EXPECT_EQ(Keys(), c.keys);
  }
  ClearLog();
  // The shared contract runs while the session is open, so it is the text that gets refused and
  // not a closed desktop.
  contract::CheckSupportedDesktop(desktop, 99);
  EXPECT_TRUE(Keys().isEmpty()) << "a refused text sends no key";

  desktop.Release();
  EXPECT_FALSE(desktop.TypeText("talo"));
  // The log was cleared before the contract ran, so this also shows that the checks made no portal
  // call and that typing after Release sent nothing.
  EXPECT_EQ(Log(), QStringList({"Close"}));
}

TEST_F(PortalTest, ARefusedGrantKeepsNoTokenAndTypesNothing) {
  StartFake({QStringLiteral("--deny")});
  PortalDesktop desktop(Open(), tokenFile_);
  EXPECT_FALSE(desktop.Engage());
  // The denial comes at the last step, when the session already exists, so Engage has to close it
  // before it returns false.
  EXPECT_TRUE(Log().contains("Start denied"));
  EXPECT_EQ(Log().last(), "Close") << "the half-made session is closed";
  EXPECT_FALSE(std::filesystem::exists(tokenFile_));
  EXPECT_FALSE(desktop.TypeText("talo"));
  EXPECT_TRUE(Keys().isEmpty());
}

TEST_F(PortalTest, AGrantThatCannotBeKeptStillTypes) {
  StartFake();
  // The state folder's place is taken by a file: the token has nowhere to go.
  const std::filesystem::path blocked = std::filesystem::path(state_.path().toStdString()) / "blocked";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // desktop is built. No folder can be made below a plain file, so saving the token must fail.
  std::ofstream(blocked) << "a file";
  PortalDesktop desktop(Open(), blocked / "polyglotta" / "portal-restore-token");
  // Failing to save costs a new question at the next start, not the grant just given, so Engage
  // still succeeds.
  ASSERT_TRUE(desktop.Engage());
  EXPECT_TRUE(desktop.TypeText("talo"));
  EXPECT_EQ(Keys(), KeyLines({0x74, 0x61, 0x6c, 0x6f}));
  // The reader is pointed at the blocking file itself, just to show that its content is unchanged.
  EXPECT_EQ(ReadRestoreToken(blocked), "a file") << "nothing else overwritten";
}

TEST_F(PortalTest, ASessionTheUserEndsTypesNoMore) {
  StartFake();
  const std::shared_ptr<PortalSession> portal = Open();
  PortalDesktop desktop(portal, tokenFile_);
  ASSERT_TRUE(desktop.Engage());
  Control(QStringLiteral("Revoke"));
  // The end of the session arrives as a signal, so the event loop has to run before Started()
  // turns false.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !portal->Started(); }, 3000));
  EXPECT_FALSE(desktop.TypeText("talo"));
  EXPECT_TRUE(Keys().isEmpty());
  // Switched on again, the kept token takes the grant up again.
  ASSERT_TRUE(desktop.Engage());
  EXPECT_EQ(Log().last(), "Start restored");
}

TEST_F(PortalTest, TheClipboardGoesThroughThePortalWhileTheSessionRuns) {
  StartFake();
  // The named socket does not exist, so the native Wayland connection can't be made and the choice
  // falls on the portal. The variable is needed just while the session is chosen and is unset
  // again for what follows.
  setenv("WAYLAND_DISPLAY", "polyglotta-no-such-socket", 1);
  const DesktopSession session = MakeDesktopSession();
  unsetenv("WAYLAND_DISPLAY");
  ASSERT_NE(dynamic_cast<PortalDesktop*>(session.desktop.get()), nullptr) << session.desktop->Description();
  ASSERT_NE(dynamic_cast<PortalClipboard*>(session.clipboard.get()), nullptr);
  EXPECT_EQ(session.desktop->Description().rfind("Glance: Wayland desktop through xdg-desktop-portal", 0), 0u)
      << session.desktop->Description();
  Clipboard& clipboard = *session.clipboard;
  // Until Engage there is no portal session to hold a selection, so text goes through Qt's
  // clipboard and the log stays empty.
  clipboard.SetText("Qt's own");
  EXPECT_EQ(clipboard.Text(), "Qt's own") << "Qt's clipboard while Glance is off";
  EXPECT_TRUE(Log().isEmpty());

  int changes = 0;
  clipboard.SetChangeHandler([&changes] { ++changes; });
  ASSERT_TRUE(session.desktop->Engage());
  Control(QStringLiteral("Copy"), {QStringLiteral("Talo,")});
  EXPECT_TRUE(QTest::qWaitFor([&] { return changes == 1; }, 3000)) << "the copy itself is told";
  EXPECT_EQ(clipboard.Text(), "Talo,");
  EXPECT_TRUE(clipboard.HasText());
  // Text() and HasText() have both been called by now, yet the log holds one read: the text is
  // kept until the next copy.
  EXPECT_EQ(Log().filter(QStringLiteral("SelectionRead")),
            QStringList({"SelectionRead text/plain;charset=utf-8"}))
      << "read once per copy, not at every look";

  // Setting a text announces the types on offer. The text itself is handed over when the other
  // side pastes, and the wait in LogHas keeps the event loop running so that the request can be
  // answered.
  clipboard.SetText("house");
  EXPECT_TRUE(LogHas(QStringLiteral("SetSelection [text/plain;charset=utf-8,text/plain]")));
  Control(QStringLiteral("Paste"));
  EXPECT_TRUE(LogHas(QStringLiteral("Pasted house"))) << Log().join(QLatin1Char('\n')).toStdString();
  clipboard.Clear();
  // Clearing is a selection that offers no types.
  EXPECT_TRUE(LogHas(QStringLiteral("SetSelection []")));
  EXPECT_FALSE(clipboard.HasText());
  // A wrongly told selection of ours could still be on its way, so the count is checked after a
  // pause: one copy by the fake, one text and one clear of ours, and still 1.
  QTest::qWait(100);
  EXPECT_EQ(changes, 1) << "our own selections are not told";
  // The counter has done its work, so the handler is taken off before the contract makes copies of
  // its own.
  clipboard.SetChangeHandler({});
  contract::CheckClipboard(clipboard, [] { QCoreApplication::processEvents(); });

  session.desktop->Release();
  // After Release the same clipboard object is back on Qt's clipboard, without a new session being
  // chosen.
  clipboard.SetText("Qt again");
  EXPECT_EQ(clipboard.Text(), "Qt again");
}

TEST_F(PortalTest, WithoutASessionBusNoPortalIsAskedAndNoBusStarted) {
  StartFake();
  const char* set = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Copied into a string because the setenv calls in the loop may invalidate the pointer from
  // getenv.
  const std::string bus = set ? set : "";
  // The start-up's no-bus address, and no address with no bus socket in the runtime folder.
  for (const char* address : {"disabled:", ""}) {
    SCOPED_TRACE(address);
    // The fake is running and would answer, so a null result comes from the address alone, and the
    // empty log at the end shows that it was never called.
    setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);
    std::string missing;
    EXPECT_EQ(PortalSession::Open(missing), nullptr);
    EXPECT_EQ(missing, "a D-Bus session bus");
  }
  // Put back for the tests that follow in this process: SetUp skips when the variable is unset,
  // and the fake needs the real bus.
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
  EXPECT_TRUE(Log().isEmpty());
}

TEST_F(PortalTest, WithoutTheClipboardInterfaceAWaylandWindowCannotWatch) {
  StartFake({QStringLiteral("--no-clipboard")});
  setenv("WAYLAND_DISPLAY", "polyglotta-no-such-socket", 1);
  const DesktopSession session = MakeDesktopSession();
  unsetenv("WAYLAND_DISPLAY");
  // Under Qt's Wayland or offscreen platform there is no X11 clipboard to fall back on.
  EXPECT_FALSE(session.desktop->Supported());
  EXPECT_EQ(session.desktop->WhyUnsupported(), text::ui::kGlanceWaylandLacks);
  EXPECT_NE(session.desktop->Description().find("Clipboard interface"), std::string::npos)
      << session.desktop->Description();
}

// The whole program's switch: the grant before "Aktivera Glance?", a copied
// word typed back, and the session closed however Glance goes off.
class PortalGlanceTest : public PortalTest {
 protected:
  void Run(const QStringList& fakeOptions) {
    // The fake has to own its bus name before the session is chosen, or no portal would be found.
    StartFake(fakeOptions);
    setenv("WAYLAND_DISPLAY", "polyglotta-no-such-socket", 1);
    session_ = MakeDesktopSession();
    unsetenv("WAYLAND_DISPLAY");
    windows_ =
        std::make_unique<app::Windows>(state, messages, dialogs, *session_.clipboard, *session_.desktop);
    // One entry with a word for each of six languages; the settings below pick the first as source
    // and the sixth as target. A copied "talo" is therefore answered with the sixth word, the
    // Russian one in single-byte Windows code.
    fixture::MakeDictionary(dir.File("PRO.MDB"),
                            {{1, {"talo", "house", "hus", "Haus", "maja", "\xe4\xee\xec"}}}, {});
    std::ofstream(dir.File("GLOSSA.INI")) << "[Settings]\nqtSource=1\nqtDest=6\n";
    // Startup runs last, when the dictionary and the settings file are already in the temporary
    // current folder.
    ASSERT_EQ(app::RunStartup(state, *windows_, messages, instance), app::StartResult::Running);
  }
  QAction* Activate() { return windows_->form1().MenuItem("Activate"); }
  // The word is copied in another program, so no window of ours has the
  // focus. The offscreen platform keeps it on a hidden window; a window
  // that takes it and is destroyed leaves it nowhere.
  void LeaveOurWindows() {
    windows_->form1().hide();
    auto other = std::make_unique<QWindow>();
    other->show();
    other->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == other.get(); }, 3000));
    other.reset();
    ASSERT_FALSE(FocusTokens::OwnWindowFocused());
  }

  fixture::TempCurrentDir dir;
  program::State state;
  RecordingMessages messages;
  RecordingDialogs dialogs;
  SingleInstance instance{"polyglotta-portal-test"};
  // Declared before windows_, so the windows are destroyed while the desktop and the clipboard
  // they refer to still exist.
  DesktopSession session_;
  std::unique_ptr<app::Windows> windows_;
};

TEST_F(PortalGlanceTest, ACopiedWordIsTypedAndNothingAfterGlanceIsOff) {
  Run({});
  // The portal's grant comes before the program's own question. A No therefore has to undo a
  // session that is already running, which the pair "Start asked", "Close" shows.
  messages.answers = {false};
  Activate()->trigger();
  EXPECT_FALSE(Activate()->isChecked());
  EXPECT_EQ(Log().mid(Log().size() - 2), QStringList({"Start asked", "Close"})) << "answered No";

  messages.answers = {true};
  Activate()->trigger();
  ASSERT_TRUE(Activate()->isChecked());
  // The token from the refused round was kept, so the second try is restored without asking the
  // user again.
  EXPECT_TRUE(Log().contains("Start restored"));
  LeaveOurWindows();
  ClearLog();
  Control(QStringLiteral("Copy"), {QStringLiteral("Talo")});
  // Three letters, each pressed and released, make six lines. The copied "Talo" has a capital, and
  // so has the answer: the first keysym is that of the capital letter, though the dictionary holds
  // the word in lower case.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Keys().size() == 6; }, 3000));
  EXPECT_EQ(Keys(), KeyLines({0x6e4, 0x6cf, 0x6cd})) << "Дом";

  windows_->form1().showNormal();  // restoring the window switches Glance off
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Activate()->isChecked(); }, 3000));
  EXPECT_EQ(Log().last(), "Close");
  ClearLog();
  // Our windows are left again before the second copy, so the silence that follows is due to
  // Glance being off and not to a window of ours having the focus.
  LeaveOurWindows();
  Control(QStringLiteral("Copy"), {QStringLiteral("talo")});
  QTest::qWait(1200);  // more than two ticks of the watcher
  EXPECT_TRUE(Keys().isEmpty()) << Log().join(QLatin1Char('\n')).toStdString();
}

TEST_F(PortalGlanceTest, ARefusedGrantSaysSoAndGlanceStaysOff) {
  Run({QStringLiteral("--deny")});
  messages.answers = {true};
  Activate()->trigger();
  EXPECT_FALSE(Activate()->isChecked());
  ASSERT_FALSE(messages.boxes.empty());
  EXPECT_EQ(messages.boxes.back().text, text::ui::kGlanceNotGranted);
  // A question would have used up the prepared answer. It is still there, so the program stopped
  // at the refused grant and showed its message instead.
  EXPECT_EQ(messages.answers.size(), 1u) << "not asked \"Aktivera Glance?\"";
}

}  // namespace
}  // namespace platform::wayland
