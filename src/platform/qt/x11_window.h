// SPDX-License-Identifier: GPL-3.0-or-later
// X11 requests for our own windows, used only under the xcb platform. Built
// from x11_window.cpp when Xlib is found, else from x11_window_noop.cpp,
// whose functions do nothing and return false.
#pragma once

namespace platform::detail {

// Whether the application runs on xcb with an Xlib display to talk to.
bool X11Available();

// Asks the window manager to add or remove _NET_WM_STATE_ABOVE on a mapped
// top-level window, which changes its state without re-mapping it.
bool X11SetAbove(unsigned long window, bool on);

// Puts the window type atom `type` (an _NET_WM_WINDOW_TYPE_* name) at the
// head of the window's _NET_WM_WINDOW_TYPE list, keeping the others after it.
bool X11PutWindowTypeFirst(unsigned long window, const char* type);

}  // namespace platform::detail
