// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/noop_desktop.h"

namespace platform {

// Refuses each request without side effects: window queries give 0 and actions return false, so
// callers meet an ordinary failure, not a null desktop.
bool NoopDesktop::Supported() const {
  return false;
}
WindowHandle NoopDesktop::GetActiveWindow() {
  return 0;
}
WindowHandle NoopDesktop::GetFocus() {
  return 0;
}
bool NoopDesktop::SetActiveWindow(WindowHandle) {
  return false;
}
bool NoopDesktop::SetFocus(WindowHandle) {
  return false;
}
bool NoopDesktop::TypeText(std::string_view) {
  return false;
}

}  // namespace platform
