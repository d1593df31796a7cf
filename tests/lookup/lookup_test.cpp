// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/lookup.h"

#include "text/codepage.h"
#include "text/wordtext.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "fake_table.h"

namespace lookup {
namespace {

using testing::FakeRow;
using testing::FakeTable;

// Tests word look-up over two in-memory tables, the dictionary and the user's own words, and the
// small helpers around it. A look-up takes both tables, the language of each panel, the searched
// panel, the typed word and a row limit per table. It answers with the merged rows, the counts, a
// match flag with the entry id, and the texts of the word boxes. Tests build their own tables,
// since a table records the indexes chosen on it. Texts are compared as one-byte codes, so
// Cyrillic literals go through this conversion and Western letters such as ä through the one
// below.
std::string Ru(std::string_view utf8) {
  return text::Utf8ToCodes(utf8, text::CodePage::Cyrillic1251);
}
std::string We(std::string_view utf8) {
  return text::Utf8ToCodes(utf8, text::CodePage::Western1252);
}

// kaikki keeps its words in stored form.
FakeRow Stored(FakeRow row) {
  // The row is a copy, so it can be encoded in place. Expected texts in the tests stay plain,
  // which means the look-up has to decode what it reads.
  for (auto& w : row.words) w = text::EncodeWord(w);
  return row;
}

// The place of a word in its row, counted from 1, is its language number: "hus" is language 3 and
// the Russian word language 6. The rows stand out of order, by id and by alphabet, so a sorted
// result cannot come from the order of insertion.
FakeTable Dictionary() {
  return FakeTable(
      {
          Stored({6, {"aamu", "morning", "morgon", "Morgen", "hommik", Ru("утро")}}),
          Stored({1, {"talo", "house", "hus", "Haus", "maja", Ru("дом")}}),
          Stored({3, {"talvi", "winter", "vinter", "Winter", "talv", Ru("зима")}}),
          Stored({2, {"talo 2", "firm", "firma", "Firma", "firma", Ru("фирма")}}),
          Stored({4, {"tammi", "oak", "ek", "Eiche", "tamm", Ru("дуб")}}),
          Stored({5, {"kissa", "cat", "katt", "Katze", "kass", Ru("кошка")}}),
      },
      data::WordForm::Stored);
}

// The default row has an id far above the dictionary's 1 to 6, so an id in a result tells which
// table the row came from. These words are not encoded, unlike the dictionary's.
FakeTable Own(std::vector<FakeRow> rows = {
                  {1001, {"talonpoika", "peasant", "bonde", "Bauer", "talupoeg", Ru("крестьянин")}}}) {
  return FakeTable(std::move(rows));
}

// Indexed by panel, with slot 0 unused: panel 1 shows language 1, and so on to panel 4.
const PanelLanguages kDefault{0, 1, 2, 3, 4};

// Reads one panel's text from the merged rows in list order. The panel is not checked here, so it
// must be a valid index into a row's panels.
std::vector<std::string> Column(const LookupResult& r, int panel) {
  std::vector<std::string> out;
  for (const auto& row : r.rows) out.push_back(row.panels[static_cast<std::size_t>(panel)]);
  return out;
}

// The list starts at the typed word: "aamu" and "kissa" sort before "talo" and are left out, which
// leaves four dictionary rows and one own row.
TEST(LookUpWord, FillsTheFourListsInParallelWithOwnWordsInTheirPlaces) {
  FakeTable kaikki = Dictionary();
  FakeTable omat = Own();
  const LookupResult r = LookUpWord(kaikki, omat, kDefault, 1, "talo", 10);

  // The searched panel alone decides the order, and the other columns follow row by row: "firm"
  // stands after "house" because "talo 2" stands after "talo". An own word carries " %" in each of
  // its columns.
  EXPECT_EQ(Column(r, 1), (std::vector<std::string>{"talo", "talo 2", "talonpoika %", "talvi", "tammi"}));
  EXPECT_EQ(Column(r, 2), (std::vector<std::string>{"house", "firm", "peasant %", "winter", "oak"}));
  EXPECT_EQ(Column(r, 3), (std::vector<std::string>{"hus", "firma", "bonde %", "vinter", "ek"}));
  EXPECT_EQ(Column(r, 4), (std::vector<std::string>{"Haus", "Firma", "Bauer %", "Winter", "Eiche"}));
  std::vector<std::int32_t> ids;
  std::vector<std::string> sortTexts;
  for (const auto& row : r.rows) {
    ids.push_back(row.id);
    sortTexts.push_back(row.sortText);
  }
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 1001, 3, 4}));
  // The sort text is free of the own-word marker, "talonpoika" and not "talonpoika %", so the
  // marker cannot affect the order.
  EXPECT_EQ(sortTexts, (std::vector<std::string>{"talo", "talo 2", "talonpoika", "talvi", "tammi"}));
  EXPECT_TRUE(r.rows[2].own);
  EXPECT_EQ(r.ownCount, 1);
  EXPECT_EQ(r.dictionaryCount, 4);

  EXPECT_TRUE(r.exactMatch);
  EXPECT_EQ(r.currentEntryId, 1);
  // The boxes come from the first row. Slot 0 stays empty, like slot 0 of the languages.
  EXPECT_EQ(r.wordBoxes, (PerPanel<std::string>{"", "talo", "house", "hus", "Haus"}));
}

TEST(LookUpWord, ChoosesIdThenTheLanguageIndexOnBothTables) {
  FakeTable kaikki = Dictionary();
  FakeTable omat = Own();
  // The languages are shuffled so that each box shows whose word it got: panel 2 holds language 6
  // and gets the Russian word, panel 4 holds language 1 and gets "talo". The searched panel 3
  // holds language 3, hence the index Kieli3.
  const LookupResult r = LookUpWord(kaikki, omat, {0, 2, 6, 3, 1}, 3, "hus", 10);
  EXPECT_EQ(kaikki.indexChoices, (std::vector<std::string>{"ID", "Kieli3"}));
  EXPECT_EQ(omat.indexChoices, (std::vector<std::string>{"ID", "Kieli3"}));
  // Stops the test here if the list is empty, since the first row is read below.
  ASSERT_FALSE(r.rows.empty());
  EXPECT_EQ(r.wordBoxes, (PerPanel<std::string>{"", "house", Ru("дом"), "hus", "talo"}));
  EXPECT_EQ(r.rows[0].sortText, "hus");
}

TEST(LookUpWord, TakesAtMostListLengthRowsFromEachTable) {
  std::vector<FakeRow> dict, own;
  for (int i = 0; i < 30; ++i) {
    // Two letters count in tens and units, 0 giving "aa", 13 "bd" and 29 "cj", so the alphabetical
    // order equals the numeric one. The own word adds an "x", which puts "sanaaax" between
    // "sanaaa" and "sanaab".
    const std::string w =
        std::string("sana") + static_cast<char>('a' + i / 10) + static_cast<char>('a' + i % 10);
    dict.push_back(Stored({i + 1, {w, "word", "ord", "Wort", "sõna", "-"}}));
    own.push_back({i + 500, {w + "x", "mine", "min", "mein", "minu", "-"}});
  }
  FakeTable kaikki(std::move(dict), data::WordForm::Stored);
  FakeTable omat(std::move(own));
  const LookupResult r = LookUpWord(kaikki, omat, kDefault, 1, "sana", 10);
  // The limit of 10 holds for each table, not for the merged list, so 10 + 10 rows come back out
  // of 60.
  EXPECT_EQ(r.rows.size(), 20u);
  EXPECT_EQ(r.ownCount, 10);
  EXPECT_EQ(r.dictionaryCount, 10);
  // Own words sort in between: sanaaa, sanaaax %, sanaab, ...
  EXPECT_EQ(r.rows[0].panels[1], "sanaaa");
  EXPECT_EQ(r.rows[1].panels[1], "sanaaax %");
  // The tenth own word, number 9, closes the list; number 10 would be "sanabax" and is cut off.
  EXPECT_EQ(r.rows[19].panels[1], "sanaajx %");
  // Every listed word merely begins with "sana", which is not a match.
  EXPECT_FALSE(r.exactMatch);
}

// Both tables hold "talo". The own row is put first, and since the match and the boxes are taken
// from the first row, the entry is 77 and not the dictionary's 1.
TEST(LookUpWord, OwnWordComesBeforeAnEqualDictionaryWordAndCountsAsTheMatch) {
  FakeTable kaikki = Dictionary();
  FakeTable omat = Own({{77, {"talo", "my house", "mitt hus", "mein Haus", "minu maja", "-"}}});
  const LookupResult r = LookUpWord(kaikki, omat, kDefault, 1, "talo", 10);
  ASSERT_GE(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].panels[1], "talo %");
  EXPECT_EQ(r.rows[1].panels[1], "talo");
  EXPECT_TRUE(r.exactMatch);
  EXPECT_EQ(r.currentEntryId, 77);
  // The searched panel's box shows the typed word without a marker, while the translations taken
  // from an own row keep theirs.
  EXPECT_EQ(r.wordBoxes, (PerPanel<std::string>{"", "talo", "my house %", "mitt hus %", "mein Haus %"}));
}

// A word that only begins an entry still fills the lists, but there is no current entry: the id is
// 0, the typed word keeps its own box and the others show "?".
TEST(LookUpWord, NoExactMatchShowsQuestionMarks) {
  struct Case {
    const char* typed;
    bool exact;
  } cases[] = {
      {"talv", false},  // lists from talvi, which is not the word
      {"talvi", true},
      {"aamu", true},
      {"kiss", false},
  };
  for (const auto& c : cases) {
    FakeTable kaikki = Dictionary();
    FakeTable omat = Own();
    const LookupResult r = LookUpWord(kaikki, omat, kDefault, 1, c.typed, 10);
    EXPECT_EQ(r.exactMatch, c.exact) << c.typed;
    if (c.exact) {
      EXPECT_NE(r.currentEntryId, 0) << c.typed;
      EXPECT_NE(r.wordBoxes[2], "?") << c.typed;
    } else {
      EXPECT_EQ(r.currentEntryId, 0) << c.typed;
      EXPECT_EQ(r.wordBoxes, (PerPanel<std::string>{"", c.typed, "?", "?", "?"})) << c.typed;
      EXPECT_FALSE(r.rows.empty()) << c.typed;
    }
  }
}

// A meaning number, a gender letter, an ending or a two-letter tag after the word is ignored in
// the comparison, so "kuusi 2" matches "kuusi". A 5 is not taken as such a mark, and "kuusikko" is
// simply another word.
TEST(LookUpWord, ExactMatchIgnoresEntryMarksOfTheFirstRow) {
  struct Case {
    const char* stored;  // the first row's word
    bool exact;
  } cases[] = {
      {"kuusi 2", true},   {"kuusi 5", false}, {"kuusi m", true},
      {"kuusi -en", true}, {"kuusi xy", true},  // the blank rule applies here
      {"kuusikko", false},
  };
  for (const auto& c : cases) {
    // With a single row and an empty own table, the first row is certain to be the word under
    // test.
    FakeTable kaikki({Stored({9, {c.stored, "spruce", "gran", "Fichte", "kuusk", "-"}})},
                     data::WordForm::Stored);
    FakeTable omat({});
    const LookupResult r = LookUpWord(kaikki, omat, kDefault, 1, "kuusi", 10);
    EXPECT_EQ(r.exactMatch, c.exact) << c.stored;
    EXPECT_EQ(r.currentEntryId, c.exact ? 9 : 0) << c.stored;
    EXPECT_EQ(r.wordBoxes[3], c.exact ? "gran" : "?") << c.stored;
  }
}

// Lower-casing has to work on the Western codes as well as on ASCII: "ÄITI" must become "äiti" to
// find entry 1. The box shows the lower-cased word, not what was typed.
TEST(LookUpWord, LowerCasesTheTypedWord) {
  FakeTable kaikki({Stored({1, {We("äiti"), "mother", "mor", "Mutter", "ema", "-"}}),
                    Stored({2, {"talo", "house", "hus", "Haus", "maja", "-"}})},
                   data::WordForm::Stored);
  FakeTable omat({});
  struct Case {
    std::string typed, box;
    std::int32_t id;
  } cases[] = {{"Talo", "talo", 2}, {"TALO", "talo", 2}, {We("ÄITI"), We("äiti"), 1}};
  for (const auto& c : cases) {
    const LookupResult r = LookUpWord(kaikki, omat, kDefault, 1, c.typed, 10);
    EXPECT_EQ(r.wordBoxes[1], c.box) << c.typed;
    EXPECT_TRUE(r.exactMatch) << c.typed;
    EXPECT_EQ(r.currentEntryId, c.id) << c.typed;
  }
}

TEST(LookUpWord, CapitalisedOwnWordsAreListed) {
  // The own-word check lower-cases the row's word as it does the key: an own
  // word in capitals, or a capitalised noun reached first, hides no own word.
  FakeTable kaikki = Dictionary();
  FakeTable omat =
      Own({{50, {"TALO", "HOUSE", "HUS", "HAUS", "MAJA", "-"}}, {51, {"talvikki", "x", "x", "x", "x", "-"}}});
  const LookupResult r = LookUpWord(kaikki, omat, kDefault, 1, "talo", 10);
  // "TALO" and "talvikki" both count. Had the capitals been compared as they stand, the first
  // would not have equalled the key "talo".
  EXPECT_EQ(r.ownCount, 2);
  EXPECT_EQ(r.rows[0].panels[1], "TALO %");
  EXPECT_TRUE(r.exactMatch);
  EXPECT_EQ(r.currentEntryId, 50);

  // German: the seek for "katze" lands on the capitalised "Kneipe f".
  FakeTable deOwn = Own({{61, {"kapakka", "pub", "krog", "Kneipe f", "korts", "-"}}});
  const LookupResult de = LookUpWord(kaikki, deOwn, kDefault, 4, "katze", 10);
  EXPECT_EQ(de.ownCount, 1);
  // Haus, Firma and Eiche sort before "katze" and drop out, leaving three dictionary rows and the
  // own one. The size is asserted because rows are read by index below.
  ASSERT_EQ(de.rows.size(), 4u);  // Katze, Kneipe f %, Morgen, Winter
  EXPECT_EQ(de.rows[0].panels[4], "Katze");
  EXPECT_EQ(de.rows[1].panels[4], "Kneipe f %");
  EXPECT_TRUE(de.exactMatch);
}

// "öljy" sorts after the last word of both tables. An empty list must still give the typed word
// and question marks in the boxes, without reading a first row.
TEST(LookUpWord, WordBeyondTheLastEntryListsNothing) {
  FakeTable kaikki = Dictionary();
  FakeTable omat = Own();
  const LookupResult r = LookUpWord(kaikki, omat, kDefault, 1, We("öljy"), 10);
  EXPECT_TRUE(r.rows.empty());
  EXPECT_FALSE(r.exactMatch);
  EXPECT_EQ(r.currentEntryId, 0);
  EXPECT_EQ(r.wordBoxes, (PerPanel<std::string>{"", We("öljy"), "?", "?", "?"}));
}

// The two seeks are independent: "tie" lies after "tammi" but before "vuori", so only the own
// table contributes.
TEST(LookUpWord, EachTableListsOnlyWhenItsOwnSeekFoundARow) {
  FakeTable kaikki = Dictionary();
  FakeTable omat = Own({{60, {"vuori", "mountain", "berg", "Berg", "mägi", "-"}}});
  // Beyond every dictionary word, not beyond the own word.
  LookupResult r = LookUpWord(kaikki, omat, kDefault, 1, "tie", 10);
  EXPECT_EQ(r.dictionaryCount, 0);
  EXPECT_EQ(Column(r, 1), (std::vector<std::string>{"vuori %"}));

  // Beyond the own word, not beyond the dictionary.
  r = LookUpWord(kaikki, omat, kDefault, 1, "aa", 10);
  EXPECT_EQ(r.ownCount, 1);  // vuori is above "aa"
  // "x" lies after the last word of both tables, so neither adds a row.
  r = LookUpWord(kaikki, omat, kDefault, 1, "x", 10);
  EXPECT_EQ(r.ownCount, 0);
  EXPECT_EQ(r.dictionaryCount, 0);
}

TEST(LookUpWord, UnusableTablesAndPanelsListNothing) {
  FakeTable kaikki = Dictionary();
  // The last argument makes the table unusable. It stands in turn for the own words and for the
  // dictionary, and the other table must go on listing by itself.
  FakeTable missing({}, data::WordForm::Plain, false);
  LookupResult r = LookUpWord(kaikki, missing, kDefault, 1, "talo", 10);
  EXPECT_EQ(r.ownCount, 0);
  EXPECT_EQ(r.dictionaryCount, 4);
  EXPECT_TRUE(r.exactMatch);

  FakeTable omat = Own();
  r = LookUpWord(missing, omat, kDefault, 1, "talo", 10);
  EXPECT_EQ(Column(r, 1), (std::vector<std::string>{"talonpoika %"}));

  // Panels run from 1 to 4, so these two lie just outside on either side.
  for (int panel : {0, 5}) {
    r = LookUpWord(kaikki, omat, kDefault, panel, "talo", 10);
    EXPECT_TRUE(r.rows.empty()) << panel;
    EXPECT_EQ(r.currentEntryId, 0) << panel;
  }
  // A searched panel without a valid language lists nothing; another panel's
  // invalid language shows empty texts.
  r = LookUpWord(kaikki, omat, {0, 7, 2, 3, 4}, 1, "talo", 10);
  EXPECT_TRUE(r.rows.empty());
  r = LookUpWord(kaikki, omat, {0, 1, 0, 3, 4}, 1, "talo", 10);
  ASSERT_FALSE(r.rows.empty());
  // Only the panel without a language goes blank; its neighbour still gets its text from the same
  // row.
  EXPECT_EQ(r.rows[0].panels[2], "");
  EXPECT_EQ(r.rows[0].panels[3], "hus");
}

// Two panels may hold the same language: 1 and 3 are both Russian here and show the same word, in
// its one-byte codes.
TEST(LookUpWord, RussianPanelListsItsCodes) {
  FakeTable kaikki = Dictionary();
  FakeTable omat = Own();
  const LookupResult r = LookUpWord(kaikki, omat, {0, 6, 1, 6, 2}, 1, Ru("дом"), 10);
  ASSERT_FALSE(r.rows.empty());
  EXPECT_TRUE(r.exactMatch);
  EXPECT_EQ(r.wordBoxes, (PerPanel<std::string>{"", Ru("дом"), "talo", Ru("дом"), "house"}));
}

// Takes a language number, not a panel, and answers with the entry id or nothing. "talo 2" is
// found with its number because the text is compared whole, while "tal" finds nothing although
// "talo" follows it.
TEST(SelectRowEntry, SeeksTheDictionaryOnTheBoxTextAsItStands) {
  struct Case {
    int language;
    std::string text;
    std::optional<std::int32_t> id;
  } cases[] = {
      {1, "talo 2", 2},
      {2, "winter", 3},
      {6, Ru("дуб"), 4},
      {1, "talonpoika %", std::nullopt},  // own words live in omat, not searched here
      {1, "talo %", std::nullopt},        // the marker is not dropped
      {1, "tal", std::nullopt},           // equality only
      {7, "talo", std::nullopt},
  };
  for (const auto& c : cases) {
    // A new table for each case, because the recorded index choices are compared as a whole below.
    FakeTable kaikki = Dictionary();
    EXPECT_EQ(SelectRowEntry(kaikki, c.language, c.text), c.id) << c.text;
    if (c.language == 2) {
      EXPECT_EQ(kaikki.indexChoices, (std::vector<std::string>{"ID", "Kieli2"}));
    }
  }
}

// Unlike the match test above, a two-letter tag stays here: "ab cd" is kept whole. Marks can
// stack, and "talo -et %" loses the own-word marker as well as the ending. The 5 is kept, as it is
// in the match test.
TEST(PickRowWord, LowerCasesAndDropsMarksButNotATwoLetterTag) {
  struct Case {
    const char* row;
    const char* word;
  } cases[] = {
      {"Kuusi 2", "kuusi"}, {"ab cd", "ab cd"},     {"talo %", "talo"},
      {"hus -t", "hus"},    {"talo -et %", "talo"}, {"kuusi 5", "kuusi 5"},
  };
  for (const auto& c : cases) EXPECT_EQ(PickRowWord(c.row), c.word) << c.row;
}

// The range 10 to 200 is checked before rounding, so 9.99 and 200.01 are refused though they would
// round into it. Halves go to the even number: 10.5 gives 10, 11.5 gives 12. Reading stops at the
// first character that does not fit, so "15,5" is 15, and "1e2" is 1 and too small. An empty
// answer means no change, but a blank one is refused.
TEST(ReadListLength, ReadsChecksAndRounds) {
  using O = ListLengthAnswer::Outcome;
  struct Case {
    const char* answer;
    O outcome;
    int length;
    // The number as read, before rounding and without needless zeros: "10.50" gives "10.5" and
    // "010" gives "10".
    const char* number;
  } cases[] = {
      {"", O::Unchanged, 0, ""},          {"5", O::OutOfRange, 0, ""},
      {"201", O::OutOfRange, 0, ""},      {"abc", O::OutOfRange, 0, ""},
      {"200", O::Accepted, 200, "200"},   {"10", O::Accepted, 10, "10"},
      {"10.5", O::Accepted, 10, "10.5"},  {"11.5", O::Accepted, 12, "11.5"},
      {"10.4", O::Accepted, 10, "10.4"},  {"10.51", O::Accepted, 11, "10.51"},
      {"10.50", O::Accepted, 10, "10.5"}, {"199.5", O::Accepted, 200, "199.5"},
      {"200.0", O::Accepted, 200, "200"}, {"200.01", O::OutOfRange, 0, ""},
      {"9.99", O::OutOfRange, 0, ""},     {"010", O::Accepted, 10, "10"},
      {"20abc", O::Accepted, 20, "20"},   {"15,5", O::Accepted, 15, "15"},
      {"12.", O::Accepted, 12, "12"},     {"1e2", O::OutOfRange, 0, ""},
      {".5", O::OutOfRange, 0, ""},       {"99999999999999999999", O::OutOfRange, 0, ""},
      {" 20", O::Accepted, 20, "20"},     {"+20", O::Accepted, 20, "20"},
      {"-20", O::OutOfRange, 0, ""},      {" ", O::OutOfRange, 0, ""},
  };
  for (const auto& c : cases) {
    const ListLengthAnswer a = ReadListLength(c.answer);
    EXPECT_EQ(a.outcome, c.outcome) << '"' << c.answer << '"';
    // Length and number are compared for accepted answers only.
    if (c.outcome != O::Accepted) continue;
    EXPECT_EQ(a.length, c.length) << c.answer;
    EXPECT_EQ(a.number, c.number) << c.answer;
  }
}

}  // namespace
}  // namespace lookup
