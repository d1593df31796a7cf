// SPDX-License-Identifier: GPL-3.0-or-later
// What a Wayland program can know of the focus: only whether one of its own
// windows has it. The desktops that type through the compositor (the virtual
// keyboard, the RemoteDesktop portal) map the four window calls onto that:
//
// - GetActiveWindow / GetFocus: while none of our windows has the keyboard
//   focus, the field where the word was copied still has it; the answer is
//   a token for "that window" (a new one at each call of GetActiveWindow),
//   or 0 when one of our own windows has the focus.
// - SetActiveWindow(token): our pop-up has hidden itself and the compositor
//   gives the focus back to the window that had it before; the call waits
//   until none of our windows has the focus. False for 0, for an old token,
//   or when one of ours keeps the focus.
// - SetFocus(token): true for the current token while none of ours has the
//   focus; it moves nothing.
#pragma once

#include "platform/desktop.h"

namespace platform::wayland {

class FocusTokens {
 public:
  // How long SetActiveWindow waits for the focus to leave our windows.
  static constexpr int kFocusBackMs = 500;

  // Whether a window of this program has the keyboard focus.
  static bool OwnWindowFocused();

  WindowHandle GetActiveWindow();
  WindowHandle GetFocus() const;
  bool SetActiveWindow(WindowHandle w) const;
  bool SetFocus(WindowHandle w) const;

 private:
  WindowHandle token_ = 0;
};

}  // namespace platform::wayland
