// SPDX-License-Identifier: GPL-3.0-or-later
// A Host made of real Qt parts, for the tests on a real desktop and the
// benchmarks: Qtimer is a QTimer that ticks the watcher, the pop-up a real
// QlistForm wired to the watcher's pick and cancel. The main window's part
// (caption, state, the question) is only recorded. Also the small
// dictionary they use, the watcher with all of these (QtRig), and the cases
// of a word with one translation that every desktop types back.
#pragma once

#include "data/collation.h"
#include "forms/qlistfor/qlistform.h"
#include "glance/watcher.h"
#include "lookup/fake_table.h"
#include "platform/qt/own_windows.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/qt/x11_desktop.h"
#include "text/codepage.h"
#include "text/wordtext.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glance::testing {

class QtHost : public Host {
 public:
  QtHost(forms::QlistForm& popup, int intervalMs) : popup_(popup) { timer.setInterval(intervalMs); }

  // Connects the timer and the pop-up to the watcher; call once.
  void Attach(Watcher& watcher) {
    QObject::connect(&timer, &QTimer::timeout, [this, &watcher] {
      const TickOutcome outcome = watcher.Tick();
      if (onTick) onTick(outcome);
    });
    popup_.SetPickHandler([&watcher](int row) { watcher.Pick(static_cast<std::size_t>(row)); });
    popup_.SetCancelHandler([&watcher] { watcher.Cancel(); });
  }

  bool Activated() const override { return activated; }
  void SetActivated(bool ticked) override { activated = ticked; }
  void SetTimerEnabled(bool enabled) override {
    if (enabled)
      timer.start();
    else
      timer.stop();
  }
  bool TimerEnabled() const override { return timer.isActive(); }
  void SetMainCaption(const std::string& utf8) override { caption = utf8; }
  void MinimizeMainWindow() override {}
  bool AskYesNo(const std::string&) override { return true; }
  void ShowMessage(const std::string& utf8) override { boxes.push_back(utf8); }
  bool OwnWindowInUse() const override { return platform::OwnWindowInUse(); }
  void SetPopupLists(const Candidates& lists) override { popup_.SetLists(lists.slang, lists.dlang); }
  void ShowPopup() override {
    ++popups;
    popup_.ShowPopup();
  }

  QTimer timer;
  bool activated = true;
  std::string caption;
  std::vector<std::string> boxes;
  int popups = 0;  // times the pop-up was shown
  // Called after every tick with its outcome.
  std::function<void(TickOutcome)> onTick;

 private:
  forms::QlistForm& popup_;
};

// The X11 desktop, counting the texts typed; `after` goes right after each
// text, in the same keystrokes (a benchmark's target may need a Return).
class CountingDesktop : public platform::Desktop {
 public:
  bool Supported() const override { return x11.Supported(); }
  platform::WindowHandle GetActiveWindow() override { return x11.GetActiveWindow(); }
  platform::WindowHandle GetFocus() override { return x11.GetFocus(); }
  bool SetActiveWindow(platform::WindowHandle w) override { return x11.SetActiveWindow(w); }
  bool SetFocus(platform::WindowHandle w) override { return x11.SetFocus(w); }
  bool TypeText(std::string_view utf8) override {
    ++typings;
    return x11.TypeText(after.empty() ? utf8 : std::string(utf8) + after);
  }

  platform::X11Desktop x11;
  int typings = 0;
  std::string after;
};

// A few words of the six languages: kaikki in stored form, one own word.
inline void FillDictionary(data::Dictionaries& dbs) {
  using lookup::testing::FakeRow;
  using lookup::testing::FakeTable;
  const auto ru = [](std::string_view utf8) { return text::Utf8ToCodes(utf8, text::CodePage::Cyrillic1251); };
  std::vector<FakeRow> rows = {
      {1, {"talo", "house", "hus", "Haus n", "maja", ru("дом")}},
      {2, {"kuusi 1", "six", "sex", "sechs", "kuus", ru("шесть")}},
      {3, {"kuusi 2", "spruce", "gran", "Fichte f", "kuusk", ru("ель")}},
      {4, {"talvi", "winter", "vinter", "Winter m", "talv", ru("зима")}},
  };
  for (FakeRow& row : rows)
    for (std::string& w : row.words) w = text::EncodeWord(w);
  dbs.kaikki = std::make_unique<FakeTable>(std::move(rows), data::WordForm::Stored);
  dbs.omat = std::make_unique<FakeTable>(std::vector<FakeRow>{
      {1001, {"talonpoika", "peasant", "bonde", "Bauer m", "talupoeg", ru("крестьянин")}}});
}

// The watcher with a QtHost, a real pop-up and the small dictionary, on a
// language pair the caller may change at any time (the watcher reads it at
// every tick). Made before the desktop and clipboard it watches, so tests
// can make those in SetUp; destroy it before them.
struct QtRig {
  explicit QtRig(int intervalMs) : host(popup, intervalMs) { FillDictionary(dbs); }

  // Makes the watcher on the desktop and the clipboard and wires the host to it.
  void Watch(platform::Desktop& desktop, platform::Clipboard& clipboard) {
    watcher = std::make_unique<Watcher>(host, desktop, clipboard, Sources{dbs, qtSource, qtDest});
    host.Attach(*watcher);
  }

  data::Dictionaries dbs;
  std::int16_t qtSource = 2;  // English
  std::int16_t qtDest = 1;    // Finnish
  std::string cyrFontName = "DejaVu Sans";
  platform::RecordingDialogs dialogs;
  forms::QlistForm popup{qtSource, qtDest, cyrFontName, dialogs};
  QtHost host;
  std::unique_ptr<Watcher> watcher;
};

// A word with one fitting translation, selected at the end of the target's
// field and copied there: what the field holds once it is typed back.
struct TypedBackCase {
  const char* name;
  std::int16_t source, dest;
  std::string field;
  int selected;  // characters selected at the end of the field
  std::string expected;
};

inline const std::vector<TypedBackCase>& TypedBackCases() {
  static const std::vector<TypedBackCase> cases = {
      {"talo", 1, 2, "talo", 4, "house"},
      {"a capital initial", 1, 2, "Talo", 4, "House"},
      {"the comma selected with the word is cut and not typed back", 2, 1, "a house,", 6, "a talo"},
      {"a Russian destination, typed in Cyrillic", 1, 6, "iso talo", 4, "iso дом"},
      {"a German destination, without the gender mark", 1, 4, "talo", 4, "Haus"},
  };
  return cases;
}

}  // namespace glance::testing
