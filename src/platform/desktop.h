// SPDX-License-Identifier: GPL-3.0-or-later
// Other programs' windows as the quick translation sees them: which window is
// active and which has the keyboard focus system-wide, giving them back, and
// typing a text into the focused window. The window layer binds this to the
// desktop the program runs on (platform/qt/make_desktop.h); tests bind it to
// FakeDesktop. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// A top-level or focus window of any program; 0 stands for no window.
using WindowHandle = std::uint64_t;

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Whether this session can report, activate and type into other programs' windows.
  virtual bool Supported() const = 0;
  // Glance is being switched on: takes what typing needs from the desktop
  // (a portal asks the user once and keeps the grant). False when it cannot;
  // Glance then stays off. Release() gives it back when Glance is off.
  virtual bool Engage() { return Supported(); }
  virtual void Release() {}
  // System-wide: the active top-level window, 0 when none is known.
  virtual WindowHandle GetActiveWindow() = 0;
  // System-wide: the window with the keyboard focus, 0 when none.
  virtual WindowHandle GetFocus() = 0;
  // Makes w the active window. False when w is 0, gone, or cannot be activated.
  virtual bool SetActiveWindow(WindowHandle w) = 0;
  // Gives w the keyboard focus. False when w is 0, gone, or cannot take it.
  virtual bool SetFocus(WindowHandle w) = 0;
  // Types text into the focused window, every character arriving as itself. False when it could not:
  // no window has the focus, or the keys could not be sent. Text that is not valid UTF-8, or holds
  // control characters other than newline and tab, types nothing and gives false.
  virtual bool TypeText(std::string_view utf8) = 0;

  // Set by whoever chose the desktop (platform/qt/make_desktop.h): one line
  // for the standard error output naming how it reaches other programs, and
  // where it cannot, why, in Swedish for the user (empty: no reason known).
  void Describe(std::string description, std::string whyUnsupported = {}) {
    description_ = std::move(description);
    whyUnsupported_ = std::move(whyUnsupported);
  }
  const std::string& Description() const { return description_; }
  const std::string& WhyUnsupported() const { return whyUnsupported_; }

 private:
  std::string description_;
  std::string whyUnsupported_;
};

}  // namespace platform
