// SPDX-License-Identifier: GPL-3.0-or-later
// The keysyms the RemoteDesktop portal is sent for the characters to type.
// The compositor looks each keysym up in the user's keyboard layout, whose
// keys carry the legacy keysyms (Cyrillic_de, not U+0434), so a character
// that has a legacy keysym is sent as that one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::wayland {

// Latin-1 characters as themselves, newline and tab as Return and Tab, the
// letters of the Latin-2, -3, -4, -9 and Cyrillic keysym ranges and the euro
// sign as their legacy keysyms, every other character as its Unicode keysym.
std::uint32_t PortalKeysym(char32_t c);
std::vector<std::uint32_t> PortalKeysyms(const std::u32string& text);

}  // namespace platform::wayland
