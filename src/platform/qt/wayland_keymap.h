// SPDX-License-Identifier: GPL-3.0-or-later
// The one keymap of the Wayland virtual keyboard: every character the
// program can type (both of its code pages, so Cyrillic too), the editing
// keys and the modifiers Shift, Control and Alt with their modifier map, so
// that a client reads Ctrl+A as a shortcut and not as a plain "a". Uploaded
// once; pure text, no Wayland call.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace platform::wayland {

// A key of the keyboard: its evdev code (the XKB keycode less 8) and whether
// Shift selects the character.
struct Stroke {
  std::uint32_t key = 0;
  bool shift = false;
};

// The modifier masks of the real modifiers, the same in every XKB keymap.
inline constexpr std::uint32_t kShiftMask = 1u << 0;
inline constexpr std::uint32_t kControlMask = 1u << 2;
inline constexpr std::uint32_t kAltMask = 1u << 3;  // Mod1

class Keymap {
 public:
  // Printable characters of the Western 1252 and Cyrillic 1251 code pages,
  // newline (Return) and tab; letters with their capital on the same key.
  Keymap();
  // Only the given characters, with the same editing and modifier keys.
  explicit Keymap(const std::u32string& characters);

  // The keymap in the XKB text format, as the virtual keyboard uploads it.
  const std::string& Text() const { return text_; }
  // The key that types the character; nothing when the keymap has none.
  std::optional<Stroke> StrokeFor(char32_t c) const;
  // The key of a named keysym: Shift_L, Control_L, Alt_L, BackSpace,
  // Delete, Escape, Home, End and the four arrows.
  std::optional<std::uint32_t> KeyFor(std::uint32_t keysym) const;
  // The modifier mask a modifier key sets, 0 for any other key.
  std::uint32_t ModifierOf(std::uint32_t key) const;

 private:
  void Build(const std::set<char32_t>& chars);

  std::string text_;
  std::map<char32_t, Stroke> strokes_;
  std::map<std::uint32_t, std::uint32_t> named_;      // keysym -> key
  std::map<std::uint32_t, std::uint32_t> modifiers_;  // key -> mask
};

}  // namespace platform::wayland
