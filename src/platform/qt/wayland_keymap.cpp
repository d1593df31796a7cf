// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wayland_keymap.h"

#include "platform/qt/x11_keysyms.h"
#include "text/codepage.h"

#include <QChar>

#include <cstdio>
#include <iterator>
#include <set>
#include <vector>

namespace platform::wayland {
namespace {

// Lays out the keys and writes the XKB text for them. Both constructors reduce their input to a
// sorted set of printable characters for Build, which pairs them, gives each pair a keycode
// counted up from 9 and puts the named keys straight after. The lookup maps are filled in the same
// pass as the text, so what StrokeFor, KeyFor and ModifierOf answer matches the uploaded keymap.
// The maps hold evdev codes, 8 below the keycodes in the text.
constexpr std::uint32_t kFirstKeycode = 9;  // XKB keycodes start at 8; 8 itself is never sent
constexpr std::uint32_t kLastKeycode = 255;

constexpr std::uint32_t kShiftL = 0xffe1, kControlL = 0xffe3, kAltL = 0xffe9;
constexpr std::uint32_t kReturn = 0xff0d, kTab = 0xff09;

// Keys beside the characters: editing keys first, then the modifiers.
struct Named {
  std::uint32_t keysym;
  std::uint32_t mask;
  const char* modifier;  // the real modifier's name in modifier_map
};
// Each entry takes one keycode, in this order. Build looks up kReturn and kTab after placing them,
// so these two must stay in the table.
constexpr Named kNamed[] = {
    {kReturn, 0, nullptr},
    {kTab, 0, nullptr},
    {0xff08, 0, nullptr} /* BackSpace */,
    {0xffff, 0, nullptr} /* Delete */,
    {0xff1b, 0, nullptr} /* Escape */,
    {0xff50, 0, nullptr} /* Home */,
    {0xff57, 0, nullptr} /* End */,
    {0xff51, 0, nullptr} /* Left */,
    {0xff52, 0, nullptr} /* Up */,
    {0xff53, 0, nullptr} /* Right */,
    {0xff54, 0, nullptr} /* Down */,
    {kShiftL, kShiftMask, "Shift"},
    {kControlL, kControlMask, "Control"},
    {kAltL, kAltMask, "Mod1"},
};

std::set<char32_t> ProgramCharacters() {
  // A set, so that a character found in both pages, such as a Latin letter, gets one key only.
  std::set<char32_t> chars;
  for (const text::CodePage page : {text::CodePage::Western1252, text::CodePage::Cyrillic1251}) {
    for (unsigned code = 0x20; code <= 0xff; ++code) {
      const char32_t c = text::CodeToUnicode(static_cast<std::uint8_t>(code), page);
      // Codes without a character map to control characters, which are never typed.
      if (c >= 0x20 && !(c >= 0x7f && c < 0xa0)) chars.insert(c);
    }
  }
  return chars;
}

// Maps one code point to one, and gives c back where there is no other case.
char32_t Other(char32_t c, bool upper) {
  return static_cast<char32_t>(upper ? QChar::toUpper(static_cast<char32_t>(c))
                                     : QChar::toLower(static_cast<char32_t>(c)));
}

std::string Hex(std::uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%x", v);
  return buffer;
}

}  // namespace

Keymap::Keymap() {
  Build(ProgramCharacters());
}

Keymap::Keymap(const std::u32string& characters) {
  std::set<char32_t> chars(characters.begin(), characters.end());
  // Newline and tab are dropped here as well; Build adds them through the Return and Tab keys.
  std::erase_if(chars, [](char32_t c) { return c < 0x20 || (c >= 0x7f && c < 0xa0); });
  Build(chars);
}

void Keymap::Build(const std::set<char32_t>& chars) {
  // Keys as pairs [level 1, level 2]: a letter with its capital, the other
  // characters two by two.
  std::vector<std::pair<char32_t, char32_t>> pairs;
  std::set<char32_t> placed;
  std::vector<char32_t> singles;
  // The set runs in ascending order, so 'A' (0x41) comes before 'a' (0x61): it makes the pair [a,
  // A], and 'a' is skipped later as placed. The second branch serves a small letter that sorts
  // before its capital, such as U+00FF before U+0178. A letter whose other case is not in the set
  // becomes a single.
  for (const char32_t c : chars) {
    if (placed.count(c)) continue;
    const char32_t lower = Other(c, false);
    const char32_t upper = Other(c, true);
    if (lower != c && chars.count(lower) && !placed.count(lower)) {
      pairs.emplace_back(lower, c);
      placed.insert({lower, c});
    } else if (upper != c && chars.count(upper) && !placed.count(upper)) {
      pairs.emplace_back(c, upper);
      placed.insert({c, upper});
    } else {
      singles.push_back(c);
      placed.insert(c);
    }
  }
  // Space and '!' come first in the default keymap and share a key, '!' with Shift. With an odd
  // count the last one gets 0 as its partner, which makes a ONE_LEVEL key below.
  for (size_t i = 0; i < singles.size(); i += 2)
    pairs.emplace_back(singles[i], i + 1 < singles.size() ? singles[i + 1] : char32_t{0});

  std::string keycodes, symbols, modmap;
  std::uint32_t keycode = kFirstKeycode;
  const auto name = [](std::uint32_t kc) { return "<K" + std::to_string(kc) + ">"; };
  for (const auto& [first, second] : pairs) {
    // The 14 named keys must still fit: pairs can take 9 to 241, which leaves 242 to 255. Pairs
    // beyond that are dropped, and StrokeFor has nothing for their characters.
    if (keycode + std::size(kNamed) > kLastKeycode) break;  // two code pages take about 160 keys
    keycodes += "  " + name(keycode) + " = " + std::to_string(keycode) + ";\n";
    const std::uint32_t evdev = keycode - 8;
    // In the default keymap the first pair is [a, A] on keycode 9: both get key 1, 'A' with shift
    // true.
    strokes_[first] = Stroke{evdev, false};
    if (second != 0) {
      strokes_[second] = Stroke{evdev, true};
      symbols += "  key " + name(keycode) + " { type = \"TWO_LEVEL\", symbols[Group1] = [ " +
                 Hex(detail::KeysymForCodePoint(first)) + ", " + Hex(detail::KeysymForCodePoint(second)) +
                 " ] };\n";
    } else {
      symbols += "  key " + name(keycode) + " { type = \"ONE_LEVEL\", symbols[Group1] = [ " +
                 Hex(detail::KeysymForCodePoint(first)) + " ] };\n";
    }
    ++keycode;
  }
  for (const Named& n : kNamed) {
    keycodes += "  " + name(keycode) + " = " + std::to_string(keycode) + ";\n";
    const std::uint32_t evdev = keycode - 8;
    named_[n.keysym] = evdev;
    if (n.modifier) {
      modifiers_[evdev] = n.mask;
      symbols += "  key " + name(keycode) + " { type = \"ONE_LEVEL\", symbols[Group1] = [ " + Hex(n.keysym) +
                 " ], actions[Group1] = [ SetMods(modifiers = " + n.modifier + ") ] };\n";
      modmap += "  modifier_map " + std::string(n.modifier) + " { " + name(keycode) + " };\n";
    } else {
      symbols += "  key " + name(keycode) + " { type = \"ONE_LEVEL\", symbols[Group1] = [ " + Hex(n.keysym) +
                 " ] };\n";
    }
    ++keycode;
  }
  // Set for any character set, even an empty one. The constructors keep control characters out of
  // the set, so no other stroke is overwritten.
  strokes_['\n'] = Stroke{named_.at(kReturn), false};
  strokes_['\t'] = Stroke{named_.at(kTab), false};

  text_ =
      "xkb_keymap {\n"
      "xkb_keycodes \"polyglotta\" {\n  minimum = 8;\n  maximum = 255;\n" +
      keycodes +
      "};\n"
      "xkb_types \"polyglotta\" {\n"
      "  type \"ONE_LEVEL\" { modifiers = none; level_name[Level1] = \"Any\"; };\n"
      "  type \"TWO_LEVEL\" { modifiers = Shift; map[Shift] = Level2;"
      " level_name[Level1] = \"Base\"; level_name[Level2] = \"Shift\"; };\n"
      "};\n"
      "xkb_compatibility \"polyglotta\" {\n};\n"
      "xkb_symbols \"polyglotta\" {\n" +
      symbols + modmap +
      "};\n"
      "};\n";
}

std::optional<Stroke> Keymap::StrokeFor(char32_t c) const {
  const auto it = strokes_.find(c);
  if (it == strokes_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::uint32_t> Keymap::KeyFor(std::uint32_t keysym) const {
  const auto it = named_.find(keysym);
  if (it == named_.end()) return std::nullopt;
  return it->second;
}

// Takes the evdev code that KeyFor returns, not a keysym.
std::uint32_t Keymap::ModifierOf(std::uint32_t key) const {
  const auto it = modifiers_.find(key);
  return it == modifiers_.end() ? 0 : it->second;
}

}  // namespace platform::wayland
