// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/codepage.h"

#include <iconv.h>

#include <gtest/gtest.h>
#include <set>

namespace text {
namespace {

// The system's own converter agrees with our tables wherever the code page
// defines a character.
char32_t SystemConversion(std::uint8_t code, const char* page) {
  iconv_t cd = iconv_open("UTF-32LE", page);
  if (reinterpret_cast<std::intptr_t>(cd) == -1) return 0xFFFFFFFF;
  char in = static_cast<char>(code);
  char32_t out = 0;
  char* inp = &in;
  auto* outp = reinterpret_cast<char*>(&out);
  std::size_t inleft = 1, outleft = sizeof out;
  const auto rc = iconv(cd, &inp, &inleft, &outp, &outleft);
  iconv_close(cd);
  return rc == static_cast<std::size_t>(-1) ? 0xFFFFFFFF : out;
}

TEST(CodePage, EachTableIsABijectionThatAgreesWithTheSystem) {
  for (auto [page, name] :
       {std::pair{CodePage::Western1252, "CP1252"}, std::pair{CodePage::Cyrillic1251, "CP1251"}}) {
    std::set<char32_t> seen;
    for (int c = 0; c < 256; ++c) {
      const auto code = static_cast<std::uint8_t>(c);
      const char32_t ch = CodeToUnicode(code, page);
      EXPECT_TRUE(seen.insert(ch).second) << name << " code " << c;
      EXPECT_EQ(UnicodeToCode(ch, page), code) << name << " code " << c;
      const char32_t sys = SystemConversion(code, name);
      if (sys != 0xFFFFFFFF) {
        EXPECT_EQ(ch, sys) << name << " code " << c;
      }
    }
  }
  EXPECT_EQ(CodeToUnicode(0x81, CodePage::Western1252), U'\u0081');
  EXPECT_EQ(CodeToUnicode(0x98, CodePage::Cyrillic1251), U'\u0098');
  EXPECT_EQ(CodeToUnicode(0xC0, CodePage::Cyrillic1251), U'А');
  EXPECT_EQ(CodeToUnicode(0xB8, CodePage::Cyrillic1251), U'ё');
}

TEST(CodePage, StringsRoundTripThroughUtf8) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  for (auto page : {CodePage::Western1252, CodePage::Cyrillic1251}) {
    EXPECT_EQ(Utf8ToCodes(CodesToUtf8(all, page), page), all);
  }
  EXPECT_EQ(CodesToUtf8("h\xE4st", CodePage::Western1252), "häst");
  EXPECT_EQ(CodesToUtf8("\xE4\xEE\xEC", CodePage::Cyrillic1251), "дом");
  EXPECT_EQ(Utf8ToCodes("дом", CodePage::Cyrillic1251), "\xE4\xEE\xEC");
}

TEST(CodePage, CharactersWithoutACodeBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCodes("дом", CodePage::Western1252), "???");
  EXPECT_EQ(Utf8ToCodes("a\xFF"
                        "b",
                        CodePage::Western1252),
            "a?b");  // malformed UTF-8
  EXPECT_EQ(Utf8ToCodes("€😀", CodePage::Western1252), "\x80?");
}

TEST(CodePage, CaseFollowsTheWesternPairs) {
  struct Case {
    std::uint8_t upper, lower;
  } pairs[] = {{'A', 'a'},   {'Z', 'z'},   {0xC4, 0xE4}, {0xD6, 0xF6}, {0xC5, 0xE5}, {0xC9, 0xE9},
               {0xDE, 0xFE}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};
  for (auto [u, l] : pairs) {
    EXPECT_EQ(ToLowerCode(u), l) << int(u);
    EXPECT_EQ(ToUpperCode(l), u) << int(l);
  }
  for (int lone_code : {0xD7, 0xF7, 0xDF, int('1'), int('@'), int('['), 0x80}) {
    const auto lone = static_cast<std::uint8_t>(lone_code);
    EXPECT_EQ(ToLowerCode(lone), lone) << int(lone);
    EXPECT_EQ(ToUpperCode(lone), lone) << int(lone);
  }
  EXPECT_EQ(ToLower("TALO \xC4\xD6\xC5 \xDF"), "talo \xE4\xF6\xE5 \xDF");
  EXPECT_EQ(ToUpper("talo \xE4\xF6\xE5"), "TALO \xC4\xD6\xC5");
}

}  // namespace
}  // namespace text
