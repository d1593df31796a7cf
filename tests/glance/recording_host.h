// SPDX-License-Identifier: GPL-3.0-or-later
// Doubles for the watcher's tests that write everything they are asked to do
// into one shared log, so a test can check the order of window, clipboard
// and keyboard calls together: a Host, and the in-memory desktop and
// clipboard with logging added.
#pragma once

#include "glance/watcher.h"
#include "platform/fake_clipboard.h"
#include "platform/fake_desktop.h"

#include <string>
#include <vector>

namespace glance::testing {

using Log = std::vector<std::string>;

class RecordingHost : public Host {
 public:
  explicit RecordingHost(Log& log) : log_(log) {}

  bool Activated() const override { return activated; }
  void SetActivated(bool ticked) override {
    activated = ticked;
    log_.push_back(ticked ? "tick Activate" : "untick Activate");
  }
  void SetTimerEnabled(bool enabled) override {
    timer = enabled;
    log_.push_back(enabled ? "timer on" : "timer off");
  }
  bool TimerEnabled() const override { return timer; }
  void SetMainCaption(const std::string& utf8) override { log_.push_back("caption " + utf8); }
  void MinimizeMainWindow() override { log_.push_back("minimize"); }
  bool AskYesNo(const std::string& utf8) override {
    log_.push_back("ask " + utf8);
    return answer;
  }
  void ShowMessage(const std::string& utf8) override { log_.push_back("box " + utf8); }
  bool OwnWindowInUse() const override { return ownWindow; }
  void SetPopupLists(const Candidates& lists) override {
    popup = lists;
    log_.push_back("lists " + std::to_string(lists.slang.size()));
  }
  void ShowPopup() override {
    shown = true;
    log_.push_back("show pop-up");
  }

  bool activated = true;
  bool timer = true;
  bool answer = true;  // the answer to the Yes/No question
  bool shown = false;
  bool ownWindow = false;  // one of the program's windows is in use
  Candidates popup;

 private:
  Log& log_;
};

class LoggingClipboard : public platform::FakeClipboard {
 public:
  explicit LoggingClipboard(Log& log) : log_(log) {}
  void SetText(std::string_view utf8) override {
    log_.push_back("clipboard put \"" + std::string(utf8) + "\"");
    FakeClipboard::SetText(utf8);
  }
  void Clear() override {
    log_.push_back("clipboard clear");
    FakeClipboard::Clear();
  }

 private:
  Log& log_;
};

class LoggingDesktop : public platform::FakeDesktop {
 public:
  explicit LoggingDesktop(Log& log) : log_(log) {}
  bool SetActiveWindow(platform::WindowHandle w) override {
    log_.push_back("activate " + std::to_string(w));
    return FakeDesktop::SetActiveWindow(w);
  }
  bool SetFocus(platform::WindowHandle w) override {
    log_.push_back("focus " + std::to_string(w));
    return FakeDesktop::SetFocus(w);
  }
  bool TypeText(std::string_view utf8) override {
    log_.push_back("type " + std::to_string(focus) + " " + std::string(utf8));
    return FakeDesktop::TypeText(utf8);
  }

 private:
  Log& log_;
};

}  // namespace glance::testing
