// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland side of make_desktop.h: one connection shared by the desktop
// and the clipboard.
#include "platform/qt/make_desktop.h"
#include "platform/qt/wayland_clipboard.h"
#include "platform/qt/wayland_connection.h"
#include "platform/qt/wayland_desktop.h"

namespace platform::detail {

DesktopSession NewWaylandSession(std::string& missing) {
  // Shared by the desktop and the clipboard made below, so it lives until the last holder lets go.
  std::shared_ptr<wayland::Connection> connection = wayland::Connection::Open();
  if (!connection) {
    missing = "a connection to the compositor";
    return {};
  }
  if (!connection->Complete()) {
    // The separator depends on missing being empty at first. Lacking a seat and the data control
    // gives "a seat, zwlr_data_control_manager_v1".
    missing.clear();
    const auto add = [&missing](const char* what) {
      missing += (missing.empty() ? "" : ", ") + std::string(what);
    };
    if (!connection->seat()) add("a seat");
    if (!connection->dataControl()) add("zwlr_data_control_manager_v1");
    if (!connection->virtualKeyboard()) add("zwp_virtual_keyboard_manager_v1");
    return {};
  }
  auto desktop = std::make_unique<wayland::WaylandDesktop>(connection);
  auto clipboard = std::make_unique<wayland::WaylandClipboard>(connection);
  // Having the interfaces is not enough: each object tells only once built whether it can work. If
  // either cannot, both are dropped on return and the caller gets an empty session, never half of
  // one.
  if (!desktop->Supported() || !clipboard->ok()) {
    missing = "a virtual keyboard that takes the keymap";
    return {};
  }
  desktop->Describe(
      "Glance: Wayland desktop (zwlr_data_control_manager_v1 for the clipboard, "
      "zwp_virtual_keyboard_manager_v1 "
      "for the keys)");
  return DesktopSession{std::move(desktop), std::move(clipboard)};
}

}  // namespace platform::detail
