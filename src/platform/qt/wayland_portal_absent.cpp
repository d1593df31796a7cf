// SPDX-License-Identifier: GPL-3.0-or-later
// Built in place of the portal desktop when Qt's D-Bus module is missing.
#include "platform/qt/make_desktop.h"

namespace platform::detail {

DesktopSession NewPortalSession(std::string& missing) {
  missing = "D-Bus support in this build";
  return {};
}

}  // namespace platform::detail
