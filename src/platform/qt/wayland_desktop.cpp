// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wayland_desktop.h"

#include "platform/utf8.h"

namespace platform::wayland {

// Answers the window calls from focus tokens and types through the virtual keyboard. connection_
// is declared before keyboard_, so it is set before the keyboard is built from it and is released
// only after the keyboard's destructor has used it.
WaylandDesktop::WaylandDesktop(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)), keyboard_(*connection_) {}

bool WaylandDesktop::Supported() const {
  return keyboard_.ok() && connection_->Alive();
}

WindowHandle WaylandDesktop::GetActiveWindow() {
  return focus_.GetActiveWindow();
}

WindowHandle WaylandDesktop::GetFocus() {
  return focus_.GetFocus();
}

bool WaylandDesktop::SetActiveWindow(WindowHandle w) {
  return Supported() && focus_.SetActiveWindow(w);
}

bool WaylandDesktop::SetFocus(WindowHandle w) {
  return focus_.SetFocus(w);
}

bool WaylandDesktop::TypeText(std::string_view utf8) {
  if (!Supported() || !IsTypeable(utf8)) return false;
  std::u32string text;
  DecodeUtf8(utf8, text);
  // The last check before the keys go out, since they land in whichever surface has the focus.
  if (FocusTokens::OwnWindowFocused()) return false;
  return keyboard_.Type(text);
}

}  // namespace platform::wayland
