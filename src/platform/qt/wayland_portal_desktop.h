// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop of a Wayland session whose xdg-desktop-portal offers the
// RemoteDesktop interface (GNOME, KDE Plasma and others): keys typed as
// keysyms through a portal session. The window calls map as on every
// Wayland desktop (wayland_focus.h); TypeText sends to the focused surface,
// never while one of our own windows has the focus.
//
// Engage() starts the portal session, asking the user the first time (the
// desktop's own dialog) and taking up the kept grant later; Release() closes
// it. Without an engaged session nothing is typed.
#pragma once

#include "platform/desktop.h"
#include "platform/qt/wayland_focus.h"

#include <filesystem>
#include <memory>

namespace platform::wayland {

class PortalSession;

class PortalDesktop final : public Desktop {
 public:
  // tokenFile keeps the grant between runs (wayland_portal_token.h); empty
  // keeps none.
  PortalDesktop(std::shared_ptr<PortalSession> portal, std::filesystem::path tokenFile);

  bool Supported() const override;
  bool Engage() override;
  void Release() override;
  WindowHandle GetActiveWindow() override;
  WindowHandle GetFocus() override;
  bool SetActiveWindow(WindowHandle w) override;
  bool SetFocus(WindowHandle w) override;
  // Any character a keysym names, newline and tab; the compositor decides
  // which keys of the user's layout type it.
  bool TypeText(std::string_view utf8) override;

 private:
  std::shared_ptr<PortalSession> portal_;
  std::filesystem::path tokenFile_;
  FocusTokens focus_;
};

}  // namespace platform::wayland
