// SPDX-License-Identifier: GPL-3.0-or-later
// Keysyms and the Unicode characters they stand for, as the typer needs them.
// No Xlib header: keysyms are plain 32-bit numbers here.
#pragma once

#include <cstdint>

namespace platform::detail {

// The keysym to bind for typing the character: Latin-1 characters are their
// own keysyms, newline and tab are Return and Tab, every other character is
// its Unicode keysym (0x01000000 + code point).
std::uint32_t KeysymForCodePoint(char32_t cp);

// The character a keysym types: Latin-1 and Unicode keysyms, Return and Tab,
// and the legacy keysyms of the Latin-2, -3, -4 and -9, Cyrillic and euro
// ranges, which the keyboard layouts of this program's languages use.
// 0 for any other keysym (dead keys, function keys, keypad, modifiers).
char32_t CodePointOfKeysym(std::uint32_t keysym);

}  // namespace platform::detail
