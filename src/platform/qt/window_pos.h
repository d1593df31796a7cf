// SPDX-License-Identifier: GPL-3.0-or-later
// Stacking, position and size of the program's own top-level windows, under
// the names and constants the program has always used.
#pragma once

class QWidget;

namespace platform {

inline constexpr int HWND_TOPMOST = -1;
inline constexpr int HWND_NOTOPMOST = -2;

inline constexpr unsigned SWP_NOSIZE = 1;
inline constexpr unsigned SWP_NOMOVE = 2;

// insertAfter HWND_TOPMOST keeps the window above all normal windows until it
// is made HWND_NOTOPMOST again; any other value leaves the stacking alone.
// x, y, cx, cy are the outer (frame) geometry in pixels, each pair ignored
// under SWP_NOMOVE / SWP_NOSIZE. A visible window changes state in place,
// without being hidden; a hidden one carries the state to its next show.
// False when `w` is null or not a top-level window.
bool SetWindowPos(QWidget* w, int insertAfter, int x, int y, int cx, int cy, unsigned flags);

// Whether the window is currently meant to stay on top.
bool IsTopmost(const QWidget* w);

}  // namespace platform
