// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictd.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "fixtures.h"

namespace dictbuild {
namespace {

TEST(DictdIndex, Base64Numbers) {
  const struct {
    const char* text;
    std::optional<std::uint64_t> value;
  } cases[] = {{"A", 0},
               {"B", 1},
               {"/", 63},
               {"BA", 64},
               {"R6yt", 4697261},
               {"", std::nullopt},
               {"a*", std::nullopt},
               {"AAAAAAAAAAA", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(DecodeBase64Number(c.text), c.value) << c.text;
  for (std::uint64_t v : {0ull, 63ull, 64ull, 123456789ull})
    EXPECT_EQ(DecodeBase64Number(testing::Base64Number(v)), v) << v;
}

TEST(DictdIndex, ParsesLinesAndNamesAMalformedOne) {
  std::vector<IndexLine> lines;
  std::string error;
  ASSERT_TRUE(ParseIndex("aali\tB\tC\nniin kutsuttu\tBA\tZ\n", lines, error)) << error;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].key, "niin kutsuttu");
  EXPECT_EQ(lines[1].offset, 64u);
  EXPECT_EQ(lines[1].length, 25u);

  EXPECT_FALSE(ParseIndex("aali\tB\tC\nbroken line\n", lines, error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  EXPECT_FALSE(ParseIndex("aali\tB\t*\n", lines, error));
}

TEST(DictdEntry, HeadwordPartOfSpeechAndGenderFromTheFirstLine) {
  const DictEntry e = ParseEntry("Aachen /ˈaːxn̩/ /ˈaːxən/ <n, neut>\nAachen\nStadt in Nordrhein-Westfalen\n");
  EXPECT_EQ(e.headword, "Aachen");
  EXPECT_EQ(e.pos, "n");
  EXPECT_EQ(e.gender, "neut");
  ASSERT_EQ(e.senses.size(), 1u);
  EXPECT_EQ(e.senses[0].definition, "Stadt in Nordrhein-Westfalen");

  const DictEntry bare = ParseEntry("olla <v>\nbe\n");
  EXPECT_EQ(bare.headword, "olla");
  EXPECT_EQ(bare.pos, "v");
  EXPECT_EQ(bare.gender, "");
}

TEST(DictdEntry, NumberedSensesAndGroupsSharingTheirTranslations) {
  // "1. trans N." starts a group: its translations hold for each " N." definition.
  const DictEntry e = ParseEntry(
      "avoin /ˈavoin/ <adj>\n1. open 2.\nauki oleva\n 3.\njoukko, jonka pisteet ovat sisäpisteitä\n"
      "2. free, frank\nesillä oleva\n");
  ASSERT_EQ(e.senses.size(), 3u);
  EXPECT_EQ(e.senses[0].translations, std::vector<std::string>{"open"});
  EXPECT_EQ(e.senses[0].definition, "auki oleva");
  EXPECT_EQ(e.senses[1].translations, std::vector<std::string>{"open"});
  EXPECT_EQ(e.senses[1].definition, "joukko, jonka pisteet ovat sisäpisteitä");
  EXPECT_EQ(e.senses[2].translations, (std::vector<std::string>{"free", "frank"}));
  EXPECT_EQ(e.senses[2].definition, "esillä oleva");

  // Unnumbered: a definition that begins with a number is not a new sense.
  const DictEntry day = ParseEntry("joulupäivä <n>\nChristmas Day\n25. joulukuuta, juhlapäivä\n");
  ASSERT_EQ(day.senses.size(), 1u);
  EXPECT_EQ(day.senses[0].definition, "25. joulukuuta, juhlapäivä");
}

TEST(DictdEntry, StressMarksAndLinkTailsAreRemoved) {
  EXPECT_EQ(RemoveStressMarks("до́м"), "дом");
  const DictEntry e = ParseEntry("Haus <n, neut>\nдо́м, зда́ние\nGebäude\n");
  EXPECT_EQ(e.senses[0].translations, (std::vector<std::string>{"дом", "здание"}));
  const DictEntry t = ParseEntry("puhua <v>\ntala#Ruotsi, prata\nsanoa\n");
  EXPECT_EQ(t.senses[0].translations, (std::vector<std::string>{"tala", "prata"}));
}

TEST(DictdEntry, HtmlEntitiesAreDecoded) {
  const struct {
    const char* raw;
    const char* text;
  } cases[] = {{"1914&ndash;1918", "1914–1918"},
               {"Donau&shy;dampf&shy;schiff", "Donaudampfschiff"},
               {"a &#124; b &#x7c; c &#X7C;", "a | b | c |"},
               {"Gl&uuml;ck &amp; Co", "Glück & Co"},
               {"AT&T &nosuch; &#; &#xZZ; &#0; &#1114112; &", "AT&T &nosuch; &#; &#xZZ; &#0; &#1114112; &"}};
  for (const auto& c : cases) EXPECT_EQ(DecodeHtmlEntities(c.raw), c.text) << c.raw;
  // In every part of an entry.
  const DictEntry e = ParseEntry("Gl&uuml;ck <n, neut>\nonni, tuuri&shy;kin\nvuodet 1914&ndash;1918\n");
  EXPECT_EQ(e.headword, "Glück");
  EXPECT_EQ(e.senses[0].translations, (std::vector<std::string>{"onni", "tuurikin"}));
  EXPECT_EQ(e.senses[0].definition, "vuodet 1914–1918");
}

class DictdFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = (std::filesystem::temp_directory_path() /
            ("dictd-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
               .string();
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(DictdFile, EachEntryOnceInDataOrderWithoutMetaEntries) {
  // The header entries are known by their 00database* keys, whatever their text.
  testing::WriteDictd(
      dir_, "x",
      {{"Talo <n>\nhouse\nrakennus\n", {"talo", "TALO"}},
       {"suomi-English FreeDict+WikDict dictionary\nLicensed under CC BY-SA 3.0\n", {"00databaseshort"}},
       {"http://www.wikdict.com/\nurl\n", {"00databaseurl"}},
       {"kuusi <numeral>\nsix\nluku\n"}});
  std::vector<DictEntry> entries;
  std::string error;
  ASSERT_TRUE(ReadDictionary(dir_ + "/x.index", dir_ + "/x.dict.dz", entries, error)) << error;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].headword, "Talo");  // the entry's own case, not the index key's
  EXPECT_EQ(entries[1].headword, "kuusi");
}

TEST_F(DictdFile, AnOffsetBeyondTheDataIsAnError) {
  testing::WriteDictd(dir_, "x", {{"talo <n>\nhouse\n"}});
  std::ofstream(dir_ + "/x.index", std::ios::app) << "far\tBAAA\tB\n";
  std::vector<DictEntry> entries;
  std::string error;
  EXPECT_FALSE(ReadDictionary(dir_ + "/x.index", dir_ + "/x.dict.dz", entries, error));
  EXPECT_NE(error.find("\"far\""), std::string::npos) << error;
  EXPECT_FALSE(ReadDictionary(dir_ + "/none.index", dir_ + "/x.dict.dz", entries, error));
  EXPECT_NE(error.find("none.index"), std::string::npos) << error;
}

}  // namespace
}  // namespace dictbuild
