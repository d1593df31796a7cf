// A Host made of real Qt parts, for the X11 test and the benchmark: Qtimer
// is a QTimer that ticks the watcher, the pop-up a real QlistForm wired to
// the watcher's pick and cancel. The main window's part (caption, state,
// the question) is only recorded. Also the small dictionary both use.
#pragma once

#include "data/collation.h"
#include "forms/qlistfor/qlistform.h"
#include "glance/watcher.h"
#include "lookup/fake_table.h"
#include "platform/qt/own_windows.h"
#include "platform/qt/x11_desktop.h"
#include "text/codepage.h"
#include "text/wordtext.h"

#include <QTimer>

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

}  // namespace glance::testing
