#include "platform/qt/wayland_desktop.h"

#include "platform/utf8.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

namespace platform::wayland {

WaylandDesktop::WaylandDesktop(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), keyboard_(*connection_) {}

bool WaylandDesktop::Supported() const {
  return keyboard_.ok() && connection_->Alive();
}

bool WaylandDesktop::OwnWindowFocused() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::focusWindow();
}

WindowHandle WaylandDesktop::GetActiveWindow() {
  if (OwnWindowFocused()) return 0;
  return ++token_;
}

WindowHandle WaylandDesktop::GetFocus() {
  return OwnWindowFocused() ? 0 : token_;
}

bool WaylandDesktop::SetActiveWindow(WindowHandle w) {
  if (w == 0 || w != token_ || !Supported()) return false;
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

bool WaylandDesktop::SetFocus(WindowHandle w) {
  return w != 0 && w == token_ && !OwnWindowFocused();
}

bool WaylandDesktop::TypeText(std::string_view utf8) {
  if (!Supported() || !IsTypeable(utf8)) return false;
  std::u32string text;
  DecodeUtf8(utf8, text);
  if (OwnWindowFocused()) return false;
  return keyboard_.Type(text);
}

}  // namespace platform::wayland
