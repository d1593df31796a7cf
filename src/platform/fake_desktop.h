// SPDX-License-Identifier: GPL-3.0-or-later
// An in-memory Desktop for tests: the active and focused windows are plain
// fields, and every activation, focus change and typed text is recorded in
// the order it happened. Activating a window also focuses it, as a window
// manager does.
#pragma once

#include "platform/desktop.h"
#include "platform/utf8.h"

#include <set>
#include <string>
#include <vector>

namespace platform {

class FakeDesktop : public Desktop {
 public:
  enum class CallKind { SetActiveWindow, SetFocus, TypeText };

  struct Call {
    CallKind kind;
    // The window asked for, or for TypeText the window that had the focus.
    WindowHandle window;
    std::string text;  // TypeText only
    bool ok;           // what the call returned
  };

  bool Supported() const override { return supported; }
  WindowHandle GetActiveWindow() override { return supported ? active : 0; }
  WindowHandle GetFocus() override { return supported ? focus : 0; }

  bool SetActiveWindow(WindowHandle w) override {
    const bool ok = Usable(w);
    if (ok) active = focus = w;
    calls.push_back({CallKind::SetActiveWindow, w, {}, ok});
    return ok;
  }

  bool SetFocus(WindowHandle w) override {
    const bool ok = Usable(w);
    if (ok) focus = w;
    calls.push_back({CallKind::SetFocus, w, {}, ok});
    return ok;
  }

  bool TypeText(std::string_view utf8) override {
    const bool ok = supported && !typingFails && focus != 0 && IsTypeable(utf8);
    calls.push_back({CallKind::TypeText, focus, std::string(utf8), ok});
    return ok;
  }

  // Everything typed successfully while w had the focus, in order.
  std::string TypedInto(WindowHandle w) const {
    std::string all;
    for (const Call& c : calls)
      if (c.kind == CallKind::TypeText && c.ok && c.window == w) all += c.text;
    return all;
  }

  bool supported = true;
  WindowHandle active = 0;
  WindowHandle focus = 0;
  // Makes every TypeText fail, as when the keyboard cannot be driven.
  bool typingFails = false;
  // Windows that no longer exist: activating or focusing them fails.
  std::set<WindowHandle> vanished;
  std::vector<Call> calls;

 private:
  bool Usable(WindowHandle w) const { return supported && w != 0 && !vanished.count(w); }
};

}  // namespace platform
