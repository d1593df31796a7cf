// The time from the copy to the last typed character: a word is selected in
// another program (the Qt target of tests/support/targets) and copied with
// its own Ctrl+C, the watcher ticks every 500 ms as Qtimer does and types the
// translation back; the clock stops when the target's field, which it writes
// to a file after every change, holds the whole result. Runs on a private
// headless sway (tests/support/wayland_session.h) with the target on the
// Wayland platform, the Wayland desktop and clipboard, and prints the median and the 95th percentile of 20
// runs, from the copy (made at a random point of the timer's period) and from the start of the tick that
// handled it.
//   bench_glance_wayland [RUNS]
#include "forms/qlistfor/qlistform.h"
#include "glance/qt_host.h"
#include "glance/watcher.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/qt/wayland_clipboard.h"
#include "platform/qt/wayland_connection.h"
#include "platform/qt/wayland_desktop.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/wayland_session.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

constexpr std::uint32_t kControl = 0xffe3, kShift = 0xffe1, kBackSpace = 0xff08, kLeft = 0xff51;

// Runs the event loop until done() or the time is up.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const Clock::time_point end = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    usleep(200);
  }
  return true;
}

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Nearest-rank percentile.
double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const auto rank =
      static_cast<std::size_t>(std::max(1.0, std::ceil(p / 100 * static_cast<double>(v.size()))));
  return v[rank - 1];
}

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
    data::Dictionaries dbs;
    glance::testing::FillDictionary(dbs);
    std::int16_t qtSource = 2, qtDest = 1;
    std::string cyrFontName = "DejaVu Sans";
    platform::RecordingDialogs dialogs;
    forms::QlistForm popup(qtSource, qtDest, cyrFontName, dialogs);
    glance::testing::QtHost host(popup, glance::kTimerIntervalMs);
    Clock::time_point tickStart;
    QObject::connect(&host.timer, &QTimer::timeout, [&] { tickStart = Clock::now(); });  // before the tick
    glance::Watcher watcher(host, desktop, clipboard, glance::Sources{dbs, qtSource, qtDest});
    host.Attach(watcher);
    if (!focused || !desktop.Supported() || !clipboard.ok() || !dir.isValid()) {
      std::fprintf(stderr, "the target did not come up\n");
      status = 1;
    }

    const std::vector<Scenario> scenarios = {
        {"English to Finnish, \"house,\" in the keymap", 2, 1, "a house,", 6, "a talo"},
        {"Finnish to Russian, \"talo\" typed in Cyrillic", 1, 6, "iso talo", 4, "iso дом"},
    };
    std::printf("%-55s %6s %12s %12s %12s %12s\n", "scenario", "runs", "copy median", "copy p95",
                "tick median", "tick p95");
    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> phases(0, glance::kTimerIntervalMs - 1);
    for (const Scenario& s : status == 0 ? scenarios : std::vector<Scenario>{}) {
      // Read through the references the watcher and the popup keep.
      qtSource = s.source;  // NOLINT(clang-analyzer-deadcode.DeadStores)
      qtDest = s.dest;      // NOLINT(clang-analyzer-deadcode.DeadStores)
      std::vector<double> fromCopy, fromTick;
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
        host.SetTimerEnabled(true);
        const auto phase = std::chrono::milliseconds(phases(random));
        WaitFor([&] { return false; }, phase);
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
        fromTick.push_back(Ms(done - tickStart));
      }
      if (fromCopy.empty()) continue;
      std::printf("%-55s %6zu %9.1f ms %9.1f ms %9.1f ms %9.1f ms\n", s.name, fromCopy.size(),
                  Percentile(fromCopy, 50), Percentile(fromCopy, 95), Percentile(fromTick, 50),
                  Percentile(fromTick, 95));
    }
    host.timer.stop();
  }
  wltest::StopSession();
  return status;
}
