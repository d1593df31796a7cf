// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard at the end of the run. On X11 a copied text lives in the
// program that copied it; a clipboard manager of the desktop, where one
// runs, keeps it after the program has gone once it is handed the text.
// The toolkit's own handover, at its teardown, waits up to five seconds for
// a manager that does not answer. This one waits at most timeoutMs and then
// gives up the program's selections, so the toolkit has nothing left to do.
//
// A text the user copied (Kopiera, or a word box's own copy) is handed over;
// an empty one, as Glance leaves it after a typed translation, is not worth
// keeping and is only given up. Without a manager the text ends with the
// program, as every X11 program's does. Elsewhere than X11 this does nothing.
// Built from x11_clipboard_handover.cpp when Xlib is found, else from
// clipboard_handover_noop.cpp.
#pragma once

namespace platform {

void HandOverClipboard(int timeoutMs);

}  // namespace platform
