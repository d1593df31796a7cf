// SPDX-License-Identifier: GPL-3.0-or-later
// The time from the copy to the last key sent on the RemoteDesktop portal's
// path: another program copies a word (the stand-in portal of
// tests/support/targets/wayland_fake_portal.cpp announces it), the portal's
// clipboard hears the owner change and the watcher ticks at once (the 500 ms
// timer runs beside it as the fallback), reads the word through the portal's
// clipboard and sends the translation's keysyms; the clock stops when the
// portal has taken the last key's release. This is the program's own share
// of the latency, without a compositor; a real desktop adds its own. Runs on
// a private session bus (it starts itself again under dbus-run-session) and
// prints the median and the 95th percentile of RUNS runs (20), each copy
// made at a random point of the timer's period, and how many of them the
// timer's tick handled instead of the copy itself.
//   bench_glance_portal [RUNS]
#include "glance/qt_host.h"
#include "glance/watcher.h"
#include "platform/qt/wayland_portal.h"
#include "platform/qt/wayland_portal_clipboard.h"
#include "platform/qt/wayland_portal_desktop.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/glance_bench.h"

namespace {

using namespace glance::bench;

int KeyLines(const QString& log) {
  QFile file(log);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  return static_cast<int>(file.readAll().count("Keysym "));
}

struct Scenario {
  const char* name;
  std::int16_t source, dest;
  const char* copied;
  int keys;  // characters of the translation typed
};

}  // namespace

int main(int argc, char** argv) {
  // Never the user's own portal: a bus of its own for this run.
  if (!std::getenv("POLYGLOTTA_BENCH_PRIVATE_BUS")) {
    setenv("POLYGLOTTA_BENCH_PRIVATE_BUS", "1", 1);
    std::vector<char*> args{const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("dbus-run-session", args.data());
    std::perror("dbus-run-session");
    return 1;
  }
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QTemporaryDir dir;  // mode 0700
  if (!std::getenv("XDG_RUNTIME_DIR")) setenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit().constData(), 1);
  QApplication app(argc, argv);
  setenv("XDG_STATE_HOME", dir.path().toLocal8Bit().constData(), 1);
  const QString log = dir.filePath("portal.log");
  QProcess fake;
  fake.start(QStringLiteral(POLYGLOTTA_FAKE_PORTAL), {log});
  const bool up =
      fake.waitForStarted() && WaitFor(
                                   [] {
                                     return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                         QStringLiteral("org.freedesktop.portal.Desktop"));
                                   },
                                   std::chrono::seconds(5));
  std::string missing;
  std::shared_ptr<platform::wayland::PortalSession> portal =
      up ? platform::wayland::PortalSession::Open(missing) : nullptr;
  if (!portal) {
    std::fprintf(stderr, "the stand-in portal did not come up: %s\n", missing.c_str());
    return 1;
  }
  platform::wayland::PortalDesktop desktop(portal, {});
  platform::wayland::PortalClipboard clipboard(portal);
  if (!desktop.Engage() || !portal->ClipboardEnabled()) {
    std::fprintf(stderr, "the portal session did not start\n");
    return 1;
  }
  int status = 0;
  {
    glance::testing::QtRig rig(glance::kTimerIntervalMs);
    int byTimer = 0;  // copies the timer's tick typed, not the copy's own
    rig.host.onTick = [&byTimer](glance::TickOutcome outcome) {
      byTimer += outcome == glance::TickOutcome::Typed;
    };
    rig.Watch(desktop, clipboard);

    const std::vector<Scenario> scenarios = {
        {"English to Finnish, \"house,\"", 2, 1, "house,", 4},
        {"Finnish to Russian, \"Talo\" typed as \"Дом\"", 1, 6, "Talo", 3},
    };
    PrintCopyHeading();
    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> phases(0, glance::kTimerIntervalMs - 1);
    for (const Scenario& s : scenarios) {
      rig.qtSource = s.source;
      rig.qtDest = s.dest;
      std::vector<double> fromCopy;
      byTimer = 0;
      for (int run = 0; run < runs; ++run) {
        clipboard.Clear();
        QFile(log).resize(0);
        rig.host.SetTimerEnabled(true);
        Pause(std::chrono::milliseconds(phases(random)));
        QDBusMessage copy = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop/fake"),
            QStringLiteral("org.polyglotta.FakePortal"), QStringLiteral("Copy"));
        copy.setArguments({QString::fromUtf8(s.copied)});
        const Clock::time_point copied = Clock::now();
        QDBusConnection::sessionBus().call(copy);
        // Each key is logged pressed and released.
        if (!WaitFor([&] { return KeyLines(log) >= 2 * s.keys; }, std::chrono::seconds(5))) {
          std::fprintf(stderr, "%s: %d key lines\n", s.name, KeyLines(log));
          status = 1;
          break;
        }
        const Clock::time_point done = Clock::now();
        fromCopy.push_back(Ms(done - copied));
      }
      PrintCopyRow(s.name, fromCopy, byTimer);
    }
    rig.host.timer.stop();
  }
  desktop.Release();
  fake.kill();
  fake.waitForFinished();
  return status;
}
