// Chooses the Desktop for the session the program runs in.
#pragma once

#include "platform/desktop.h"

#include <memory>

namespace platform {

// The X11 desktop under Qt's xcb platform when it was built in and can reach
// the display, else the no-op desktop, whose Supported() is false. Needs the
// QGuiApplication to exist.
std::unique_ptr<Desktop> MakeDesktop();

namespace detail {
// A working X11 desktop, or null. Defined by x11_desktop.cpp when X11 and
// XTest are built in, else by x11_desktop_absent.cpp, which always returns null.
std::unique_ptr<Desktop> NewX11Desktop();
}  // namespace detail

}  // namespace platform
