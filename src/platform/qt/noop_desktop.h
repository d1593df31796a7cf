// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop of a session that cannot reach other programs' windows (any
// platform but xcb, or a build without X11): it says so, and does nothing.
#pragma once

#include "platform/desktop.h"

namespace platform {

class NoopDesktop final : public Desktop {
 public:
  bool Supported() const override;
  WindowHandle GetActiveWindow() override;
  WindowHandle GetFocus() override;
  bool SetActiveWindow(WindowHandle w) override;
  bool SetFocus(WindowHandle w) override;
  bool TypeText(std::string_view utf8) override;
};

}  // namespace platform
