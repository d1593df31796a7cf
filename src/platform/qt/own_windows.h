// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the user is working in one of the program's own windows.
#pragma once

namespace platform {

// True while a window of this program is active, or one of its modal boxes
// or pop-up menus is open.
bool OwnWindowInUse();

}  // namespace platform
