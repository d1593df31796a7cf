// SPDX-License-Identifier: GPL-3.0-or-later
// The frame the window manager draws around one of the program's dialogs.
#pragma once

class QWidget;

namespace platform {

// A caption bar and nothing more: no window menu, no minimise, maximise or
// close button. The window keeps its kind (dialog or window) and its
// topmost flag. Call it before the window is first shown.
//
// Qt turns the flags into Motif hints, which most window managers follow.
// Some (openbox) draw the buttons from the window's type alone and leave
// out minimise and maximise only for a toolbar window; so under X11 the
// window is also given that type, ahead of the types Qt gives it.
void SetCaptionOnlyFrame(QWidget* topLevel);

}  // namespace platform
