// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop of a Wayland session whose compositor offers a virtual
// keyboard (wlroots and others). Wayland lets no program ask which window of
// another program is active or focused, nor activate one, so the four
// window calls map onto what the program can know, its own windows
// (wayland_focus.h). TypeText: the keys go to the seat's focused surface;
// never while one of our own windows has the focus.
#pragma once

#include "platform/desktop.h"
#include "platform/qt/wayland_connection.h"
#include "platform/qt/wayland_focus.h"
#include "platform/qt/wayland_keyboard.h"

#include <memory>

namespace platform::wayland {

class WaylandDesktop final : public Desktop {
 public:
  explicit WaylandDesktop(std::shared_ptr<Connection> connection);

  bool Supported() const override;
  WindowHandle GetActiveWindow() override;
  WindowHandle GetFocus() override;
  bool SetActiveWindow(WindowHandle w) override;
  bool SetFocus(WindowHandle w) override;
  // Every character of both code pages, newline and tab; a text with any
  // other character types nothing and gives false.
  bool TypeText(std::string_view utf8) override;

  VirtualKeyboard& keyboard() { return keyboard_; }

 private:
  std::shared_ptr<Connection> connection_;
  VirtualKeyboard keyboard_;
  FocusTokens focus_;
};

}  // namespace platform::wayland
