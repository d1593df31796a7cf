#include "platform/qt/x11_window.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace platform::detail {
namespace {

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
  const Status sent = XSendEvent(display, DefaultRootWindow(display), False,
                                 SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
  return sent != 0;
}

}  // namespace platform::detail
