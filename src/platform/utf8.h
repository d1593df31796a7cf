// SPDX-License-Identifier: GPL-3.0-or-later
// Strict UTF-8 decoding for text that leaves the program as keystrokes.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Decodes utf8 into code points. False, with out unspecified, for a byte
// sequence that is not UTF-8: a stray or missing continuation byte, an
// overlong form, a surrogate or a value above U+10FFFF.
inline bool DecodeUtf8(std::string_view utf8, std::u32string& out) {
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t extra;
    char32_t cp;
    char32_t least;
    if (lead < 0x80) {
      extra = 0, cp = lead, least = 0;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07u, least = 0x10000;
    } else {
      return false;
    }
    if (utf8.size() - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out.push_back(cp);
    i += extra + 1;
  }
  return true;
}

// Whether the text can be typed: valid UTF-8 whose only control characters
// are newline and tab.
inline bool IsTypeable(std::string_view utf8) {
  std::u32string cps;
  if (!DecodeUtf8(utf8, cps)) return false;
  for (char32_t c : cps) {
    if ((c < 0x20 && c != U'\n' && c != U'\t') || (c >= 0x7F && c < 0xA0)) return false;
  }
  return true;
}

}  // namespace platform
