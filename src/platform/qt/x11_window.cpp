// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/x11_window.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <vector>

namespace platform::detail {
namespace {

// Sends X11 requests over the Display that Qt already holds, looked up anew on each call; it is
// null unless a QGuiApplication runs on xcb. Both window functions return false without it or for
// window 0, and flush at the end, since Xlib may otherwise keep the request in its output buffer.
Display* QtDisplay() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->display() : nullptr;
}

}  // namespace

bool X11Available() {
  return QtDisplay() != nullptr;
}

bool X11SetAbove(unsigned long window, bool on) {
  Display* display = QtDisplay();
  if (!display || window == 0) return false;

  // The window manager owns the state of a mapped window: a client message
  // to the root window asks it to change (EWMH _NET_WM_STATE).
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(display, "_NET_WM_STATE_ABOVE", False));
  event.xclient.data.l[2] = 0;
  event.xclient.data.l[3] = 1;  // source: a normal application
  // The two masks deliver the event to clients that selected them on the root window, among them
  // the window manager. A non-zero status says that the event was sent, not that the state has
  // changed.
  const Status sent = XSendEvent(display, DefaultRootWindow(display), False,
                                 SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
  return sent != 0;
}

bool X11PutWindowTypeFirst(unsigned long window, const char* type) {
  Display* display = QtDisplay();
  if (!display || window == 0 || !type) return false;
  const Atom property = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  // The new type leads the list, and the loop below skips it among the old ones: with B asked for,
  // A, B, C becomes B, A, C. Without a readable property the list is B alone.
  std::vector<Atom> types{XInternAtom(display, type, False)};
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 64, False, XA_ATOM, &actual, &format, &count, &after,
                         &data) == Success &&
      data && format == 32) {
    // Xlib hands out format 32 items as longs, even where a long has 64 bits, so they can be read
    // as Atoms.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i)
      if (atoms[i] != types.front()) types.push_back(atoms[i]);
  }
  if (data) XFree(data);
  XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(types.data()), static_cast<int>(types.size()));
  XFlush(display);
  return true;
}

}  // namespace platform::detail
