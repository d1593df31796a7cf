// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/wordtext.h"

#include <gtest/gtest.h>

namespace text {
namespace {

std::string Code(int c) {
  return std::string(1, static_cast<char>(c));
}

TEST(EncodeWord, MovesEveryCodeAndKeepsTheMissingMark) {
  EXPECT_EQ(EncodeWord(""), "");
  EXPECT_EQ(EncodeWord("-"), "-");
  EXPECT_EQ(DecodeWord("-"), "-");
  EXPECT_EQ(EncodeWord("talo"), std::string({'t' - kScrambleOffset, 'a' - kScrambleOffset,
                                             'l' - kScrambleOffset, 'o' - kScrambleOffset}));
  EXPECT_EQ(DecodeWord(EncodeWord("a-b")), "a-b");  // an inner "-" moves like the rest
  EXPECT_NE(EncodeWord("a-b")[1], '-');
}

TEST(EncodeWord, DecodeUndoesEncodeForEverySingleCodeButOne) {
  const std::string encodes_to_dash = Code('-' + kScrambleOffset);
  EXPECT_EQ(EncodeWord(encodes_to_dash), "-");
  for (int c = 0; c < 256; ++c) {
    if (Code(c) == encodes_to_dash) continue;
    EXPECT_EQ(DecodeWord(EncodeWord(Code(c))), Code(c)) << "code " << c;
    // The other direction has its own exception: the code that decodes to "-".
    if (c != '-' - kScrambleOffset) {
      EXPECT_EQ(EncodeWord(DecodeWord(Code(c))), Code(c)) << "code " << c;
    }
  }
  // Codes at both ends wrap around.
  EXPECT_EQ(EncodeWord(Code(0)), Code(256 - kScrambleOffset));
  EXPECT_EQ(DecodeWord(Code(255)), Code(kScrambleOffset - 1));
}

TEST(CharacterTests, CapitalInitialAndSeparator) {
  for (const char* yes : {"A", "Z", "M", "\xC4", "\xD6", "\xC5"}) EXPECT_TRUE(IsCapitalInitial(yes)) << yes;
  for (const char* no : {"a", "\xC9", "\xDC", "\xD5", "@", "[", "1", "", "AB"})
    EXPECT_FALSE(IsCapitalInitial(no)) << no;
  for (const char* yes : {" ", ".", "!", ":", ",", ";", "?", "\""}) EXPECT_TRUE(IsSeparator(yes)) << yes;
  for (const char* no : {"\t", "'", "-", "(", ")", "\n", "\r", "a", "", ".."})
    EXPECT_FALSE(IsSeparator(no)) << no;
}

TEST(WordMatchesEntry, HomonymDigitsCaseAndOwnWordMarker) {
  struct Case {
    const char* word;
    const char* entry;
    bool match;
  } cases[] = {
      {"kuusi", "kuusi", true},       {"kuusi", "kuusi %", true},
      {"kuusi", "kuusi 1", true},     {"kuusi", "kuusi 2", true},
      {"kuusi", "kuusi 3", true},     {"kuusi", "kuusi 4", true},
      {"kuusi", "kuusi 5", false},    {"Kuusi", "kUUSI", true},
      {"\xC4iti", "\xE4iti 2", true}, {"hus", "hus -et", true},
      {"bil", "bil m", true},         {"to", "to be", true},
      {"kuusi", "kuusikko", false},   {"", "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WordMatchesEntry(c.word, c.entry), c.match) << c.word << " / " << c.entry;
}

TEST(WordMatchesEntry, LeavesTheCallersTextsAlone) {
  const std::string word = "Talo", entry = "TALO 2";
  WordMatchesEntry(word, entry);
  EXPECT_EQ(word, "Talo");
  EXPECT_EQ(entry, "TALO 2");
}

}  // namespace
}  // namespace text
