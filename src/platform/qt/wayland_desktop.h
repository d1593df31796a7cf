// The desktop of a Wayland session whose compositor offers a virtual
// keyboard (wlroots and others). Wayland lets no program ask which window of
// another program is active or focused, nor activate one, so the four
// window calls map onto what the program can know, its own windows:
//
// - GetActiveWindow / GetFocus: while none of our windows has the keyboard
//   focus, the field where the word was copied still has it; the answer is
//   a token for "that window" (a new one at each call of GetActiveWindow),
//   or 0 when one of our own windows has the focus.
// - SetActiveWindow(token): our pop-up has hidden itself and the compositor
//   gives the focus back to the window that had it before; the call waits
//   until none of our windows has the focus. False for 0, for an old token,
//   or when one of ours keeps the focus.
// - SetFocus(token): true for the current token while none of ours has the
//   focus; it moves nothing.
// - TypeText: the keys go to the seat's focused surface; never while one of
//   our own windows has the focus.
#pragma once

#include "platform/desktop.h"
#include "platform/qt/wayland_connection.h"
#include "platform/qt/wayland_keyboard.h"

#include <memory>

namespace platform::wayland {

class WaylandDesktop final : public Desktop {
 public:
  // How long SetActiveWindow waits for the focus to leave our windows.
  static constexpr int kFocusBackMs = 500;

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
  static bool OwnWindowFocused();

  std::shared_ptr<Connection> connection_;
  VirtualKeyboard keyboard_;
  WindowHandle token_ = 0;
};

}  // namespace platform::wayland
