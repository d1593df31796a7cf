// SPDX-License-Identifier: GPL-3.0-or-later
// Without Xlib or XFixes: the clipboard is Qt's alone.
#include "platform/qt/make_desktop.h"

namespace platform::detail {

std::unique_ptr<Clipboard> NewX11Clipboard() {
  return nullptr;
}

}  // namespace platform::detail
