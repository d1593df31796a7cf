// SPDX-License-Identifier: GPL-3.0-or-later
// The time from the copy to the last typed character: a word is selected in
// another program (the Qt target of tests/support/targets) and copied with
// its own Ctrl+C; the Wayland clipboard hears the new selection and the
// watcher ticks at once (the 500 ms timer runs beside it as the fallback)
// and types the translation back; the clock stops when the target's field,
// which it writes to a file after every change, holds the whole result.
// Runs on a private headless sway (tests/support/wayland_session.h) with the
// target on the Wayland platform, the Wayland desktop and clipboard, and
// prints the median and the 95th percentile of RUNS runs (20), each copy
// made at a random point of the timer's period, and how many of them the
// timer's tick handled instead of the copy itself.
//   bench_glance_wayland [RUNS]
#include "glance/qt_host.h"
#include "glance/watcher.h"
#include "platform/qt/wayland_clipboard.h"
#include "platform/qt/wayland_connection.h"
#include "platform/qt/wayland_desktop.h"

#include <QApplication>
#include <QTemporaryDir>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/glance_bench.h"
#include "support/wayland_session.h"

namespace {

using namespace glance::bench;

constexpr std::uint32_t kControl = 0xffe3, kShift = 0xffe1, kBackSpace = 0xff08, kLeft = 0xff51;

struct Scenario {
  const char* name;
  std::int16_t source, dest;
  std::string field;
  int selected;  // characters selected at the end of the field
  std::string expected;
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
  const std::string why = wltest::StartSession();
  if (!why.empty()) {
    std::fprintf(stderr, "no Wayland session: %s\n", why.c_str());
    return 1;
  }
  int status = 0;
  {
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath("field.txt");
    wltest::Program target({POLYGLOTTA_QT_TARGET, file.toStdString(), "bench target"});
    const bool focused = wltest::WaitForFocus(target.pid());
    const std::shared_ptr<platform::wayland::Connection> connection = platform::wayland::Connection::Open();
    const auto userConnection = platform::wayland::Connection::Open();
    if (!connection || !userConnection || !connection->Complete()) {
      std::fprintf(stderr, "the compositor lacks data control or the virtual keyboard\n");
      return 1;
    }
    platform::wayland::WaylandDesktop desktop(connection);
    platform::wayland::WaylandClipboard clipboard(connection);
    platform::wayland::VirtualKeyboard user(*userConnection);
    glance::testing::QtRig rig(glance::kTimerIntervalMs);
    int byTimer = 0;  // copies the timer's tick typed, not the copy's own
    rig.host.onTick = [&byTimer](glance::TickOutcome outcome) {
      byTimer += outcome == glance::TickOutcome::Typed;
    };
    rig.Watch(desktop, clipboard);
    if (!focused || !desktop.Supported() || !clipboard.ok() || !dir.isValid()) {
      std::fprintf(stderr, "the target did not come up\n");
      status = 1;
    }

    const std::vector<Scenario> scenarios = {
        {"English to Finnish, \"house,\" in the keymap", 2, 1, "a house,", 6, "a talo"},
        {"Finnish to Russian, \"talo\" typed in Cyrillic", 1, 6, "iso talo", 4, "iso дом"},
    };
    PrintCopyHeading();
    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> phases(0, glance::kTimerIntervalMs - 1);
    for (const Scenario& s : status == 0 ? scenarios : std::vector<Scenario>{}) {
      rig.qtSource = s.source;
      rig.qtDest = s.dest;
      std::vector<double> fromCopy;
      byTimer = 0;
      for (int run = 0; run < runs; ++run) {
        user.Chord({kControl, 'a'});
        user.Chord({kBackSpace});
        desktop.TypeText(s.field);
        if (!WaitFor([&] { return ReadFile(file) == s.field; }, std::chrono::seconds(3))) {
          std::fprintf(stderr, "%s: the field did not take the text\n", s.name);
          status = 1;
          break;
        }
        clipboard.Clear();
        // The copy comes at a random point of the timer's period, as a
        // user's would.
        rig.host.SetTimerEnabled(true);
        Pause(std::chrono::milliseconds(phases(random)));
        for (int i = 0; i < s.selected; ++i) user.Chord({kShift, kLeft});
        user.Chord({kControl, 'c'});
        const Clock::time_point copied = Clock::now();
        if (!WaitFor([&] { return ReadFile(file) == s.expected; }, std::chrono::seconds(5))) {
          std::fprintf(stderr, "%s: got \"%s\"\n", s.name, ReadFile(file).c_str());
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
  wltest::StopSession();
  return status;
}
