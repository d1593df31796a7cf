// The desktop of an X11 session: the active and focused windows of every
// program, activation through the window manager, and typing with XTest.
// Built only when Xlib and XTest are found; chosen by make_desktop.h under
// the xcb platform. Uses a Display connection of its own, not Qt's, so its
// requests and keymap changes never interleave with Qt's.
#pragma once

#include "platform/desktop.h"

#include <chrono>

struct _XDisplay;

namespace platform {

class X11Desktop final : public Desktop {
 public:
  // How long other programs get to read a changed keymap: after binding the
  // missing characters and again before the keymap is restored. Plain Xlib
  // programs re-read it late, and keys read with a stale keymap arrive wrong.
  static constexpr std::chrono::milliseconds kKeymapSettle{45};

  // Opens the display named by DISPLAY. Without one, Supported() is false
  // and every call answers 0 or false.
  explicit X11Desktop(std::chrono::milliseconds keymapSettle = kKeymapSettle);
  ~X11Desktop() override;
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  bool Supported() const override;
  WindowHandle GetActiveWindow() override;
  WindowHandle GetFocus() override;
  // Through the window manager when it offers _NET_ACTIVE_WINDOW, else by
  // raising and focusing the window; returns once the focus is inside w
  // (or after half a second, with false).
  bool SetActiveWindow(WindowHandle w) override;
  bool SetFocus(WindowHandle w) override;
  // Characters the keymap's active group reaches, with or without Shift, are
  // typed with their own keys. The others are bound to unused keycodes for
  // the time of the call, and the keymap is restored as it was found, also
  // when typing fails halfway. Every key pressed is released.
  bool TypeText(std::string_view utf8) override;

 private:
  bool WindowManagerActivates();
  bool FocusIsIn(unsigned long w);

  _XDisplay* display_ = nullptr;
  bool xtest_ = false;
  bool xkb_ = false;
  std::chrono::milliseconds keymapSettle_;
};

}  // namespace platform
