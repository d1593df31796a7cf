// SPDX-License-Identifier: GPL-3.0-or-later
#include "edits.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "check.h"
#include "conventions.h"

namespace dictbuild {
namespace {

Row R(std::array<const char*, kLangs> words, float weight = 0) {
  Row r;
  for (std::size_t l = 0; l < kLangs; ++l) r.word[l] = words[l];
  r.weight.fill(weight);
  return r;
}

std::vector<HandEdit> Edits(const std::vector<std::string>& lines) {
  std::vector<HandEdit> out;
  for (const std::string& line : lines) {
    HandEdit e;
    std::string error;
    EXPECT_TRUE(ParseHandEdit(line, e, error)) << line << ": " << error;
    e.where = line.substr(0, line.find('\t'));
    out.push_back(e);
  }
  return out;
}

std::vector<std::string> Printed(const Rows& rows) {
  std::vector<std::string> out;
  for (const FieldTexts& f : FormatRows(rows, {}, {{"Versuch", "masc"}})) {
    std::string s;
    for (std::size_t l = 0; l < kLangs; ++l) s += (l ? " | " : "") + f[l];
    out.push_back(s);
  }
  return out;
}

TEST(HandEdits, LinesThatAreNoEditsAreRefusedWithTheReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"move\tfi\ta | b | - | - | - | -", "first, add, clear or set"},
      {"first\tfi\ta | b | - | - | -", "six fields"},
      {"first\tfi", "2 fields"},
      {"first\txx\ta | b | - | - | - | -", "no language"},
      {"first\tfi,en\ta | b | - | - | - | -", "one language"},
      {"first\tsv\ta | b | - | - | - | -", "no word in column sv"},
      {"set\ten\ta | b | - | - | - | -", "3 fields"},
      {"set\ten\ta | b | - | - | - | -\t-", "needs a word"},
  };
  for (const auto& [line, why] : cases) {
    HandEdit e;
    std::string error;
    EXPECT_FALSE(ParseHandEdit(line, e, error)) << line;
    EXPECT_NE(error.find(why), std::string::npos) << line << ": " << error;
  }
}

TEST(HandEdits, TheEditorsCommonestSenseComesFirstAndRepeatsAndWrongWordsLeave) {
  Rows rows = {R({"yrittää", "try", "försöka", "versuchen", "püüdma", "пытаться"}, 3),
               R({"yrittää", "try", "försöka", "versuchen", "", "пробовать"}, 2),
               R({"yrittää", "attempt", "", "", "", "попытка"}, 5),
               R({"oikea", "right side", "höger", "rechts", "õige", "правый"}, 2),
               R({"oikea", "correct", "riktig", "richtig", "õige", "правильный"}, 1)};
  const EditReport report = ApplyHandEdits(
      rows, Edits({"first\tfi\tyrittää 2 | try 1 | försöka 1 | versuchen 1 | püüdma | пытаться",
                   "clear\tfi,en,sv,de\tyrittää 3 | try 2 | försöka 2 | versuchen 2 | - | пробовать",
                   "clear\tfi\tyrittää 1 | attempt | - | - | - | попытка",
                   "first\tfi\toikea 2 | correct | riktig | richtig | õige | правильный",
                   "set\ten\toikea 1 | right side | höger | rechts | õige | правый\tright",
                   // found although the row's English word is changed now
                   "set\tet\toikea 1 | right side | höger | rechts | õige | правый\tparem",
                   "first\tfi\tyrittää | try | - | - | - | стараться"}));
  EXPECT_EQ(report.applied, 6);
  ASSERT_EQ(report.unmatched.size(), 1u);
  EXPECT_EQ(report.unmatched[0], "first: no such row");
  // The row left with Russian alone goes; "attempt" keeps its row without yrittää.
  EXPECT_EQ(report.dropped, 1);
  EXPECT_EQ(Printed(rows),
            (std::vector<std::string>{"yrittää | try | försöka | versuchen | püüdma | пытаться",
                                      "- | attempt | - | - | - | попытка",
                                      "oikea 2 | right | höger | rechts | parem | правый",
                                      "oikea 1 | correct | riktig | richtig | õige | правильный"}));
}

TEST(HandEdits, AnAddedSenseIsTheWordsFirstAndNoWordGetsAFifthRow) {
  Rows rows = {R({"liiga", "league", "liga", "Liga", "liiga", "лига"}, 1),
               R({"a", "one", "", "", "", "один"}, 4),
               R({"a", "two", "", "", "", "два"}, 3),
               R({"a", "three", "", "", "", "три"}, 2),
               R({"a", "four", "", "", "", "четыре"}, 1),
               R({"c", "one", "", "", "", ""}, 1),
               R({"d", "six", "", "", "", ""}, 1)};
  const EditReport report = ApplyHandEdits(
      rows,
      Edits({"add\tet\tliian | too | för | zu | liiga | слишком", "add\tfi\ta | five | - | Versuch m | - | -",
             // already a row: made first, not added again
             "add\tfi\tc | one | - | - | - | -", "set\tfi\tc | one | - | - | - | -\ta",
             "add\tfi\tx | - | - | - | - | -"}));
  EXPECT_EQ(report.applied, 3);
  ASSERT_EQ(report.unmatched.size(), 2u);
  EXPECT_EQ(report.unmatched[0], "set: the word would stand in a fifth row");
  EXPECT_EQ(report.unmatched[1], "add: the new row would have fewer than two languages");
  // The lightest row of "a" gave way to the added sense.
  EXPECT_EQ(Printed(rows),
            (std::vector<std::string>{
                "liiga | league | liga | Liga | liiga 2 | лига", "a 2 | one 1 | - | - | - | один",
                "a 3 | two | - | - | - | два", "a 4 | three | - | - | - | три",
                "- | four | - | - | - | четыре", "c | one 2 | - | - | - | -", "d | six | - | - | - | -",
                "liian | too | för | zu | liiga 1 | слишком", "a 1 | five | - | Versuch m | - | -"}));
  EXPECT_EQ(CheckRows(FormatRows(rows, {}, {})).over_four, 0);

  // A set makes room only by a row of two languages, which goes.
  const EditReport thin = ApplyHandEdits(
      rows, Edits({"clear\tru\ta 4 | three | - | - | - | три", "set\tfi\td | six | - | - | - | -\ta"}));
  EXPECT_EQ(thin.applied, 2);
  EXPECT_EQ(thin.dropped, 1);
  EXPECT_EQ(CheckRows(FormatRows(rows, {}, {})).over_four, 0);
}

TEST(HandEdits, AnAddedSenseThatARowHasUnderASynonymTakesThatRow) {
  Rows rows = {R({"puhelin", "telephone", "telefon", "Telefon", "telefon", "телефон"}, 1),
               R({"soittaa", "telephone", "ringa", "anrufen", "helistama", "звонить"}, 1),
               R({"lattia", "floor", "golv", "", "põrand", "пол"}, 1)};
  const EditReport report =
      ApplyHandEdits(rows, Edits({"add\ten\tpuhelin | phone | telefon | Telefon n | telefon | телефон",
                                  "add\tde\tlattia | floor | golv | Boden m | põrand | пол"}));
  EXPECT_EQ(report.applied, 2);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].word[kEn], "phone");
  EXPECT_EQ(rows[0].more[kEn], std::vector<std::string>{"telephone"});  // it keeps its other row
  EXPECT_EQ(rows[2].word[kDe], "Boden");

  // A synonym with no other row keeps it when it is the commoner word.
  const WordFacts facts{[](std::size_t, const std::string& w) {
                          return w == "mobile" ? 0.9 : w == "cellphone" ? 0.7 : 0.5;
                        },
                        {}};
  for (const char* word : {"mobile", "cell"}) {
    Rows one = {R({"kännykkä", "cellphone", "mobil", "Handy", "", ""}, 1)};
    ApplyHandEdits(one, Edits({std::string("add\ten\tkännykkä | ") + word + " | mobil | Handy n | - | -"}),
                   facts);
    EXPECT_EQ(one.size(), word == std::string("mobile") ? 1u : 2u) << word;
    EXPECT_EQ(one[0].word[kEn], word == std::string("mobile") ? "mobile" : "cellphone");
  }
}

TEST(HandEdits, ASetWordLosesTheFurtherTranslationsOfTheOneItReplacesAndANewSenseItsDefinition) {
  Rows rows = {R({"pitää", "ought", "", "sollen", "", "долженствовать"}, 1),
               R({"oikea", "right side", "höger", "rechts", "õige", "правый"}, 1)};
  for (Row& r : rows) {
    r.definition = "velvollisuus";
    r.more[kEn] = {"should"};
    r.more[kDe] = {"müssen"};
  }
  ApplyHandEdits(rows, Edits({"set\ten\tpitää | ought | - | sollen | - | долженствовать\tlike",
                              "set\tde\tpitää | ought | - | sollen | - | долженствовать\tmögen",
                              "set\tru\tpitää | ought | - | sollen | - | долженствовать\tнравиться",
                              "set\ten\toikea | right side | höger | rechts | õige | правый\tright"}));
  EXPECT_EQ(rows[0].word[kDe], "mögen");
  EXPECT_TRUE(rows[0].definition.empty());  // three words set: another sense
  EXPECT_TRUE(rows[0].more[kDe].empty());
  EXPECT_TRUE(rows[1].more[kEn].empty());
  EXPECT_EQ(rows[1].more[kDe], std::vector<std::string>{"müssen"});
  EXPECT_EQ(rows[1].definition, "velvollisuus");
}

TEST(HandEdits, RowsThatTheEditsLeaveAlikeAreMergedIntoTheHeavier) {
  Rows rows = {R({"iso", "big", "stor", "groß", "suur", "большой"}, 2),
               R({"iso", "big", "", "", "", "крупный"}, 1)};
  const EditReport report = ApplyHandEdits(rows, Edits({"clear\tru\tiso 2 | big 2 | - | - | - | крупный"}));
  EXPECT_EQ(report.merged, 1);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].word[kFi], "iso");
  EXPECT_EQ(CheckRows(FormatRows(rows, {}, {})).alike, 0);
}

TEST(HandEdits, EditorsWhoKeptEachAnotherOfTwoRepeatedRowsKeepOneRowOfTheirWords) {
  Rows rows = {R({"vuosi", "year", "år", "Jahr", "aasta", "лет"}, 2),
               R({"vuosi", "year", "år", "Jahr", "aasta", "год"}, 1)};
  std::vector<HandEdit> edits = Edits({"clear\tfi\tvuosi 1 | year 1 | år 1 | Jahr 1 | aasta 1 | лет",
                                       "clear\ten,sv,de,et\tvuosi 2 | year 2 | år 2 | Jahr 2 | aasta 2 | год",
                                       "set\tru\tvuosi 1 | year 1 | år 1 | Jahr 1 | aasta 1 | лет\tгод"});
  ApplyHandEdits(rows, edits);
  EXPECT_EQ(Printed(rows), (std::vector<std::string>{"vuosi | year | år | Jahr | aasta | год"}));
  // A later round's edit of the thin row does not find the full one.
  const EditReport later = ApplyHandEdits(rows, Edits({"clear\tru\tvuosi | - | - | - | - | год"}));
  EXPECT_EQ(later.unmatched.size(), 1u);
  EXPECT_EQ(rows[0].word[kRu], "год");
}

TEST(HandEdits, ACommonWordKeepsItsLastRow) {
  Rows rows = {R({"ostaa", "buy", "", "kaufen", "ostma", "купить"}, 1),
               R({"ostaa", "buy", "köpa", "kaufen", "ostma", "покупать"}, 2),
               R({"suuri", "large", "stor", "groß", "suur", "большой"}, 1),
               R({"iso", "big", "stor", "groß", "suur", "большой"}, 2)};
  const WordFacts facts{{}, [](std::size_t, const std::string& w) { return w == "купить" || w == "large"; }};
  const EditReport report =
      ApplyHandEdits(rows,
                     Edits({"clear\tfi,en,de,et\tostaa 1 | buy 1 | - | kaufen 1 | ostma 1 | купить",
                            "set\ten\tsuuri | large | stor 1 | groß 1 | suur 1 | большой 1\tgreat"}),
                     facts);
  ASSERT_EQ(report.unmatched.size(), 1u);
  EXPECT_EQ(report.unmatched[0], "set: the word there is a common one and this is its last row");
  EXPECT_EQ(rows[0].word, (std::array<std::string, kLangs>{"ostaa", "", "", "", "", "купить"}));
  EXPECT_EQ(rows[2].word[kEn], "large");
}

TEST(HandEdits, TheEditorOfAWordsLanguageKeepsItInTheRowItMadeTheWordsFirst) {
  Rows rows = {R({"alas", "down", "ner", "hinunter", "alla", "внизу"}, 1),
               R({"alhaalla", "below", "nere", "unten", "all", "внизу"}, 2)};
  std::vector<HandEdit> edits = Edits({"clear\tru\talas | down | ner | hinunter | alla | внизу 2",
                                       "set\tru\talhaalla | below | nere | unten | all | внизу 1\tвниз",
                                       "first\tru\talhaalla | below | nere | unten | all | внизу 1"});
  edits[0].editor = edits[1].editor = kFi;
  edits[2].editor = kRu;
  const EditReport report = ApplyHandEdits(rows, edits);
  ASSERT_EQ(report.unmatched.size(), 1u);
  EXPECT_EQ(report.unmatched[0], "set: the word's own editor made this row its first");
  EXPECT_EQ(Printed(rows), (std::vector<std::string>{"alas | down | ner | hinunter | alla | -",
                                                     "alhaalla | below | nere | unten | all | внизу"}));
}

TEST(HandEdits, ALaterRoundReadsTheRowsTheRoundBeforeLeft) {
  Rows rows = {R({"x", "a", "c", "", "", ""}, 1), R({"x", "d", "e", "", "", ""}, 2)};
  std::vector<HandEdit> edits =
      Edits({"clear\tfi\tx 1 | b | c | - | - | -", "set\ten\tx 2 | a | c | - | - | -\tb"});
  edits[0].round = 2;
  const EditReport report = ApplyHandEdits(rows, edits);
  EXPECT_EQ(report.applied, 2);
  EXPECT_EQ(Printed(rows), (std::vector<std::string>{"- | b | c | - | - | -", "x | d | e | - | - | -"}));
}

TEST(HandEdits, TheFilesAreReadInLanguageOrderAndABadLineNamesItsPlace) {
  const auto dir = std::filesystem::temp_directory_path() / "polyglotta-edits-test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "en.tsv") << "first\ten\ta | b | - | - | - | -\n";
  std::ofstream(dir / "fi.tsv") << "clear\tfi\ta | b | - | - | - | -\r\n\nfirst\tfi\ta | b | - | - | - | -\n";
  std::ofstream(dir / "fi.2.tsv") << "first\tfi\ta | b | - | - | - | -\n";
  std::vector<HandEdit> edits;
  std::string error;
  ASSERT_TRUE(ReadHandEdits(dir.string(), edits, error)) << error;
  ASSERT_EQ(edits.size(), 4u);
  EXPECT_EQ(edits[0].where, "fi.tsv:1");
  EXPECT_EQ(edits[0].editor, kFi);
  EXPECT_EQ(edits[1].where, "fi.tsv:3");
  EXPECT_EQ(edits[2].where, "en.tsv:1");
  EXPECT_EQ(edits[3].where, "fi.2.tsv:1");
  EXPECT_EQ(edits[3].round, 2);
  EXPECT_EQ(edits[3].editor, kFi);
  std::ofstream(dir / "sv.tsv") << "first\tsv\ta | b | - | - | - | -\n";
  EXPECT_FALSE(ReadHandEdits(dir.string(), edits, error));
  EXPECT_NE(error.find("sv.tsv:1: the row has no word in column sv"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
  edits.clear();
  EXPECT_TRUE(ReadHandEdits(dir.string(), edits, error));  // no folder, no edits
  EXPECT_TRUE(edits.empty());
}

}  // namespace
}  // namespace dictbuild
