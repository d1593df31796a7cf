// SPDX-License-Identifier: GPL-3.0-or-later
// The lookup on a real PRO.MDB through the database adapter.
#include "data/database.h"
#include "lookup/lookup.h"
#include "text/codepage.h"
#include "text/wordtext.h"

#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "fake_table.h"
#include "support/dictionary_files.h"
#include "support/faulty_files.h"

namespace lookup {
namespace {

using fixture::Entry;

// Literals in this source are UTF-8, while the lookup takes and returns 8-bit codes; Russian words
// need the Cyrillic page, the other languages the Western one.
std::string Ru(std::string_view utf8) {
  return text::Utf8ToCodes(utf8, text::CodePage::Cyrillic1251);
}
std::string We(std::string_view utf8) {
  return text::Utf8ToCodes(utf8, text::CodePage::Western1252);
}

// The IDs follow neither the row order nor the alphabet, so a result in the wrong order shows up.
// "talo 2" and "kuusi 5" carry homonym numbers, and "-" stands where a language has no word.
const std::vector<Entry> kDictionary = {
    {6, {"aamu", "morning", "morgon", "Morgen", "hommik", Ru("утро")}},
    {1, {"talo", "house", "hus", "Haus", "maja", Ru("дом")}},
    {3, {"talvi", "winter", "vinter", "Winter", "talv", Ru("зима")}},
    {2, {"talo 2", "firm", "firma", "Firma", "firma", Ru("фирма")}},
    {4, {"tammi", "oak", "ek", "Eiche", "tamm", Ru("дуб")}},
    {5, {"kissa", "cat", "katt", "Katze", "kass", Ru("кошка")}},
    {7, {We("äiti"), "mother", "mor", "Mutter", "ema", Ru("мать")}},
    {8, {"Tampere", "Tampere", "Tammerfors", "Tampere", "Tampere", "-"}},
    {9, {"kuusi 5", "six", "sex", "sechs", "kuus", Ru("шесть")}},
};
// IDs from 1001 up tell an own word from a dictionary entry in the results. KISSA and talo repeat
// dictionary words on purpose, to show which of the two rows wins.
const std::vector<Entry> kOwn = {
    {1001, {"talonpoika", "peasant", "bonde", "Bauer", "talupoeg", Ru("крестьянин")}},
    {1002, {"KISSA", "CAT", "KATT", "KATZE", "KASS", "-"}},
    {1003, {"talo", "my house", "mitt hus", "mein Haus", "minu maja", Ru("мой дом")}},
};

// Builds the in-memory twin of a row in the file. A word the entry leaves out becomes an empty
// string, and with stored set the words are scrambled, as a FakeTable of the Stored form expects
// them.
testing::FakeRow Row(const Entry& e, bool stored) {
  testing::FakeRow r{e.id, {}};
  for (std::size_t n = 0; n < r.words.size(); ++n) {
    r.words[n] = e.words[n].value_or("");
    if (stored) r.words[n] = text::EncodeWord(r.words[n]);
  }
  return r;
}

// Members are destroyed in reverse order: the tables go first, then the database, and dir_ last,
// so the file is no longer held open by them when its directory object ends.
class LookupOnFile : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (dir_.path() / "PRO.MDB").string();
    ASSERT_NO_THROW(fixture::MakeDictionary(path_, kDictionary, kOwn));
    int error = 0;
    db_ = data::Database::Open(path_, data::OpenMode::SharedReadWrite, error);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the tables
    // without checking them.
    ASSERT_TRUE(db_) << error;
    kaikki_ = db_->OpenTable("kaikki");
    omat_ = db_->OpenTable("omat");
  }

  fixture::TempDir dir_;
  std::string path_;
  std::unique_ptr<data::Database> db_;
  std::unique_ptr<data::Table> kaikki_, omat_;
};

TEST_F(LookupOnFile, FillsTheListsFromBothTables) {
  // Position p of the language list is the language of panel p: the 6 at the end puts kieli6 in
  // panel 4, which is why ru is read from there.
  const LookupResult r = LookUpWord(*kaikki_, *omat_, {0, 1, 2, 3, 6}, 1, "Talo", 10);
  std::vector<std::string> fi, ru;
  for (const auto& row : r.rows) {
    fi.push_back(row.panels[1]);
    ru.push_back(row.panels[4]);
  }
  // The list starts at the typed word and runs on in word order, so aamu, kissa and kuusi are not
  // in it. Own rows carry " %", and the own talo comes before the dictionary's.
  EXPECT_EQ(fi, (std::vector<std::string>{"talo %", "talo", "talo 2", "talonpoika %", "talvi", "tammi",
                                          "Tampere", We("äiti")}));
  EXPECT_EQ(ru, (std::vector<std::string>{Ru("мой дом %"), Ru("дом"), Ru("фирма"), Ru("крестьянин %"),
                                          Ru("зима"), Ru("дуб"), "-", Ru("мать")}));
  EXPECT_TRUE(r.exactMatch);
  // Both tables have talo (1003 and 1); the own word is listed first and becomes the current
  // entry.
  EXPECT_EQ(r.currentEntryId, 1003);
  // The typed panel keeps the word in lower case and without the mark, while the other boxes show
  // the own entry's words with it.
  EXPECT_EQ(r.wordBoxes, (PerPanel<std::string>{"", "talo", "my house %", "mitt hus %", Ru("мой дом %")}));
}

// The same files seen through the adapter and through the in-memory table
// must give the same result for every word: the adapter's NOCASE seeks on
// stored and plain text, its walks and its text conversion.
TEST_F(LookupOnFile, AgreesWithTheInMemoryTable) {
  struct Case {
    PanelLanguages langs;
    int panel;
    std::string typed;
  } cases[] = {
      {{0, 1, 2, 3, 4}, 1, "talo"},  {{0, 1, 2, 3, 4}, 1, "kissa"},  // own KISSA fails the code check
      {{0, 1, 2, 3, 4}, 1, "tam"},   {{0, 1, 2, 3, 4}, 1, We("Äiti")}, {{0, 1, 2, 3, 4}, 1, We("öö")},
      {{0, 1, 2, 3, 4}, 1, "a"},     {{0, 2, 1, 3, 4}, 1, "oak"},      {{0, 6, 1, 2, 3}, 1, Ru("дом")},
      {{0, 1, 2, 3, 4}, 3, "kuusi"}, {{0, 1, 2, 3, 4}, 2, "zzz"},      {{0, 1, 2, 3, 4}, 1, "kuusi 5"},
      {{0, 5, 3, 1, 2}, 1, "firma"},
  };
  std::vector<testing::FakeRow> dict, own;
  // The dictionary rows are scrambled to match the Stored form given to fakeKaikki below; the own
  // rows stay plain, which is FakeTable's default.
  for (const auto& e : kDictionary) dict.push_back(Row(e, true));
  for (const auto& e : kOwn) own.push_back(Row(e, false));
  for (const auto& c : cases) {
    // New fakes for each case start with no index chosen and no position. The file's tables are
    // reused, so a position left over from an earlier case would show as a difference.
    testing::FakeTable fakeKaikki(dict, data::WordForm::Stored), fakeOmat(own);
    const LookupResult want = LookUpWord(fakeKaikki, fakeOmat, c.langs, c.panel, c.typed, 10);
    const LookupResult got = LookUpWord(*kaikki_, *omat_, c.langs, c.panel, c.typed, 10);
    EXPECT_EQ(got.wordBoxes, want.wordBoxes) << c.typed;
    EXPECT_EQ(got.currentEntryId, want.currentEntryId) << c.typed;
    // Must stop the test when the sizes differ, since the loop below indexes both lists by got's
    // size.
    ASSERT_EQ(got.rows.size(), want.rows.size()) << c.typed;
    for (std::size_t i = 0; i < got.rows.size(); ++i) {
      EXPECT_EQ(got.rows[i].id, want.rows[i].id) << c.typed << " row " << i;
      EXPECT_EQ(got.rows[i].panels, want.rows[i].panels) << c.typed << " row " << i;
      EXPECT_EQ(got.rows[i].sortText, want.rows[i].sortText) << c.typed << " row " << i;
    }
  }
}

TEST_F(LookupOnFile, OwnWordInCapitalsIsListedFirst) {
  // KISSA and kissa differ only in case and so fall together in the list, where the own row leads;
  // it is also the current entry, 1002, not the dictionary's 5.
  const LookupResult r = LookUpWord(*kaikki_, *omat_, {0, 1, 2, 3, 4}, 1, "kissa", 10);
  EXPECT_EQ(r.ownCount, 3);  // KISSA, talo, talonpoika
  ASSERT_GE(r.rows.size(), 2u);
  EXPECT_EQ(r.rows[0].panels[1], "KISSA %");
  EXPECT_EQ(r.rows[1].panels[1], "kissa");
  EXPECT_EQ(r.currentEntryId, 1002);
}

TEST_F(LookupOnFile, SelectRowSeeksTheDictionaryOnly) {
  // The homonym number is part of the row's text: "talo 2" must give entry 2, not entry 1, which
  // is plain talo.
  EXPECT_EQ(SelectRowEntry(*kaikki_, 1, "talo 2"), 2);
  EXPECT_EQ(SelectRowEntry(*kaikki_, 6, Ru("шесть")), 9);
  // talonpoika is only in omat, so the seek in kaikki finds nothing, with the own-word mark or
  // without it.
  EXPECT_EQ(SelectRowEntry(*kaikki_, 1, "talonpoika %"), std::nullopt);
  EXPECT_EQ(SelectRowEntry(*kaikki_, 1, "talonpoika"), std::nullopt);
}

TEST_F(LookupOnFile, ReadOnlyFileAndMissingOwnTableStillLook) {
  // Lets go of the file made by SetUp; this test works on a second one in the same directory.
  db_.reset();
  kaikki_.reset();
  omat_.reset();
  const std::string path = (dir_.path() / "KAIKKI.MDB").string();
  ASSERT_NO_THROW(fixture::MakeDictionary(path, kDictionary, {}));
  int error = 0;
  auto db = data::Database::Open(path, data::OpenMode::ExclusiveReadOnly, error);
  ASSERT_TRUE(db) << error;
  auto kaikki = db->OpenTable("kaikki");
  // No table has this name. OpenTable still gives an object that can be passed on, and the lookup
  // treats it as a table without rows.
  auto missing = db->OpenTable("eiole");
  const LookupResult r = LookUpWord(*kaikki, *missing, {0, 1, 2, 3, 4}, 1, "talvi", 10);
  EXPECT_EQ(r.ownCount, 0);
  EXPECT_EQ(r.dictionaryCount, 4);  // talvi, tammi, Tampere, äiti
  EXPECT_EQ(r.currentEntryId, 3);
}

// A damaged or locked file is reported, not read as "no such word".
TEST_F(LookupOnFile, EngineErrorsReachTheResultWithTheRowsReadBeforeThem) {
  // The old connection is dropped before the file is changed under it, so the lookups below read
  // the damaged file through a new one.
  db_.reset();
  kaikki_.reset();
  omat_.reset();
  // Only the index on kaikki's first language is damaged, so opening still succeeds and the error
  // comes up when a lookup uses that index.
  fixture::DamageBtree(path_, "kaikki_Kieli1");
  int error = 0;
  auto db = data::Database::Open(path_, data::OpenMode::SharedReadWrite, error);
  ASSERT_TRUE(db) << error;
  auto kaikki = db->OpenTable("kaikki");
  auto omat = db->OpenTable("omat");
  LookupResult r = LookUpWord(*kaikki, *omat, {0, 1, 2, 3, 4}, 1, "talo", 10);
  // SQLite's extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779,
  // and 779 & 0xff is 11, SQLITE_CORRUPT. The mask accepts either kind.
  EXPECT_EQ(r.error & 0xff, SQLITE_CORRUPT) << r.error;
  EXPECT_EQ(r.dictionaryCount, 0);
  EXPECT_EQ(r.ownCount, 2);  // talo, talonpoika: omat is sound
  // The own talo is still found and made current, although the result also carries the
  // dictionary's error.
  EXPECT_EQ(r.currentEntryId, 1003);
  int selectError = 0;
  // The return value alone looks like "no such entry"; only the error output tells the two apart.
  EXPECT_EQ(SelectRowEntry(*kaikki, 1, "talo", &selectError), std::nullopt);
  EXPECT_EQ(selectError & 0xff, SQLITE_CORRUPT);
  // Another language's index is whole.
  r = LookUpWord(*kaikki, *omat, {0, 2, 1, 3, 4}, 1, "house", 10);
  EXPECT_EQ(r.error, SQLITE_OK);
  EXPECT_EQ(r.currentEntryId, 1);
  // selectError still holds the corruption code from the call above, so the check after this one
  // shows that a successful call sets it back to SQLITE_OK.
  EXPECT_EQ(SelectRowEntry(*kaikki, 2, "house", &selectError), 1);
  EXPECT_EQ(selectError, SQLITE_OK);

  {
    // The lock lasts until the end of this block, so the calls that should meet a busy file stay
    // inside it. The tables were opened before the lock was taken.
    fixture::ExclusiveLock lock(path_);
    r = LookUpWord(*kaikki, *omat, {0, 2, 1, 3, 4}, 1, "house", 10);
    EXPECT_EQ(r.error & 0xff, SQLITE_BUSY) << r.error;
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(SelectRowEntry(*kaikki, 2, "house", &selectError), std::nullopt);
    EXPECT_EQ(selectError & 0xff, SQLITE_BUSY);
  }
}

// An ID that does not fit 32 bits is no entry number: it must not wrap to
// another entry's (9223372036854775807 would become -1).
TEST(LookupOnFileIds, AnIdBeyond32BitsIsNoEntry) {
  fixture::TempDir dir;
  const std::string path = dir.File("PRO.MDB");
  ASSERT_NO_THROW(fixture::MakeDictionary(path, {{1, {"talo"}}}, {}));
  {
    // The block ends this raw connection before the adapter opens the file.
    fixture::detail::Connection raw(path);
    // The words go in scrambled, because kaikki holds the stored form. 4294967297 is 2^32 + 1, so
    // cutting it to 32 bits would give 1, the ID of the real entry talo.
    fixture::Exec(raw.get(), "INSERT INTO kaikki (ID, kieli1) VALUES (9223372036854775807, '" +
                                 text::EncodeWord("talvi") + "'), (4294967297, '" +
                                 text::EncodeWord("tammi") + "')");
  }
  int error = 0;
  auto db = data::Database::Open(path, data::OpenMode::SharedReadWrite, error);
  ASSERT_TRUE(db) << error;
  auto kaikki = db->OpenTable("kaikki");
  auto omat = db->OpenTable("omat");
  for (const char* word : {"talvi", "tammi"}) {
    const LookupResult r = LookUpWord(*kaikki, *omat, {0, 1, 2, 3, 4}, 1, word, 10);
    ASSERT_FALSE(r.rows.empty()) << word;
    EXPECT_EQ(r.rows[0].id, 0) << word;
    EXPECT_EQ(r.currentEntryId, 0) << word;
    // The row is found, so the result is 0 and not nullopt: the word exists but has no usable
    // number.
    EXPECT_EQ(SelectRowEntry(*kaikki, 1, word), 0) << word;
  }
  // The lowest 32-bit value still passes, and one below it gives 0. It is written as a subtraction
  // because 2147483648 does not fit an int.
  EXPECT_EQ(EntryId(-2147483648LL), -2147483647 - 1);
  EXPECT_EQ(EntryId(-2147483649LL), 0);
}

}  // namespace
}  // namespace lookup

namespace lookup {
namespace {

TEST(LookupOnFileWordOrder, CapitalisedAndCyrillicEntriesAreFoundByTheirLowerCaseWord) {
  fixture::TempDir dir;
  const std::string path = (dir.path() / "PRO.MDB").string();
  ASSERT_NO_THROW(fixture::MakeDictionary(
      path,
      {{1, {"omena", "apple", We("äpple"), "Apfel m", "õun", Ru("яблоко")}},
       {2, {"talo", "house", "hus", "Haus n", "maja", Ru("дом")}},
       {3, {"talo ja puutarha", "house and garden", "hus med tradgard", "Haus mit Garten", "-", "-"}},
       {4, {We("öljy"), "oil", "olja", We("Öl n"), "õli", Ru("масло")}},
       {5, {"Afrikka", "Africa", "Afrika", "Afrika", "Aafrika", Ru("Африка")}},
       {6, {"Aasia", "Asia", "Asien", "Asien n", "Aasia", Ru("Азия")}},
       {7, {"aapa", "bog", "myr", "Moor n", "raba", Ru("болото")}}},
      {}));
  int error = 0;
  auto db = data::Database::Open(path, data::OpenMode::SharedReadWrite, error);
  ASSERT_TRUE(db) << error;
  auto kaikki = db->OpenTable("kaikki");
  auto omat = db->OpenTable("omat");
  struct Case {
    PanelLanguages langs;
    int panel;
    std::string typed;
    // The entry expected to become current.
    std::int32_t id;
  } cases[] = {
      {{0, 1, 2, 3, 4}, 4, "apfel", 1},    {{0, 1, 2, 3, 4}, 4, "haus", 2},
      {{0, 1, 2, 3, 4}, 4, We("öl"), 4},   {{0, 1, 2, 3, 4}, 2, "africa", 5},
      {{0, 1, 2, 3, 4}, 1, "aasia", 6},    {{0, 6, 2, 3, 4}, 1, Ru("африка"), 5},
      {{0, 6, 2, 3, 4}, 1, Ru("АЗИЯ"), 6}, {{0, 1, 2, 3, 6}, 4, Ru("Яблоко"), 1},
  };
  for (const Case& c : cases) {
    const LookupResult r = LookUpWord(*kaikki, *omat, c.langs, c.panel, c.typed, 10);
    // Counts as exact although the case differs and some German entries have a letter after the
    // word: "apfel" matches "Apfel m", and "öl" matches "Öl n".
    EXPECT_TRUE(r.exactMatch) << c.typed;
    EXPECT_EQ(r.currentEntryId, c.id) << c.typed;
  }
  // The typed Russian word is lower-cased with the Cyrillic pairs.
  EXPECT_EQ(LookUpWord(*kaikki, *omat, {0, 6, 2, 3, 4}, 1, Ru("АЗИЯ"), 10).wordBoxes[1], Ru("азия"));
  // The list follows the index: "Haus n" before "Haus mit Garten".
  const LookupResult haus = LookUpWord(*kaikki, *omat, {0, 1, 2, 3, 4}, 4, "haus", 10);
  // Comparing character by character would put "Haus mit Garten" first, as m comes before n, so
  // this pair shows that the list keeps the program's word order.
  ASSERT_GE(haus.rows.size(), 2u);
  EXPECT_EQ(haus.rows[0].panels[4], "Haus n");
  EXPECT_EQ(haus.rows[1].panels[4], "Haus mit Garten");
}

TEST(LookupOnFileWordOrder, APlaceholderRowIsNotSought) {
  fixture::TempDir dir;
  const std::string path = (dir.path() / "PRO.MDB").string();
  ASSERT_NO_THROW(
      fixture::MakeDictionary(path, {{8, {"Tampere", "Tampere", "Tammerfors", "Tampere", "-", "-"}}}, {}));
  int error = 0;
  auto db = data::Database::Open(path, data::OpenMode::SharedReadWrite, error);
  ASSERT_TRUE(db) << error;
  auto kaikki = db->OpenTable("kaikki");
  // The row's kieli6 is exactly "-", so a plain seek would find entry 8; a placeholder must give
  // no entry instead.
  EXPECT_EQ(SelectRowEntry(*kaikki, 6, "-"), std::nullopt);
  EXPECT_EQ(SelectRowEntry(*kaikki, 5, ""), std::nullopt);
  // The same row is reached through its Swedish word, so the two empty results above come from the
  // text sought and not from a missing row.
  EXPECT_EQ(SelectRowEntry(*kaikki, 3, "Tammerfors"), 8);
}

}  // namespace
}  // namespace lookup
