// SPDX-License-Identifier: GPL-3.0-or-later
// Built in place of the Wayland desktop when the Wayland client library or
// wayland-scanner is missing.
#include "platform/qt/make_desktop.h"

namespace platform::detail {

DesktopSession NewWaylandSession(std::string& missing) {
  missing = "Wayland support in this build";
  return {};
}

}  // namespace platform::detail
