// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/codepage.h"

#include <array>

namespace text {
namespace {

// Codes 0x80-0xFF of each page; 0x00-0x7F are ASCII in both.
constexpr std::array<char16_t, 128> kHigh1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // F8
};

// The position in the table is the code minus 0x80, so code 0xC0 sits at position 0x40 and is
// U+0410. The values must stay distinct: the reverse lookup keeps one code per character, and a
// repeated value would break the round trip.
constexpr std::array<char16_t, 128> kHigh1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// A page other than Cyrillic1251 gets the 1252 table. The reference is to a constant table, so it
// stays valid for the whole run.
const std::array<char16_t, 128>& HighTable(CodePage page) {
  return page == CodePage::Cyrillic1251 ? kHigh1251 : kHigh1252;
}

// Three bytes are the longest form needed, since the page tables hold 16-bit values. The € sign
// U+20AC becomes E2 82 AC: 0x20AC >> 12 is 2, the middle six bits are 0x02 and the last six 0x2C.
void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// Decodes one UTF-8 character at s[i] and advances i. A malformed sequence
// yields U+FFFD (which no code page here has) and skips one byte.
char32_t NextUtf8(std::string_view s, std::size_t& i) {
  // The caller must make sure that i is inside s. The cast matters because char may be signed, and
  // the range tests below need 0-255.
  const auto b0 = static_cast<unsigned char>(s[i]);
  // The length is tested before the byte is read, so a sequence cut off at the end of the text is
  // refused without reading past it.
  auto cont = [&](std::size_t k) {
    return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
  };
  // Reads without a bounds check, so it may be called only for a k that cont has accepted.
  auto bits = [&](std::size_t k) { return static_cast<char32_t>(s[i + k] & 0x3F); };
  // These two defaults are the answer for a lead byte that no branch below accepts, such as a
  // stray continuation byte or a sequence cut short.
  char32_t ch = 0xFFFD;
  std::size_t len = 1;
  if (b0 < 0x80) {
    ch = b0;
  } else if ((b0 & 0xE0) == 0xC0 && cont(1)) {
    ch = (static_cast<char32_t>(b0 & 0x1F) << 6) | bits(1);
    // The length has to be settled before the next line replaces ch, because 0xFFFD would pass the
    // test for 2. C3 A9 gives 0xE9 and length 2; the overlong C1 81 gives 0x41, so only C1 is
    // skipped and 81 is judged on its own next time.
    len = ch >= 0x80 ? 2 : 1;
    if (ch < 0x80) ch = 0xFFFD;
  } else if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
    ch = (static_cast<char32_t>(b0 & 0x0F) << 12) | (bits(1) << 6) | bits(2);
    len = 3;
  } else if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
    ch = (static_cast<char32_t>(b0 & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
    len = 4;
  }
  // len is at least 1, so a loop that calls this until the end of the text is sure to finish.
  i += len;
  return ch;
}

// The small letter of a capital among the characters the two code pages
// have; every other character maps to itself.
char32_t SmallLetterOf(char32_t u) {
  // 0xD7 is the multiplication sign in the middle of the capitals. ß at 0xDF lies just past the
  // range and so stays as it is.
  if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return u + 0x20;
  if (u >= 0x410 && u <= 0x42F) return u + 0x20;  // А-Я
  if (u >= 0x400 && u <= 0x40F) return u + 0x50;  // Ѐ-Џ, Ё among them
  // The remaining capitals follow neither distance. Ÿ even has its small letter at a lower number,
  // U+00FF.
  switch (u) {
    case 0x160:
      return 0x161;  // Š
    case 0x152:
      return 0x153;  // Œ
    case 0x17D:
      return 0x17E;  // Ž
    case 0x178:
      return 0xFF;  // Ÿ
    case 0x490:
      return 0x491;  // Ґ
    default:
      return u;
  }
}

// Codes of the characters U+0000..U+04FF, for the conversion from Unicode,
// which every text read from a file goes through; -1 where the page has none.
// Characters above (the € sign, dashes, quotes) are few and searched.
constexpr char32_t kDirectLimit = 0x500;

// The first index is 0 for 1252 and 1 for 1251, which is what the comparison with Cyrillic1251
// yields when used as an index. The entries are 16 bits wide because all of 0-255 are real codes
// and -1 must differ from them.
struct ReverseTables {
  std::array<std::array<std::int16_t, kDirectLimit>, 2> code{};
  static const ReverseTables& Get() {
    // Built on the first call; the language guarantees that this happens once, even with several
    // threads.
    static const ReverseTables tables = [] {
      ReverseTables t;
      // Must come before the entries are set. The arrays start as zeros, and a zero left in place
      // would read as code 0 instead of "none".
      for (auto& page : t.code) page.fill(-1);
      for (int p = 0; p < 2; ++p) {
        const auto& high = p ? kHigh1251 : kHigh1252;
        for (int c = 0; c < 0x80; ++c) t.code[p][c] = static_cast<std::int16_t>(c);
        // The test against kDirectLimit also keeps the index inside the array: U+20AC would be far
        // beyond it. In 1251, k = 0 holds U+0402, so that entry becomes 0x80.
        for (std::size_t k = 0; k < high.size(); ++k)
          if (high[k] < kDirectLimit) t.code[p][high[k]] = static_cast<std::int16_t>(0x80 + k);
      }
      return t;
    }();
    return tables;
  }
};

// The case pairs of each page, derived from its characters.
struct CaseTables {
  std::array<std::array<std::uint8_t, 256>, 2> lower{}, upper{};
  static const CaseTables& Get() {
    static const CaseTables tables = [] {
      CaseTables t;
      for (int p = 0; p < 2; ++p) {
        const CodePage page = p ? CodePage::Cyrillic1251 : CodePage::Western1252;
        for (int c = 0; c < 256; ++c) {
          // Every code first maps to itself, in a loop of its own. The next loop writes upper at
          // the small letter's place, ahead of c: 0x41 sets upper of 0x61, and a shared loop would
          // wipe that out on reaching 0x61.
          t.lower[p][c] = t.upper[p][c] = static_cast<std::uint8_t>(c);
        }
        for (int c = 0; c < 256; ++c) {
          // Goes from code to Unicode, to the small letter, and back to a code of the same page.
          // This may build ReverseTables on the way; that table must not in turn use CaseTables,
          // or the initialisation would re-enter itself.
          const char32_t small = SmallLetterOf(CodeToUnicode(static_cast<std::uint8_t>(c), page));
          const auto code = UnicodeToCode(small, page);
          // Skips characters without a different small letter in the page. For Ÿ in 1252, c is
          // 0x9F and *code is 0xFF, so lower[0][0x9F] becomes 0xFF and upper[0][0xFF] becomes
          // 0x9F.
          if (code && *code != c) {
            t.lower[p][c] = *code;
            t.upper[p][*code] = static_cast<std::uint8_t>(c);
          }
        }
      }
      return t;
    }();
    return tables;
  }
};

}  // namespace

char32_t CodeToUnicode(std::uint8_t code, CodePage page) {
  return code < 0x80 ? code : HighTable(page)[code - 0x80];
}

std::optional<std::uint8_t> UnicodeToCode(char32_t ch, CodePage page) {
  if (ch < 0x80) return static_cast<std::uint8_t>(ch);
  if (ch < kDirectLimit) {
    // The comparison gives 0 or 1, the page index of the table.
    const std::int16_t code = ReverseTables::Get().code[page == CodePage::Cyrillic1251][ch];
    if (code < 0) return std::nullopt;
    return static_cast<std::uint8_t>(code);
  }
  // Only characters from U+0500 up get here. The € sign is found at position 0 in 1252 (code 0x80)
  // and at position 8 in 1251 (code 0x88); U+FFFD is in neither table.
  const auto& high = HighTable(page);
  for (std::size_t k = 0; k < high.size(); ++k) {
    if (high[k] == ch) return static_cast<std::uint8_t>(0x80 + k);
  }
  return std::nullopt;
}

std::string CodesToUtf8(std::string_view codes, CodePage page) {
  std::string out;
  out.reserve(codes.size() * 2);
  for (char c : codes) AppendUtf8(out, CodeToUnicode(static_cast<std::uint8_t>(c), page));
  return out;
}

std::string Utf8ToCodes(std::string_view utf8, CodePage page) {
  std::string out;
  AppendUtf8AsCodes(utf8, page, out);
  return out;
}

void AppendUtf8AsCodes(std::string_view utf8, CodePage page, std::string& out) {
  // One reservation is enough, because each output code uses up at least one input byte.
  out.reserve(out.size() + utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {  // most of every text
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    // NextUtf8 moves i itself, so the loop has no step of its own here.
    const auto code = UnicodeToCode(NextUtf8(utf8, i), page);
    out += code ? static_cast<char>(*code) : '?';
  }
}

std::uint8_t ToLowerCode(std::uint8_t c, CodePage page) {
  return CaseTables::Get().lower[page == CodePage::Cyrillic1251][c];
}

std::uint8_t ToUpperCode(std::uint8_t c, CodePage page) {
  return CaseTables::Get().upper[page == CodePage::Cyrillic1251][c];
}

std::string ToLower(std::string_view s, CodePage page) {
  const auto& table = CaseTables::Get().lower[page == CodePage::Cyrillic1251];
  std::string out(s);
  // Without the cast a code from 0x80 up could become a negative index where char is signed. One
  // code replaces one code, so the length never changes.
  for (char& c : out) c = static_cast<char>(table[static_cast<std::uint8_t>(c)]);
  return out;
}

std::string ToUpper(std::string_view s, CodePage page) {
  const auto& table = CaseTables::Get().upper[page == CodePage::Cyrillic1251];
  std::string out(s);
  for (char& c : out) c = static_cast<char>(table[static_cast<std::uint8_t>(c)]);
  return out;
}

}  // namespace text
