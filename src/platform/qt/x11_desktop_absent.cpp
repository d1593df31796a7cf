// SPDX-License-Identifier: GPL-3.0-or-later
// Built in place of x11_desktop.cpp when X11 or XTest is missing.
#include "platform/qt/make_desktop.h"

namespace platform::detail {

std::unique_ptr<Desktop> NewX11Desktop() {
  return nullptr;
}

}  // namespace platform::detail
