// SPDX-License-Identifier: GPL-3.0-or-later
// The program's text is one byte per character, in the Windows character sets:
// code page 1252 for ordinary faces, 1251 for the Cyrillic face. These tables
// are the only place where such codes meet Unicode. Each is a bijection between
// the 256 codes and 256 Unicode characters: a code the code page leaves
// undefined stands for the C1 control character of the same number (0x81 is
// U+0081), so any byte string survives a round trip through UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

enum class CodePage { Western1252, Cyrillic1251 };

char32_t CodeToUnicode(std::uint8_t code, CodePage page);
// The code of a Unicode character, or nothing when the code page has none.
std::optional<std::uint8_t> UnicodeToCode(char32_t ch, CodePage page);

// Whole strings. A character with no code becomes "?"; invalid UTF-8 input
// bytes count as characters with no code.
std::string CodesToUtf8(std::string_view codes, CodePage page);
std::string Utf8ToCodes(std::string_view utf8, CodePage page);
// Utf8ToCodes appending to out, which keeps its capacity between calls.
void AppendUtf8AsCodes(std::string_view utf8, CodePage page, std::string& out);

// The language number of Russian, the one language kept in code page 1251
// and shown in the Cyrillic face.
inline constexpr int kRussian = 6;

// The code page a language's words are kept in: 1251 for Russian, 1252 for
// every other language.
constexpr CodePage PageOfLanguage(int language) {
  return language == kRussian ? CodePage::Cyrillic1251 : CodePage::Western1252;
}

// Case conversion by the case pairs of a code page. 1252: A-Z/a-z, C0-DE/E0-FE
// except D7 and F7, and Š/š, Œ/œ, Ž/ž, Ÿ/ÿ. 1251: A-Z/a-z, А-Я/а-я (C0-DF/E0-FF),
// Ё/ё and the other Cyrillic capitals of the page with their small letters.
// Every other code, ß included, stays as it is. Without a page: 1252.
std::uint8_t ToLowerCode(std::uint8_t code, CodePage page = CodePage::Western1252);
std::uint8_t ToUpperCode(std::uint8_t code, CodePage page = CodePage::Western1252);
std::string ToLower(std::string_view s, CodePage page = CodePage::Western1252);
std::string ToUpper(std::string_view s, CodePage page = CodePage::Western1252);

}  // namespace text
