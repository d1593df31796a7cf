// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop of an X11 session: the active and focused windows of every
// program, activation through the window manager, and typing with XTest.
// Built only when Xlib and XTest are found; chosen by make_desktop.h under
// the xcb platform. Uses a Display connection of its own, not Qt's, so its
// requests and keymap changes never interleave with Qt's.
#pragma once

#include "platform/desktop.h"

#include <chrono>

struct _XDisplay;  // NOLINT(bugprone-reserved-identifier): Xlib's own name for Display

namespace platform {

class X11Desktop final : public Desktop {
 public:
  // How long other programs get to read a changed keymap: after binding the
  // missing characters and again before the keymap is restored. Plain Xlib
  // programs re-read it late, and keys read with a stale keymap arrive wrong.
  static constexpr std::chrono::milliseconds kKeymapSettle{45};
  // How long typing waits for a modifier held on a real keyboard (Ctrl
  // still down after Ctrl+C) to be released before it gives up.
  static constexpr std::chrono::milliseconds kModifierWait{600};

  // Opens the display named by DISPLAY. Without one, Supported() is false
  // and every call answers 0 or false. Undoes the key bindings a killed run
  // left behind, and from then on lets SIGTERM, SIGINT and SIGHUP end the
  // process only once bound keys are restored.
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
  // Modifiers still held (Ctrl, Alt, Super, Shift) never combine with the
  // typed keys: those held through XTest are released, and not pressed
  // again (their holder's release during the text would be lost, leaving
  // them stuck down); a real keyboard's are waited for, up to
  // kModifierWait, and typing gives up without a key if they stay down.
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
