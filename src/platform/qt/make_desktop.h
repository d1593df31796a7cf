// SPDX-License-Identifier: GPL-3.0-or-later
// Chooses the Desktop and the Clipboard for the session the program runs in.
#pragma once

#include "platform/clipboard.h"
#include "platform/desktop.h"

#include <memory>

namespace platform {

struct DesktopSession {
  std::unique_ptr<Desktop> desktop;
  std::unique_ptr<Clipboard> clipboard;
};

// In this order: a Wayland compositor that offers data control and a
// virtual keyboard (the Wayland desktop and clipboard); in a Wayland session,
// xdg-desktop-portal's RemoteDesktop interface (the portal desktop, with the
// portal's clipboard where it offers one, else the X11 clipboard of
// XWayland under xcb); an X11 display under Qt's xcb platform (the X11
// desktop, also on XWayland, and the X11 clipboard, which never waits on a
// copy's owner, where XFixes is there; else QClipboard);
// else the no-op desktop, whose Supported() is false and whose
// WhyUnsupported() tells the user what is missing, with QClipboard. Every
// desktop carries its Description(). Needs the QGuiApplication to exist.
DesktopSession MakeDesktopSession();

// The desktop of MakeDesktopSession(), for callers that keep Qt's clipboard.
std::unique_ptr<Desktop> MakeDesktop();

namespace detail {
// A working X11 desktop, or null. Defined by x11_desktop.cpp when X11 and
// XTest are built in, else by x11_desktop_absent.cpp, which always returns null.
std::unique_ptr<Desktop> NewX11Desktop();
// The same for the X11 clipboard: x11_clipboard.cpp when X11 and XFixes are
// built in, else x11_clipboard_absent.cpp.
std::unique_ptr<Clipboard> NewX11Clipboard();
// The Wayland desktop and clipboard when the compositor offers both
// protocols, else both null; what is missing goes to `missing` (English, for
// the standard error output). Defined by wayland_session.cpp when the Wayland
// client library is built in, else by wayland_absent.cpp.
DesktopSession NewWaylandSession(std::string& missing);
// The portal desktop and its clipboard when the session bus has a
// RemoteDesktop portal with a keyboard, else both null, with what is missing
// in `missing`. Defined by wayland_portal_session.cpp when Qt's D-Bus module
// is built in, else by wayland_portal_absent.cpp.
DesktopSession NewPortalSession(std::string& missing);
}  // namespace detail

}  // namespace platform
