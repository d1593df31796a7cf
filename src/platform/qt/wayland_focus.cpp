// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wayland_focus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

namespace platform::wayland {

bool FocusTokens::OwnWindowFocused() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::focusWindow();
}

WindowHandle FocusTokens::GetActiveWindow() {
  if (OwnWindowFocused()) return 0;
  return ++token_;
}

WindowHandle FocusTokens::GetFocus() const {
  return OwnWindowFocused() ? 0 : token_;
}

bool FocusTokens::SetActiveWindow(WindowHandle w) const {
  if (w == 0 || w != token_) return false;
  // The compositor moves the focus when our pop-up's surface is gone; Qt
  // hears of it through its own connection's events.
  QElapsedTimer waited;
  waited.start();
  while (OwnWindowFocused()) {
    if (waited.elapsed() > kFocusBackMs) return false;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
    QThread::msleep(2);
  }
  return true;
}

bool FocusTokens::SetFocus(WindowHandle w) const {
  return w != 0 && w == token_ && !OwnWindowFocused();
}

}  // namespace platform::wayland
