// SPDX-License-Identifier: GPL-3.0-or-later
// A virtual keyboard of the compositor's seat, with the program's one keymap
// (wayland_keymap.h), uploaded when the keyboard is made. Its keys go to
// whichever surface has the seat's keyboard focus.
//
// Invariant: no key of this keyboard stays down between calls. Each
// character goes out as one write (Shift, press, release, Shift released),
// so a program killed while typing leaves no key held in the target, and
// the compositor drops the keyboard with the connection.
#pragma once

#include "platform/qt/wayland_keymap.h"

#include <cstdint>
#include <string>
#include <vector>

struct zwp_virtual_keyboard_v1;

namespace platform::wayland {

class Connection;

class VirtualKeyboard {
 public:
  explicit VirtualKeyboard(Connection& connection, Keymap keymap = Keymap());
  ~VirtualKeyboard();
  VirtualKeyboard(const VirtualKeyboard&) = delete;
  VirtualKeyboard& operator=(const VirtualKeyboard&) = delete;

  // The keyboard exists and the compositor took its keymap.
  bool ok() const { return keyboard_ != nullptr; }
  const Keymap& keymap() const { return keymap_; }

  // Whether every character of text is in the keymap.
  bool CanType(const std::u32string& text) const;
  // Types the characters in order. False, with nothing sent, when one is
  // missing from the keymap; false when the connection broke on the way.
  bool Type(const std::u32string& text);
  // Presses the named keys in order and releases them in reverse, as one
  // chord: {Control_L, 'a'}. A key is a keysym of Keymap::KeyFor, or a
  // character typed at its level 1.
  bool Chord(const std::vector<std::uint32_t>& keysyms);

 private:
  // Makes this keyboard the seat's active one before its first key: the
  // compositor sends our keymap and modifiers to the focused client first.
  bool Announce();
  void Key(std::uint32_t key, bool down);
  void Modifiers(std::uint32_t mask);
  std::uint32_t Now() const;

  Connection& connection_;
  Keymap keymap_;
  zwp_virtual_keyboard_v1* keyboard_ = nullptr;
};

}  // namespace platform::wayland
