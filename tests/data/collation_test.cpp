// SPDX-License-Identifier: GPL-3.0-or-later
// The word collations on real files: the order they give, the integrity of
// an index made in them, and the migration of files made with NOCASE.
#include "data/collation.h"

#include "data/database.h"
#include "data/schema.h"
#include "text/codepage.h"
#include "text/entrymarks.h"
#include "text/wordtext.h"

#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

using fixture::Raw;
using fixture::TempDir;

// Takes text with one byte per character in the given code page and gives the UTF-8 form that the
// test files hold. The page must be the one the bytes were written in, since the same byte is
// another letter in 1251 than in 1252.
std::string Utf8(std::string_view codes, text::CodePage page = text::CodePage::Western1252) {
  return text::CodesToUtf8(codes, page);
}

// The collation each word index of table names, by index name.
std::vector<std::string> IndexCollations(Raw& raw, const std::string& table) {
  std::vector<std::string> out;
  // Sorting by name gives each index a fixed place in the result, so a test can address it by
  // number. The filter key = 1 drops the rowid that SQLite appends to the columns of an index,
  // which leaves one "name:collation" entry for an index on one column.
  for (const auto& ix : raw.Query("SELECT name FROM pragma_index_list('" + table + "') ORDER BY name"))
    for (const auto& col : raw.Query("SELECT coll FROM pragma_index_xinfo('" + ix[0] + "') WHERE key = 1"))
      out.push_back(ix[0] + ":" + col[0]);
  return out;
}

// Puts the same words into both tables, encoded in kaikki and plain in omat, and expects each
// table's own collation to give one and the same order.
TEST(WordCollation, OrdersStoredAndPlainWordsAlike) {
  TempDir dir;
  const std::string path = dir.File("PRO.MDB");
  fixture::MakeDictionary(path);
  Raw raw(path);
  const std::vector<std::string> words = {"Haus mit Garten", "kuusikko", "Haus n", "kuusi 2",
                                          "apfel",           "Apfel m",  "kuusi-", "kuusi 1"};
  int id = 1;
  // Both rows of a word share an ID, because only the second call raises it.
  for (const std::string& w : words) {
    fixture::AddWord(raw, "kaikki", id, {Utf8(text::EncodeWord(w))});
    fixture::AddWord(raw, "omat", id++, {w});
  }
  // Plain byte order would differ: it puts "Apfel m" before "apfel", as capitals have lower codes,
  // and "Haus mit Garten" before "Haus n", as m comes before n.
  const std::vector<std::string> expected = {"apfel",   "Apfel m", "Haus n", "Haus mit Garten",
                                             "kuusi 1", "kuusi 2", "kuusi-", "kuusikko"};
  std::vector<std::string> fromOmat, fromKaikki;
  for (const auto& r : raw.Query("SELECT kieli1 FROM omat ORDER BY kieli1 COLLATE pg_plain_1252"))
    fromOmat.push_back(r[0]);
  // The encoded words are turned back into plain ones before the comparison, so that one expected
  // list serves both tables.
  for (const auto& r : raw.Query("SELECT kieli1 FROM kaikki ORDER BY kieli1 COLLATE pg_stored_1252"))
    fromKaikki.push_back(text::DecodeWord(text::Utf8ToCodes(r[0], text::CodePage::Western1252)));
  EXPECT_EQ(fromOmat, expected);
  EXPECT_EQ(fromKaikki, expected);
  // COLLATE belongs to the operand on its left, and an explicit collation on either side governs
  // the whole comparison. The answer "1" therefore means that the collation takes the two
  // spellings as equal.
  EXPECT_EQ(raw.Query("SELECT 'Apfel' = 'apfel' COLLATE pg_plain_1252")[0][0], "1");
  // The same check for Cyrillic capitals. SQLite's NOCASE folds only the ASCII letters, so it
  // would call these two words different.
  EXPECT_EQ(
      raw.Query("SELECT '" +
                Utf8(text::Utf8ToCodes("ЧАЙ", text::CodePage::Cyrillic1251), text::CodePage::Cyrillic1251) +
                "' = 'чай' COLLATE pg_plain_1251")[0][0],
      "1");
}

// Fills the indexes with many similar and equal keys, then lets SQLite check them. A comparison
// that contradicts itself for some words would leave entries out of order.
TEST(WordCollation, AnIndexOfManyRowsStaysIntact) {
  TempDir dir;
  const std::string path = dir.File("PRO.MDB");
  fixture::MakeDictionary(path);
  Raw raw(path);
  // The fixed seed, used with plain remainders and no library distribution, gives the same words
  // on each run, so a failure can be repeated.
  std::mt19937 rng(11);
  const char* pieces[] = {"talo", "Talo", " 1", " 2", " m", " -en", "-t", " mit", "ä", "Ö", "z", " %", "-"};
  // One transaction for all rows spares a separate commit for each of the 10000 inserts.
  raw.Exec("BEGIN");
  for (int i = 0; i < 10000; ++i) {
    std::string w;
    // A word has one to four pieces. About a quarter have just one out of thirteen, so equal keys
    // are plentiful.
    for (int k = 0, n = 1 + static_cast<int>(rng() % 4); k < n; ++k) w += pieces[rng() % std::size(pieces)];
    const std::string ru = text::Utf8ToCodes(i % 2 ? "Дом" : "дом", text::CodePage::Cyrillic1251) + w;
    // Each third row, beginning with 0, goes to omat and the others to kaikki: 3334 and 6666 rows.
    // The four empty values skip kieli2 to kieli5, so that the Cyrillic word lands in kieli6.
    fixture::AddWord(raw, i % 3 ? "kaikki" : "omat", i,
                     {Utf8(i % 3 ? text::EncodeWord(text::Utf8ToCodes(w, text::CodePage::Western1252)) : w),
                      {},
                      {},
                      {},
                      {},
                      Utf8(ru, text::CodePage::Cyrillic1251)});
  }
  raw.Exec("COMMIT");
  // The check walks each index and compares neighbouring entries with its collation, and it also
  // looks for rows that an index lacks.
  EXPECT_EQ(raw.Query("PRAGMA integrity_check")[0][0], "ok");
}

// A dictionary in the old format, with NOCASE word indexes and user_version 0, made anew for each
// test. The first list of rows goes to kaikki, the second to omat.
class OldFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("PRO.MDB");
    fixture::MakeDictionary(path_,
                            {{1, {"talo", "house", "hus", "Haus n", "maja", "-"}},
                             {2, {"Apfel", "apple", We("äpple"), "Apfel m", "-", "-"}}},
                            {{900, {"Kneipe", "pub", "krog", "Kneipe f", "-", "-"}}},
                            fixture::Format::OldNoCase);
  }
  static std::string We(std::string_view utf8) {
    return text::Utf8ToCodes(utf8, text::CodePage::Western1252);
  }

  TempDir dir_;
  std::string path_;
};

TEST_F(OldFormat, OpeningForWritingRebuildsTheWordIndexesAndKeepsEveryRow) {
  std::vector<std::vector<std::string>> before;
  {
    Raw raw(path_);
    // UNION ALL keeps duplicate rows, so a row lost or doubled by the migration would show in the
    // later comparison.
    before = raw.Query("SELECT * FROM kaikki UNION ALL SELECT * FROM omat");
    EXPECT_EQ(raw.Query("PRAGMA user_version")[0][0], "0");
  }
  int error = 0;
  {
    auto db = data::Database::Open(path_, data::OpenMode::SharedReadWrite, error);
    ASSERT_TRUE(db) << error;
    auto kaikki = db->OpenTable("kaikki");
    ASSERT_TRUE(kaikki->SetIndex("Kieli4"));
    // In kieli4 the two rows hold "Haus n" and "Apfel m". The first word after "apfel" is "Apfel
    // m", so the seek must stop at ID 2.
    kaikki->Seek(data::SeekOp::Greater, text::EncodeWord("apfel"));
    ASSERT_FALSE(kaikki->NoMatch());
    EXPECT_EQ(kaikki->IntField("ID"), 2);
  }
  Raw raw(path_);
  EXPECT_EQ(raw.Query("SELECT * FROM kaikki UNION ALL SELECT * FROM omat"), before);
  EXPECT_EQ(raw.Query("PRAGMA user_version")[0][0], std::to_string(data::kFormatWordCollation));
  EXPECT_EQ(raw.Query("PRAGMA integrity_check")[0][0], "ok");
  const std::vector<std::string> kaikki = IndexCollations(raw, "kaikki");
  // One index on ID and six on the word columns. Sorted by name, the ID index comes first, so
  // place n belongs to Kielin.
  ASSERT_EQ(kaikki.size(), 7u);
  EXPECT_EQ(kaikki[0], "kaikki_ID:BINARY");
  EXPECT_EQ(kaikki[1], "kaikki_Kieli1:pg_stored_1252");
  EXPECT_EQ(kaikki[6], "kaikki_Kieli6:pg_stored_1251");
  EXPECT_EQ(IndexCollations(raw, "omat")[4], "omat_Kieli4:pg_plain_1252");
}

// A read-only opening must find words through the NOCASE index and leave both the version and the
// collation names untouched.
TEST_F(OldFormat, ReadOnlyOpeningUsesTheFileAsItIs) {
  int error = 0;
  auto db = data::Database::Open(path_, data::OpenMode::ExclusiveReadOnly, error);
  ASSERT_TRUE(db) << error;
  auto kaikki = db->OpenTable("kaikki");
  ASSERT_TRUE(kaikki->SetIndex("Kieli1"));
  kaikki->Seek(data::SeekOp::Equal, text::EncodeWord("talo"));
  ASSERT_FALSE(kaikki->NoMatch());
  EXPECT_EQ(kaikki->IntField("ID"), 1);
  db.reset();
  Raw raw(path_);
  EXPECT_EQ(raw.Query("PRAGMA user_version")[0][0], "0");
  EXPECT_EQ(IndexCollations(raw, "kaikki")[1], "kaikki_Kieli1:NOCASE");
}

// A file of the word collations stamped before the homonym order: its index
// was sorted with the headword's whole text deciding ("komma -t 2" before
// "komma 1"), as that order's comparison, registered under the same name, does.
class OldHomonymOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("PRO.MDB");
    fixture::MakeDictionary(path_, {},
                            {{1, {"tulla", "come", "komma 1", "-", "-", "-"}},
                             {2, {"pilkku", "comma", "komma -t 2", "-", "-", "-"}},
                             {3, {"tulla", "come", "komma", "-", "-", "-"}}});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Registers the old comparison under the name that the index refers to, so that REINDEX on
    // this connection sorts by it. The registration belongs to this connection alone and ends with
    // it.
    sqlite3_create_collation_v2(db, "pg_plain_1252", SQLITE_UTF8, nullptr, OldOrder, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "REINDEX omat_Kieli3; PRAGMA user_version=3", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close_v2(db);
  }
  // SQLite hands a collation its text with a length in bytes and no terminating zero, so the view
  // must be built from both.
  static std::string Fold(const void* s, int n) {
    return text::ToLower(
        text::Utf8ToCodes(std::string_view(static_cast<const char*>(s), static_cast<std::size_t>(n)),
                          text::CodePage::Western1252));
  }
  // Compares the headwords first and the whole folded texts on a tie. Here "komma" comes first as
  // the shortest, and then "komma -t 2" before "komma 1", because '-' (0x2D) is less than '1'
  // (0x31).
  static int OldOrder(void*, int n1, const void* s1, int n2, const void* s2) {
    const std::string a = Fold(s1, n1), b = Fold(s2, n2);
    const std::string ha = a.substr(0, text::HeadwordLength(a, text::BlankRule::On));
    const std::string hb = b.substr(0, text::HeadwordLength(b, text::BlankRule::On));
    return ha != hb ? ha.compare(hb) : a.compare(b);
  }
  // The IDs in the order the index of kieli3 holds them.
  std::vector<std::string> IndexOrder() {
    // INDEXED BY makes the query fail rather than use another index, and an ORDER BY in the
    // index's own collation needs no sorting step. The rows thus come as the index stores them,
    // even where today's comparison would order them otherwise.
    Raw raw(path_);
    std::vector<std::string> ids;
    for (const auto& row :
         raw.Query("SELECT ID FROM omat INDEXED BY omat_Kieli3 ORDER BY kieli3 COLLATE pg_plain_1252"))
      ids.push_back(row[0]);
    return ids;
  }
  std::string Version() { return Raw(path_).Query("PRAGMA user_version")[0][0]; }

  TempDir dir_;
  std::string path_;
};

TEST_F(OldHomonymOrder, OpeningForWritingSortsTheIndexesAgainAndMarksTheFile) {
  // Makes sure that the fixture really left the old order, as the later checks would prove nothing
  // without it.
  ASSERT_EQ(IndexOrder(), (std::vector<std::string>{"3", "2", "1"}));
  int error = 0;
  {
    auto ro = data::Database::Open(path_, data::OpenMode::ExclusiveReadOnly, error);
    ASSERT_TRUE(ro) << error;
  }
  EXPECT_EQ(IndexOrder(), (std::vector<std::string>{"3", "2", "1"}));  // read as it is
  EXPECT_EQ(Version(), "3");
  {
    auto db = data::Database::Open(path_, data::OpenMode::SharedReadWrite, error);
    ASSERT_TRUE(db) << error;
  }
  EXPECT_EQ(IndexOrder(), (std::vector<std::string>{"3", "1", "2"}));
  // The edition stays what it was (the launcher compares it); the mark says
  // the indexes are in today's order, so the next opening writes nothing.
  EXPECT_EQ(Version(), "3");
  EXPECT_EQ(Raw(path_).Query("PRAGMA application_id")[0][0], std::to_string(data::kHomonymOrderMark));
  Raw raw(path_);
  // This runs with today's comparison, so an index still in the old order would be reported here.
  EXPECT_EQ(raw.Query("PRAGMA integrity_check")[0][0], "ok");
  EXPECT_EQ(raw.Query("SELECT count(*) FROM omat")[0][0], "3");
}

// Uses a bare SQLite connection on which the word collations are not registered.
TEST(WordCollation, AConnectionWithoutThemReadsEverythingAndCannotCorruptAnIndex) {
  TempDir dir;
  const std::string path = dir.File("PRO.MDB");
  fixture::MakeDictionary(path, {{1, {"talo", "house", "hus", "Haus", "maja", "-"}}},
                          {{900, {"oma", "own", "egen", "eigen", "oma", "-"}}});
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  // Counting the pairs of one row by one row gives 1 and compares no words, so the missing
  // collations do not matter.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM kaikki, omat", -1, &s, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(s, 0), 1);
  sqlite3_finalize(s);
  char* message = nullptr;
  // A new row needs its place in the index of kieli1, which takes a comparison. SQLite refuses the
  // statement before anything is written, and the last count confirms it.
  EXPECT_NE(
      sqlite3_exec(db, "INSERT INTO omat (ID, kieli1) VALUES (901, 'uusi')", nullptr, nullptr, &message),
      SQLITE_OK);
  EXPECT_NE(std::string(message ? message : "").find("no such collation sequence"), std::string::npos);
  sqlite3_free(message);
  sqlite3_close_v2(db);
  Raw raw(path);
  EXPECT_EQ(raw.Query("SELECT count(*) FROM omat")[0][0], "1");
}

}  // namespace
