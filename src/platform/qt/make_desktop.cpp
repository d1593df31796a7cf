#include "platform/qt/make_desktop.h"

#include "platform/qt/noop_desktop.h"

#include <QGuiApplication>

namespace platform {

std::unique_ptr<Desktop> MakeDesktop() {
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    if (auto x11 = detail::NewX11Desktop()) return x11;
  }
  return std::make_unique<NoopDesktop>();
}

}  // namespace platform
