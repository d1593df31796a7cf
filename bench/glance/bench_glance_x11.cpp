// SPDX-License-Identifier: GPL-3.0-or-later
// From the copy to the last typed character, and from the copy to the
// pop-up on the screen, as the program does it: the X11 clipboard hears the
// copy and the watcher ticks at once (the 500 ms timer runs beside it as
// the fallback), types the translation back with the X11 desktop, or shows
// the pop-up. A word is selected in another program and copied with its own
// Ctrl+C, sent through XTest; the clock starts just before the Ctrl+C.
//
// Two programs receive the text:
//   qt   the Qt target of tests/support/targets, which writes its field to a
//        file after every change; the clock stops when the file holds the
//        whole result.
//   gtk  yad --entry, a GTK 3 program from Debian: a Return is typed right
//        after the translation, in the same keystrokes, and yad prints its
//        field; the clock stops when the whole result has been printed, so
//        the time includes the Return and yad's exit (an upper bound).
// Runs on a private Xvfb with openbox and prints, per scenario, the median,
// the 95th percentile (nearest rank) and the longest of RUNS runs; the
// pop-up's first showing in a run waits for the window manager to take on
// a new window, and is the longest.
//   bench_glance_x11 [RUNS] [qt|gtk|both]
#include "glance/qt_host.h"
#include "glance/watcher.h"
#include "platform/qt/x11_clipboard.h"
#include "platform/qt/x11_desktop.h"

#include <QApplication>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include <stdlib.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "support/glance_bench.h"
#include "support/x11_session.h"

namespace {

using namespace glance::bench;

int Keys(std::vector<std::string> keys) {
  keys.insert(keys.begin(), {"xdotool", "key", "--delay", "0"});
  return x11test::RunProgram(keys);
}

// Ctrl+C through XTest on a connection of its own; returns just before it goes.
Clock::time_point CopyKeys(Display* d) {
  const KeyCode ctrl = XKeysymToKeycode(d, XK_Control_L), c = XKeysymToKeycode(d, XK_c);
  const Clock::time_point at = Clock::now();
  XTestFakeKeyEvent(d, ctrl, True, CurrentTime);
  XTestFakeKeyEvent(d, c, True, CurrentTime);
  XTestFakeKeyEvent(d, c, False, CurrentTime);
  XTestFakeKeyEvent(d, ctrl, False, CurrentTime);
  XFlush(d);
  return at;
}

// The words of the scenarios: a Latin one, one with a key the us keymap
// lacks (ä), a Cyrillic one, and homonyms for the pop-up.
void FillBenchDictionary(data::Dictionaries& dbs) {
  using lookup::testing::FakeRow;
  using lookup::testing::FakeTable;
  const auto ru = [](std::string_view utf8) { return text::Utf8ToCodes(utf8, text::CodePage::Cyrillic1251); };
  const auto we = [](std::string_view utf8) { return text::Utf8ToCodes(utf8, text::CodePage::Western1252); };
  std::vector<FakeRow> rows = {
      {1, {"talo", "house", "hus", "Haus n", "maja", ru("дом")}},
      {2, {"kuusi 1", "six", "sex", "sechs", "kuus", ru("шесть")}},
      {3, {"kuusi 2", "spruce", "gran", "Fichte f", "kuusk", ru("ель")}},
      {4, {"omena", "apple", we("äpple"), "Apfel m", we("õun"), ru("яблоко")}},
  };
  for (FakeRow& row : rows)
    for (std::string& w : row.words) w = text::EncodeWord(w);
  dbs.kaikki = std::make_unique<FakeTable>(std::move(rows), data::WordForm::Stored);
  dbs.omat = std::make_unique<FakeTable>(std::vector<FakeRow>{});
}

struct Scenario {
  const char* name;
  std::int16_t source, dest;
  std::string field;
  int selected;          // characters selected at the end of the field
  std::string expected;  // empty: the pop-up is shown
};

// The program a scenario's word is copied in.
class Target {
 public:
  virtual ~Target() = default;
  // Starts it with the field holding text, the last `selected` characters
  // selected, and its window active. False when it did not come up.
  virtual bool Prepare(const Scenario& s, platform::X11Desktop& desktop) = 0;
  // Typed right after the translation, in the same keystrokes.
  virtual std::string After() const { return {}; }
  // What the program has received.
  virtual std::string Received() = 0;
  virtual void Finish() {}
};

class QtTarget : public Target {
 public:
  explicit QtTarget(x11test::View& view) : file_(dir_.filePath("field.txt")) {
    program_ = std::make_unique<x11test::Program>(
        std::vector<std::string>{POLYGLOTTA_QT_TARGET, file_.toStdString(), "bench target"});
    window_ = view.WaitForWindow("bench target");
  }
  bool Prepare(const Scenario& s, platform::X11Desktop& desktop) override {
    if (window_ == 0 || !desktop.SetActiveWindow(window_)) return false;
    Keys({"ctrl+a", "BackSpace"});
    desktop.TypeText(s.field);
    if (!WaitFor([&] { return ReadFile(file_) == s.field; }, std::chrono::seconds(3))) return false;
    std::vector<std::string> keys(static_cast<std::size_t>(s.selected), "shift+Left");
    return Keys(keys) == 0;
  }
  std::string Received() override { return ReadFile(file_); }

 private:
  QTemporaryDir dir_;
  QString file_;
  std::unique_ptr<x11test::Program> program_;
  platform::WindowHandle window_ = 0;
};

class GtkTarget : public Target {
 public:
  explicit GtkTarget(x11test::View& view) : view_(view) {}
  bool Prepare(const Scenario& s, platform::X11Desktop& desktop) override {
    Finish();
    yad_ = std::make_unique<QProcess>();
    yad_->start("yad", {"--entry", "--title=gtk target", "--entry-text=" + QString::fromStdString(s.field)});
    if (!yad_->waitForStarted(5000)) return false;
    const platform::WindowHandle window = view_.WaitForWindow("gtk target");
    if (window == 0 || !desktop.SetActiveWindow(window)) return false;
    Pause(std::chrono::milliseconds(150));  // GTK takes the focus into its entry
    std::vector<std::string> keys{"End"};
    keys.insert(keys.end(), static_cast<std::size_t>(s.selected), "shift+Left");
    return Keys(keys) == 0;
  }
  std::string After() const override { return "\n"; }
  std::string Received() override {
    if (yad_) printed_ += yad_->readAllStandardOutput().toStdString();
    std::string line = printed_;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
  }
  void Finish() override {
    if (yad_) {
      yad_->kill();
      yad_->waitForFinished(2000);
    }
    yad_.reset();
    printed_.clear();
  }

 private:
  x11test::View& view_;
  std::unique_ptr<QProcess> yad_;
  std::string printed_;
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
  const std::string which = argc > 2 ? argv[2] : "both";
  const std::string why = x11test::StartSession();
  if (!why.empty()) {
    std::fprintf(stderr, "no X11 session: %s\n", why.c_str());
    return 1;
  }
  int status = 0;
  {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    x11test::View view;
    Display* keys = XOpenDisplay(nullptr);

    glance::testing::CountingDesktop desktop;
    platform::X11Clipboard clipboard;
    glance::testing::QtRig rig(glance::kTimerIntervalMs);
    FillBenchDictionary(rig.dbs);
    rig.Watch(desktop, clipboard);
    if (!keys || !desktop.Supported() || !clipboard.Supported()) {
      std::fprintf(stderr, "the X11 desktop or clipboard did not come up\n");
      status = 1;
    }

    // As in the program, whose main window is drawn before any copy: the
    // fonts and the style are loaded by a window shown once, not the pop-up.
    {
      QListWidget warm;
      warm.addItem(QStringLiteral("talo"));
      warm.show();
      WaitFor([&] { return warm.windowHandle() && warm.windowHandle()->isExposed(); },
              std::chrono::seconds(5));
    }

    const std::vector<Scenario> scenarios = {
        {"English to Finnish, \"house,\" (Latin)", 2, 1, "a house,", 6, "a talo"},
        {"Finnish to Swedish, \"omena\" (temporary key for ä)", 1, 3, "iso omena", 5, "iso äpple"},
        {"Finnish to Russian, \"talo\" (temporary Cyrillic keys)", 1, 6, "iso talo", 4, "iso дом"},
        {"Finnish to English, \"kuusi\": copy to pop-up visible", 1, 2, "iso kuusi", 5, ""},
    };
    std::printf("%-6s %-58s %5s %12s %12s %12s\n", "target", "scenario", "runs", "median", "p95", "max");
    std::vector<std::string> kinds;
    if (which == "qt" || which == "both") kinds.push_back("qt");
    if (which == "gtk" || which == "both") kinds.push_back("gtk");
    for (const std::string& kind : status == 0 ? kinds : std::vector<std::string>{}) {
      std::unique_ptr<Target> target;
      if (kind == "qt")
        target = std::make_unique<QtTarget>(view);
      else
        target = std::make_unique<GtkTarget>(view);
      for (const Scenario& s : scenarios) {
        rig.qtSource = s.source;
        rig.qtDest = s.dest;
        rig.popup.ApplyQuickFonts();
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
          desktop.after.clear();
          if (!target->Prepare(s, desktop.x11)) {
            std::fprintf(stderr, "%s %s: the target did not come up\n", kind.c_str(), s.name);
            status = 1;
            break;
          }
          clipboard.Clear();
          Pause(std::chrono::milliseconds(30));
          rig.host.SetTimerEnabled(true);
          if (!s.expected.empty()) desktop.after = target->After();
          const Clock::time_point copied = CopyKeys(keys);
          const bool done =
              s.expected.empty()
                  ? WaitFor([&] { return rig.popup.isVisible() && rig.popup.windowHandle()->isExposed(); },
                            std::chrono::seconds(5))
                  : WaitFor([&] { return target->Received() == s.expected; }, std::chrono::seconds(5));
          const Clock::time_point end = Clock::now();
          if (!done) {
            std::fprintf(stderr, "%s %s: got \"%s\"\n", kind.c_str(), s.name, target->Received().c_str());
            status = 1;
            break;
          }
          times.push_back(Ms(end - copied));
          // After a cancel, the same word copied again in the same program
          // within the comeback window would be taken for that program
          // taking its clipboard back.
          const bool cancelled = rig.popup.isVisible();
          if (cancelled) rig.popup.Command1()->click();
          Pause(cancelled ? glance::kComebackWindow + std::chrono::milliseconds(100)
                          : std::chrono::milliseconds(50));
        }
        target->Finish();
        if (times.empty()) continue;
        std::printf("%-6s %-58s %5zu %9.1f ms %9.1f ms %9.1f ms\n", kind.c_str(), s.name, times.size(),
                    Percentile(times, 50), Percentile(times, 95), Percentile(times, 100));
        std::fflush(stdout);
      }
    }
    rig.host.timer.stop();
    if (keys) XCloseDisplay(keys);
  }
  x11test::StopSession();
  return status;
}
