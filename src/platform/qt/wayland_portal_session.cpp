// SPDX-License-Identifier: GPL-3.0-or-later
// The portal side of make_desktop.h: one portal session shared by the
// desktop and, where the portal offers its Clipboard interface, the clipboard.
#include "platform/qt/make_desktop.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/wayland_portal.h"
#include "platform/qt/wayland_portal_clipboard.h"
#include "platform/qt/wayland_portal_desktop.h"
#include "platform/qt/wayland_portal_token.h"

#include <QGuiApplication>

namespace platform::detail {

DesktopSession NewPortalSession(std::string& missing) {
  std::shared_ptr<wayland::PortalSession> portal = wayland::PortalSession::Open(missing);
  if (!portal) return {};
  auto desktop = std::make_unique<wayland::PortalDesktop>(portal, wayland::RestoreTokenPath());
  if (portal->OffersClipboard()) {
    desktop->Describe(
        "Glance: Wayland desktop through xdg-desktop-portal (RemoteDesktop for the keys, its Clipboard "
        "interface for the clipboard)");
    return DesktopSession{std::move(desktop), std::make_unique<wayland::PortalClipboard>(portal)};
  }
  // The compositor bridges the clipboard to XWayland, where an X11 program
  // reads it at any time; a native Wayland window sees it only with the focus.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    missing =
        "xdg-desktop-portal's Clipboard interface (start with QT_QPA_PLATFORM=xcb to read the X11 "
        "clipboard instead)";
    return {};
  }
  desktop->Describe(
      "Glance: Wayland desktop through xdg-desktop-portal (RemoteDesktop for the keys, the X11 clipboard "
      "through XWayland)");
  return DesktopSession{std::move(desktop), std::make_unique<QtClipboard>()};
}

}  // namespace platform::detail
