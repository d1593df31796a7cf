// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wayland_portal_keys.h"

#include "platform/qt/x11_keysyms.h"

#include <unordered_map>

namespace platform::wayland {
namespace {

// Character -> legacy keysym, the inverse of CodePointOfKeysym over the
// legacy ranges; the first keysym of a character wins.
const std::unordered_map<char32_t, std::uint32_t>& LegacyKeysyms() {
  static const auto* table = [] {
    auto* t = new std::unordered_map<char32_t, std::uint32_t>;
    const auto add = [t](std::uint32_t sym) {
      const char32_t c = detail::CodePointOfKeysym(sym);
      if (c > 0xFF) t->emplace(c, sym);
    };
    for (std::uint32_t sym = 0x100; sym < 0x1400; ++sym) add(sym);
    add(0x20ac);
    return t;
  }();
  return *table;
}

}  // namespace

std::uint32_t PortalKeysym(char32_t c) {
  if (const auto it = LegacyKeysyms().find(c); it != LegacyKeysyms().end()) return it->second;
  return detail::KeysymForCodePoint(c);
}

std::vector<std::uint32_t> PortalKeysyms(const std::u32string& text) {
  std::vector<std::uint32_t> out;
  out.reserve(text.size());
  for (const char32_t c : text) out.push_back(PortalKeysym(c));
  return out;
}

}  // namespace platform::wayland
