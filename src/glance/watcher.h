// SPDX-License-Identifier: GPL-3.0-or-later
// Glance: the switch, the clipboard watcher that translates a copied word
// and types the translation back into the program it came from, and the
// pick and cancel of the quick result pop-up, without any widget.
//
// The watcher works against the desktop, the clipboard and a Host: the
// windows it needs (the timer Qtimer, the menu item Activate, the main
// window's caption and state, the Yes/No question, the pop-up) are the
// host's, which the main window's owner implements.
//
// Text inside is the program's 8-bit codes: the copied word in the code page
// of qtSource, translations in the code page of qtDest (text::PageOfLanguage).
// The clipboard and the typed keystrokes are UTF-8.
//
// Invariant: nothing is typed except on the one path where the copied word
// has exactly one fitting translation, and on a pick the user made.
#pragma once

#include "data/dictionary.h"
#include "platform/clipboard.h"
#include "platform/desktop.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "baseforms/baseforms.h"

namespace glance {

inline constexpr int kTimerIntervalMs = 500;  // Qtimer
// A copy of the text just picked or cancelled, or of a line holding the
// text just handled, from the same owner this soon after is that program
// taking its clipboard back or a terminal's triple-click, not a new copy.
inline constexpr std::chrono::milliseconds kComebackWindow{500};
inline constexpr std::size_t kMaxCopiedLength = 30;
inline constexpr int kMaxOwnRows = 5;
inline constexpr int kMaxRows = 10;

// Kept between ticks; every tick that gets past the text checks sets all five.
struct GlanceState {
  platform::WindowHandle qtActiveWnd = 0;  // active when the word was taken
  platform::WindowHandle qtFocusWnd = 0;   // had the keyboard focus then; 0 for none
  std::string qtPrefix;                    // separators cut from the front, in their order
  std::string qtSuffix;                    // separators cut from the end, in their order
  bool qtCapital = false;                  // the cut word began with a capital
};

// The pop-up's two lists: slang in the program's word order of the source's
// code page (equal words in the order they were read, own words first), the
// translation of slang[p] at dlang[p]. Rows as stored, marks included. When
// the rows are those of the copied word's base forms, they come first, each
// shown with the copied word ("talossa » talo"), and the copied word's own
// nearest rows follow.
struct Candidates {
  std::vector<std::string> slang;
  std::vector<std::string> dlang;
  int source = 0;  // the languages the rows are in (1..6)
  int dest = 0;
};

class Host {
 public:
  virtual ~Host() = default;
  // The check mark of the menu item Activate: Glance is on.
  virtual bool Activated() const = 0;
  virtual void SetActivated(bool ticked) = 0;
  // Starts or stops Qtimer, whose ticks call Watcher::Tick. A start waits a
  // whole interval before the first tick.
  virtual void SetTimerEnabled(bool enabled) = 0;
  virtual bool TimerEnabled() const = 0;
  virtual void SetMainCaption(const std::string& utf8) = 0;
  virtual void MinimizeMainWindow() = 0;
  // A Yes/No message box titled "Polyglotta"; true for Yes.
  virtual bool AskYesNo(const std::string& utf8) = 0;
  // A message box with an OK button titled "Polyglotta".
  virtual void ShowMessage(const std::string& utf8) = 0;
  // Whether one of the program's own windows is active or one of its boxes
  // is open: a copy seen then is not taken, and nothing is typed.
  virtual bool OwnWindowInUse() const = 0;
  // Replaces the rows of the pop-up's lists (it may be hidden).
  virtual void SetPopupLists(const Candidates& lists) = 0;
  // Makes the pop-up topmost, shows it without blocking and gives it the focus.
  virtual void ShowPopup() = 0;
};

// How a tick ended.
enum class TickOutcome {
  NoText,     // the clipboard holds no plain text
  Ignored,    // empty, too long, an inner blank, or a character of no code in the source's table
  Skipped,    // our own window in use, or the target taking back the word just handled
  Digit,      // begins with a digit: watching goes on
  Typed,      // one fitting translation, typed
  PopupShown  // candidates listed; the pop-up waits for a pick or cancel
};

// The run's data the watcher reads at every tick. It keeps references, so
// the tables opened after it was made and a pair chosen later count.
struct Sources {
  data::Dictionaries& dbs;
  const std::int16_t& qtSource;
  const std::int16_t& qtDest;
  // The base forms of a copied word that is no entry, asked at every tick:
  // none (the word alone is looked up) when it gives nothing or is empty.
  std::function<baseforms::Finder*()> baseForms = {};
};

class Watcher {
 public:
  using Clock = std::chrono::steady_clock;

  // Registers itself for the clipboard's copies, which tick at once.
  Watcher(Host& host, platform::Desktop& desktop, platform::Clipboard& clipboard, Sources sources);
  ~Watcher();
  Watcher(const Watcher&) = delete;
  Watcher& operator=(const Watcher&) = delete;

  // The command Activate: switches Glance on (after asking) or off.
  void Switch();
  // The main window left the minimised state: while Glance is on, it is
  // switched off, and only then "Glance är deaktiverad." is shown, so no
  // tick runs under the box.
  void End();
  // One tick of Qtimer.
  TickOutcome Tick();
  // The clipboard has a new copy: ticks now while Qtimer is enabled, so the
  // word need not wait for the next tick; the timer stays the fallback.
  void OnCopy();
  // The user picked row (of dlang) in the pop-up, which has already made
  // itself a normal window again and hidden itself: the translation goes
  // into the window the word was taken from, between the cut separators.
  void Pick(std::size_t row);
  // The pop-up's Cancel, after it hid itself.
  void Cancel();
  // Starts the timer again, but only while Activate is ticked: Glance that
  // was switched off while the pop-up waited stays off.
  void Resume();

  const GlanceState& state() const { return state_; }
  const Candidates& lists() const { return lists_; }

  // What typing translation (a row of dlang, in dest's code page) sends for
  // a word whose capital flag is capital: without its entry marks, in its
  // stored case, the first letter upper-cased for a capital; UTF-8.
  static std::string TypedTranslation(const std::string& translation, bool capital, int dest);

  // The clock of the comeback window; tests set their own.
  void SetClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }

 private:
  void SwitchOff();
  // The word was typed, or the pop-up closed: for a while a copy of the same
  // word from its program is ignored.
  void Handled(bool typed = false);
  void Collect(const std::string& word, int source, int dest);
  bool Unambiguous(const std::string& word, int source) const;
  bool DecideOnBaseForms(const std::string& word, int source, int dest);
  void Type(const std::string& translation, int dest);

  Host& host_;
  platform::Desktop& desktop_;
  platform::Clipboard& clipboard_;
  Sources sources_;
  GlanceState state_;
  Candidates lists_;
  std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
  // The copy the word in hand came from, and when it was done with.
  std::string takenText_;
  platform::CopyOrigin takenFrom_;
  Clock::time_point handledAt_{};
  bool handled_ = false;
  bool typed_ = false;  // it was typed at once, not picked or cancelled
  // A copy passed over for good (serial 0: none).
  std::uint64_t skipped_ = 0;
};

}  // namespace glance
