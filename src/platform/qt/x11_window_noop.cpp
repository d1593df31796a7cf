// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/x11_window.h"

namespace platform::detail {

// Answers false from each function whatever the arguments, so callers need no build-time switch.
bool X11Available() {
  return false;
}
bool X11SetAbove(unsigned long, bool) {
  return false;
}
bool X11PutWindowTypeFirst(unsigned long, const char*) {
  return false;
}

}  // namespace platform::detail
