// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/database.h"

#include "text/codepage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <vector>

#include "fixture.h"
#include "support/faulty_files.h"

namespace {

using data::Database;
using data::OpenMode;
using data::SeekOp;
using data::Table;
using fixture::AddWord;
using fixture::Raw;

// The error starts at -1, which differs from SQLITE_OK, so the second check shows that a
// successful open sets it. After a failed open the test goes on, and the caller gets a null
// pointer.
std::unique_ptr<Database> OpenOrFail(const std::string& path, OpenMode mode = OpenMode::SharedReadWrite) {
  int error = -1;
  auto db = Database::Open(path, mode, error);
  EXPECT_TRUE(db) << path << " error " << error;
  EXPECT_EQ(error, db ? SQLITE_OK : error);
  return db;
}

// The IDs of the rows from the current one to the end of the table.
std::vector<int> Walk(Table& t, std::size_t limit = 10000) {
  std::vector<int> ids;
  // The limit ends a walk that would otherwise not reach the end. When it applies, the table
  // already stands on the row after the last ID returned. A null ID is listed as 0.
  while (!t.Eof() && ids.size() < limit) {
    ids.push_back(static_cast<int>(t.IntField("ID")));
    t.MoveNext();
  }
  return ids;
}

// Seven rows in kaikki, with a database and a table open on them. By word they run alpha 50, then
// the three spellings of beta, delta 60 and gamma 30; the row with ID 70 has a null word.
class WordTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("PRO.MDB");
    fixture::MakeDictionary(path_);
    Raw raw(path_);
    // Rowids follow the insertion order; the IDs are out of order on purpose.
    AddWord(raw, "kaikki", 50, {"alpha"});
    // The three spellings of one word get rising rowids with the IDs 20, 40 and 10. That order is
    // neither the order of the IDs nor the byte order of the spellings, so a walk that gives 20,
    // 40, 10 can only follow the rowids.
    AddWord(raw, "kaikki", 20, {"Beta"});
    AddWord(raw, "kaikki", 40, {"beta"});
    AddWord(raw, "kaikki", 10, {"BETA"});
    AddWord(raw, "kaikki", 30, {"gamma"});
    AddWord(raw, "kaikki", 60, {"delta"});
    AddWord(raw, "kaikki", 70, {std::nullopt});
    db_ = OpenOrFail(path_);
    table_ = db_->OpenTable("kaikki");
  }

  fixture::TempDir dir_;
  std::string path_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<Table> table_;
};

// Each case seeks a key and walks from there to the end of the index. An Equal seek only chooses
// the start: the walk goes on past the equal keys, so "beta" also yields 60 and 30.
TEST_F(WordTableTest, SeekAndWalkOnTheWordIndexIgnoreCaseAndKeepTiesInRowidOrder) {
  struct Case {
    SeekOp op;
    const char* key;
    std::vector<int> walk;  // empty: no match
  } cases[] = {
      {SeekOp::Equal, "beta", {20, 40, 10, 60, 30}},
      {SeekOp::Equal, "BeTa", {20, 40, 10, 60, 30}},
      {SeekOp::Equal, "alpha", {50, 20, 40, 10, 60, 30}},
      {SeekOp::Equal, "b", {}},
      {SeekOp::Equal, "", {}},
      {SeekOp::Equal, "zeta", {}},
      {SeekOp::Greater, "b", {20, 40, 10, 60, 30}},
      {SeekOp::Greater, "BETA", {60, 30}},
      {SeekOp::Greater, "", {50, 20, 40, 10, 60, 30}},
      {SeekOp::Greater, "gamma", {}},
      {SeekOp::Greater, "zeta", {}},
  };
  ASSERT_TRUE(table_->SetIndex("Kieli1"));
  // Greater skips all spellings of the key, so "BETA" starts at delta. Greater with an empty key
  // starts at alpha and leaves out the null word, and Equal with "b" finds nothing, as the start
  // of a word is no match.
  for (const Case& c : cases) {
    const std::string what = std::string(c.op == SeekOp::Equal ? "= " : "> ") + c.key;
    table_->Seek(c.op, c.key);
    EXPECT_EQ(table_->NoMatch(), c.walk.empty()) << what;
    EXPECT_EQ(table_->Eof(), c.walk.empty()) << what;
    EXPECT_EQ(Walk(*table_), c.walk) << what;
    // Past the end, moving on stays at the end.
    table_->MoveNext();
    EXPECT_TRUE(table_->Eof()) << what;
  }
}

// Pairs an Equal seek that misses with a Greater seek, first for the same key, then for another,
// then with a save in between. The second seek must answer from the table's present rows, whatever
// the miss had found.
TEST_F(WordTableTest, AGreaterSeekAfterAMissFindsTheRowsAsTheyAreNow) {
  ASSERT_TRUE(table_->SetIndex("Kieli1"));
  table_->Seek(SeekOp::Equal, "b");
  ASSERT_TRUE(table_->NoMatch());
  // After a miss there is no current row, so a field reads as empty.
  EXPECT_EQ(table_->Field("kieli1"), "");
  table_->Seek(SeekOp::Greater, "b");
  EXPECT_EQ(Walk(*table_), (std::vector<int>{20, 40, 10, 60, 30}));

  table_->Seek(SeekOp::Equal, "b");
  // Another key than the one that missed: the rows of beta lie before "c", so the walk starts at
  // delta, 60.
  table_->Seek(SeekOp::Greater, "c");
  EXPECT_EQ(Walk(*table_), (std::vector<int>{60, 30}));

  table_->Seek(SeekOp::Equal, "b");
  table_->AddNew();
  table_->SetField("ID", std::int64_t{80});
  // "bb" sorts after "b" and before "beta", so the new row must be the first one that the next
  // Greater seek finds.
  table_->SetField("kieli1", "bb");
  ASSERT_EQ(table_->Update(), SQLITE_OK);
  table_->Seek(SeekOp::Greater, "b");
  EXPECT_EQ(Walk(*table_), (std::vector<int>{80, 20, 40, 10, 60, 30}));

  // A miss past the last row, and a row saved before the ">" seek.
  table_->Seek(SeekOp::Equal, "zz");
  ASSERT_TRUE(table_->NoMatch());
  table_->Seek(SeekOp::Greater, "zz");
  ASSERT_TRUE(table_->NoMatch());
  table_->Seek(SeekOp::Equal, "zz");
  table_->AddNew();
  table_->SetField("ID", std::int64_t{90});
  // Before this save nothing lay after "zz". Now "zzz" does, and it is the only row of the walk.
  table_->SetField("kieli1", "zzz");
  ASSERT_EQ(table_->Update(), SQLITE_OK);
  table_->Seek(SeekOp::Greater, "zz");
  EXPECT_EQ(Walk(*table_), (std::vector<int>{90}));
}

// Covers a real, a blob, a null, an empty text and a text that begins with a number. The fields
// left alone by an edit must keep their value and also their storage type.
TEST_F(WordTableTest, StoredValuesOfEveryTypeReadBackAndKeepTheirTypeThroughAnEdit) {
  const std::string longWord(40, 'w');  // longer than a short string holds inline
  {
    Raw raw(path_);
    // 2.5 cannot become an integer without loss, so SQLite keeps it as a real even in a column of
    // integer affinity. The blob holds a zero byte and 0xFF, which is not valid UTF-8.
    ASSERT_EQ(raw.Exec("INSERT INTO kaikki VALUES (2.5, '" + longWord + "', x'00FF41', NULL, 'x', '', 'y')"),
              SQLITE_OK);
    ASSERT_EQ(
        raw.Exec("INSERT INTO kaikki VALUES (3, '" + longWord + "', '17 pcs', 'second', NULL, NULL, NULL)"),
        SQLITE_OK);
  }
  // Run once after the seek and once after the save, so that the current row is held to the same
  // values both times. IntField drops the fraction: 2.5 gives 2.
  auto check = [&](const std::string& what) {
    EXPECT_EQ(table_->Field("ID"), "2.5") << what;
    EXPECT_EQ(table_->IntField("ID"), 2) << what;
    EXPECT_EQ(table_->Field("kieli1"), longWord) << what;
    // The length 3 is given because the text starts with a zero byte. The literal is split because
    // "\xFFA" would be read as one hexadecimal escape.
    EXPECT_EQ(table_->Field("kieli2"), std::string("\0\xFF"
                                                   "A",
                                                   3))
        << what;
    EXPECT_EQ(table_->Field("kieli3"), "") << what;
    EXPECT_EQ(table_->Field("kieli6"), "y") << what;
  };
  ASSERT_TRUE(table_->SetIndex("Kieli1"));
  table_->Seek(SeekOp::Equal, longWord);
  ASSERT_FALSE(table_->NoMatch());
  check("as read");
  // Both rows have the same word, so they follow each other in rowid order: first 2.5, then 3.
  table_->MoveNext();
  EXPECT_EQ(table_->IntField("ID"), 3);
  // Only the leading digits of "17 pcs" count.
  EXPECT_EQ(table_->IntField("kieli2"), 17);
  EXPECT_EQ(table_->Field("kieli3"), "second");

  table_->Seek(SeekOp::Equal, longWord);
  table_->Edit();
  // The only field set, so all others must come through the save unchanged.
  table_->SetField("kieli4", "new");
  ASSERT_EQ(table_->Update(), SQLITE_OK);
  check("after the edit");
  EXPECT_EQ(table_->Field("kieli4"), "new");
  // The save must not lose the place in the walk: the next row is still the one with ID 3.
  table_->MoveNext();
  EXPECT_EQ(table_->Field("kieli3"), "second");

  Raw raw(path_);
  // Looks at the file through a connection of its own. typeof shows that the ID is still a real,
  // and hex shows the bytes of the blob without any conversion.
  EXPECT_EQ(raw.Query("SELECT typeof(ID), ID, hex(kieli2), kieli4 FROM kaikki WHERE kieli4 = 'new'"),
            (std::vector<std::vector<std::string>>{{"real", "2.5", "00FF41", "new"}}));
}

// An index on lower(kieli2) or upper(kieli1) holds computed values and not the column's own, so
// SetIndex must pass it over.
TEST_F(WordTableTest, AnIndexOnAnExpressionIsNoneToChoose) {
  {
    Raw raw(path_);
    ASSERT_EQ(raw.Exec("CREATE INDEX Kieli2 ON kaikki (lower(kieli2)); "
                       "CREATE INDEX kaikki_Upper ON kaikki (upper(kieli1))"),
              SQLITE_OK);
    AddWord(raw, "kaikki", 80, {"a", "B"});
  }
  // Opened after the indexes were added, unlike the table of the fixture.
  auto table = db_->OpenTable("kaikki");
  ASSERT_TRUE(table->SetIndex("ID"));
  // A refused name leaves the index chosen before in force.
  EXPECT_FALSE(table->SetIndex("Upper"));
  EXPECT_EQ(table->IndexName(), "ID");
  // "Kieli2" itself is on an expression; kaikki_Kieli2 answers instead.
  ASSERT_TRUE(table->SetIndex("Kieli2"));
  // The row holds "B", so finding it by "b" also shows that the index in use ignores case.
  table->Seek(SeekOp::Equal, "b");
  EXPECT_EQ(table->IntField("ID"), 80);
}

// The rows went in as 50, 20, 40, 10 and so on, so a walk in rising order shows that the integer
// index leads it.
TEST_F(WordTableTest, SeekAndWalkOnTheIntegerIndex) {
  ASSERT_TRUE(table_->SetIndex("ID"));
  table_->Seek(SeekOp::Equal, std::int64_t{30});
  EXPECT_FALSE(table_->NoMatch());
  EXPECT_EQ(table_->Field("kieli1"), "gamma");
  EXPECT_EQ(Walk(*table_), (std::vector<int>{30, 40, 50, 60, 70}));

  table_->Seek(SeekOp::Equal, std::int64_t{35});
  EXPECT_TRUE(table_->NoMatch());
  // The key itself need not exist: after 35 the walk starts at 40. After 70, the highest ID, there
  // is no row left.
  table_->Seek(SeekOp::Greater, std::int64_t{35});
  EXPECT_EQ(Walk(*table_), (std::vector<int>{40, 50, 60, 70}));
  table_->Seek(SeekOp::Greater, std::int64_t{70});
  EXPECT_TRUE(table_->NoMatch());
  EXPECT_TRUE(table_->Eof());
  // A decimal text key compares as the number it spells.
  table_->Seek(SeekOp::Equal, "60");
  EXPECT_EQ(table_->Field("KIELI1"), "delta");
}

// An index answers to its full name and to the part after the table name and underscore, in any
// case of letters. IndexName gives back the spelling that was asked for.
TEST_F(WordTableTest, IndexNamesAreFoundWithoutRegardToCase) {
  EXPECT_EQ(table_->IndexName(), "");
  for (const char* name : {"Kieli1", "kieli1", "KIELI1", "kaikki_Kieli1", "KAIKKI_kieli1"}) {
    ASSERT_TRUE(table_->SetIndex(name)) << name;
    EXPECT_EQ(table_->IndexName(), name);
    table_->Seek(SeekOp::Equal, "gamma");
    EXPECT_EQ(table_->IntField("id"), 30) << name;
  }
  // An unknown name keeps the index chosen before.
  for (const char* name : {"Kieli9", "omat_Kieli1", "kaikki_", "", "kieli1; DROP TABLE kaikki"}) {
    EXPECT_FALSE(table_->SetIndex(name)) << name;
    EXPECT_EQ(table_->IndexName(), "KAIKKI_kieli1");
  }
  // The index kept from before must still work: after delta comes gamma.
  table_->Seek(SeekOp::Greater, "delta");
  EXPECT_EQ(table_->Field("kieli1"), "gamma");
}

TEST_F(WordTableTest, FieldsReadByNameWithNullsAndUnknownNamesEmpty) {
  ASSERT_TRUE(table_->SetIndex("ID"));
  // The row whose word is null. It also has the highest ID, so the next step leads past the end.
  table_->Seek(SeekOp::Equal, std::int64_t{70});
  ASSERT_FALSE(table_->NoMatch());
  EXPECT_EQ(table_->Field("kieli1"), "");
  EXPECT_EQ(table_->Field("ID"), "70");
  EXPECT_EQ(table_->Field("nosuch"), "");
  EXPECT_EQ(table_->IntField("kieli2"), 0);
  table_->MoveNext();
  EXPECT_TRUE(table_->Eof());
  // Past the end, fields read as they do for a null or an unknown name: empty text, or 0 as a
  // number.
  EXPECT_EQ(table_->Field("ID"), "");
  EXPECT_EQ(table_->IntField("ID"), 0);
}

// SQLite itself would take an empty name as a temporary database, ":memory:" as one in memory and
// a "file:" name, where URIs are enabled, as a URI. A name with a zero byte inside would be cut to
// "PRO.MDB". All must fail here in both modes.
TEST(DatabaseTest, NamesThatSQLiteReadsSpeciallyAreOnlyPaths) {
  fixture::TempDir dir;
  const auto old = std::filesystem::current_path();
  // The names are relative, so the test works inside an empty directory. The working directory
  // belongs to the whole process and is therefore set back at the end.
  std::filesystem::current_path(dir.path());
  for (const std::string& name :
       std::vector<std::string>{"", ":memory:", "file:PRO.MDB?mode=memory", std::string("PRO.MDB\0x", 9)}) {
    for (OpenMode mode : {OpenMode::SharedReadWrite, OpenMode::ExclusiveReadOnly}) {
      int error = 0;
      EXPECT_FALSE(Database::Open(name, mode, error)) << name;
      EXPECT_NE(error, SQLITE_OK) << name;
    }
  }
  // A failed open must not leave a new file behind either.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  // A file whose name looks like a URI is opened as that file.
  fixture::MakeDictionary("./file:PRO.MDB");
  EXPECT_TRUE(OpenOrFail("file:PRO.MDB"));
  std::filesystem::current_path(old);
}

TEST(DatabaseTest, AWalkCrossesReadBatchesInOrder) {
  // More rows than one read fetches, with a long run of equal keys that
  // straddles the batch boundaries.
  fixture::TempDir dir;
  const std::string path = dir.File("PRO.MDB");
  fixture::MakeDictionary(path);
  std::vector<int> expected;
  {
    Raw raw(path);
    raw.Exec("BEGIN");
    // The rows 0 to 99 and 600 to 699 share the keys "k1000" to "k1099", so each of these occurs
    // twice. The 500 rows of "same" sort after them.
    for (int i = 0; i < 700; ++i) {
      // Keys k000..k099 except that every row from 100 to 599 has the key "same".
      const std::string key = (i >= 100 && i < 600) ? "same" : "k" + std::to_string(1000 + i % 100);
      AddWord(raw, "omat", i, {key});
    }
    raw.Exec("COMMIT");
    // SQLite's own sort supplies the expected order, with the rowid deciding between equal keys:
    // 0, 600, 1, 601 and so on.
    for (const auto& row : raw.Query("SELECT ID FROM omat ORDER BY kieli1 COLLATE pg_plain_1252, rowid"))
      expected.push_back(std::stoi(row[0]));
  }
  auto db = OpenOrFail(path);
  auto omat = db->OpenTable("omat");
  ASSERT_TRUE(omat->SetIndex("kieli1"));
  omat->Seek(SeekOp::Greater, "");
  EXPECT_EQ(Walk(*omat), expected);
  // Walks of changing lengths, so that each seek reads a different amount.
  for (std::size_t n : {1u, 60u, 3u, 250u, 7u, 1u, 1u, 699u}) {
    // Each seek must start again at the first row, however far the walk before it went.
    omat->Seek(SeekOp::Greater, "");
    EXPECT_EQ(Walk(*omat, n), std::vector<int>(expected.begin(), expected.begin() + static_cast<long>(n)))
        << n;
  }
  // "same" is the last key of the index, so this walk ends with its run: the 500 IDs from 100 to
  // 599.
  omat->Seek(SeekOp::Equal, "same");
  std::vector<int> same = Walk(*omat);
  ASSERT_EQ(same.size(), 500u);
  for (int i = 0; i < 500; ++i) ASSERT_EQ(same[static_cast<std::size_t>(i)], 100 + i);
}

// The program works with one byte per character while the file holds UTF-8. The word columns have
// their own code pages: kieli6 takes 1251 and kieli1 takes 1252.
TEST(DatabaseTest, CyrillicIsStoredAsReadableUtf8AndReadBackAsCodes) {
  fixture::TempDir dir;
  const std::string path = dir.File("PRO.MDB");
  fixture::MakeDictionary(path);
  const std::string codes = "\xEC\xE8\xF0";  // мир in code page 1251
  const std::string western = "\xE4\xF6";    // äö in code page 1252
  {
    auto db = OpenOrFail(path);
    auto omat = db->OpenTable("omat");
    omat->AddNew();
    omat->SetField("ID", std::int64_t{1});
    omat->SetField("kieli6", codes);
    omat->SetField("kieli1", western);
    ASSERT_EQ(omat->Update(), SQLITE_OK);
  }
  {
    // Reads the file without the table class, so it shows what is really stored: two bytes for
    // each of these letters.
    Raw raw(path);
    auto rows = raw.Query("SELECT kieli6, kieli1 FROM omat");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "\xD0\xBC\xD0\xB8\xD1\x80");  // UTF-8 мир
    EXPECT_EQ(rows[0][1], "\xC3\xA4\xC3\xB6");          // UTF-8 äö
  }
  auto db = OpenOrFail(path);
  auto omat = db->OpenTable("OMAT");
  ASSERT_TRUE(omat->SetIndex("Kieli6"));
  // The key is given in code page bytes and must be converted as the stored values were, or it
  // would match nothing.
  omat->Seek(SeekOp::Equal, codes);
  ASSERT_FALSE(omat->NoMatch());
  EXPECT_EQ(omat->Field("kieli6"), codes);
  EXPECT_EQ(omat->Field("kieli1"), western);
}

// An empty explanation file for each test, with a helper that reads one explanation back from it.
class ExplanationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("SELITYs.MDB");
    fixture::MakeExplanations(path_);
  }
  // The explanation of number, or "<none>".
  std::string Read(int number) {
    auto db = OpenOrFail(path_);
    auto t = db->OpenTable("selitys");
    t->SetIndex("numerohaku");
    t->Seek(SeekOp::Equal, std::int64_t{number});
    return t->NoMatch() ? "<none>" : t->Field("selitys");
  }

  fixture::TempDir dir_;
  std::string path_;
};

// A number that is not found is added, then edited, and must be read back both from the same table
// and after opening the file again.
TEST_F(ExplanationTest, AddAndEditSurviveAReopen) {
  {
    auto db = OpenOrFail(path_);
    auto t = db->OpenTable("selitys");
    ASSERT_TRUE(t->SetIndex("numerohaku"));
    t->Seek(SeekOp::Equal, std::int64_t{7});
    ASSERT_TRUE(t->NoMatch());
    t->AddNew();
    t->SetField("numero", std::int64_t{7});
    t->SetField("selitys", "first text");
    ASSERT_EQ(t->Update(), SQLITE_OK);

    t->Seek(SeekOp::Equal, std::int64_t{7});
    ASSERT_FALSE(t->NoMatch());
    EXPECT_EQ(t->Field("selitys"), "first text");
    t->Edit();
    // Field names ignore case, and the byte 0xE5 checks that the conversion works both ways.
    t->SetField("Selitys", "second \xE5 text");
    ASSERT_EQ(t->Update(), SQLITE_OK);
    // The current row reads the saved values.
    EXPECT_EQ(t->Field("selitys"), "second \xE5 text");
  }
  EXPECT_EQ(Read(7), "second \xE5 text");
  Raw raw(path_);
  // One row in the end: the edit changed the added row and did not insert a second one.
  EXPECT_EQ(raw.Query("SELECT count(*) FROM selitys")[0][0], "1");
}

TEST_F(ExplanationTest, ASaveThatFailsReturnsTheCodeAndLeavesTheFileAsItWas) {
  {
    Raw raw(path_);
    raw.Exec("INSERT INTO selitys VALUES (3, 'old')");
  }
  auto db = OpenOrFail(path_);
  auto t = db->OpenTable("selitys");
  t->SetIndex("numerohaku");
  t->Seek(SeekOp::Equal, std::int64_t{3});
  ASSERT_FALSE(t->NoMatch());
  t->Edit();
  // Only sets the value in the pending row; nothing reaches the file before Update.
  t->SetField("selitys", "new");
  {
    Raw other(path_);
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    // The lock of the other connection makes the write fail. SQLite may return an extended code,
    // whose low byte is the primary one, hence the mask.
    EXPECT_EQ(t->Update() & 0xff, SQLITE_BUSY);
    other.Exec("ROLLBACK");
  }
  EXPECT_EQ(Read(3), "old");
  // The pending row is kept, so the save can be made again.
  EXPECT_EQ(t->Update(), SQLITE_OK);
  EXPECT_EQ(Read(3), "new");
}

// Goes through three wrong uses: Update with nothing pending, Edit without a current row, and a
// field that the table does not have.
TEST_F(ExplanationTest, MisusedSavesFailWithoutWriting) {
  auto db = OpenOrFail(path_);
  auto t = db->OpenTable("selitys");
  EXPECT_EQ(t->Update(), SQLITE_MISUSE);  // nothing pending
  t->SetIndex("numerohaku");
  t->Seek(SeekOp::Equal, std::int64_t{1});
  t->Edit();  // no current row
  t->SetField("selitys", "x");
  EXPECT_EQ(t->Update(), SQLITE_MISUSE);
  t->AddNew();
  t->SetField("numero", std::int64_t{1});
  // The unknown field makes the whole save fail, so the valid number set before it is not written
  // either.
  t->SetField("nosuch", "x");
  EXPECT_EQ(t->Update(), SQLITE_ERROR);
  EXPECT_EQ(Read(1), "<none>");
}

// OpenTable returns an object even for a table that is not in the file. Callers may use it without
// a check: seeks find nothing, fields are empty and saves return an error.
TEST_F(ExplanationTest, AMissingTableIsUnavailableAndHarmless) {
  auto db = OpenOrFail(path_);
  EXPECT_TRUE(db->HasTable("SELITYS"));
  EXPECT_FALSE(db->HasTable("kaikki"));
  auto t = db->OpenTable("kaikki");
  EXPECT_FALSE(t->Available());
  EXPECT_FALSE(t->SetIndex("ID"));
  t->Seek(SeekOp::Equal, "x");
  EXPECT_TRUE(t->NoMatch());
  EXPECT_TRUE(t->Eof());
  t->MoveNext();
  EXPECT_EQ(t->Field("ID"), "");
  t->AddNew();
  t->SetField("ID", std::int64_t{1});
  EXPECT_NE(t->Update(), SQLITE_OK);
  // Seeking before any index is chosen finds nothing either.
  auto s = db->OpenTable("selitys");
  s->Seek(SeekOp::Equal, std::int64_t{1});
  EXPECT_TRUE(s->NoMatch());
}

// A walk from the first row of an index passes null keys (first) and read
// batches; saves joined into one transaction are undone together.
TEST(DatabaseTest, MoveFirstWalksNullKeysAndATransactionHoldsSavesAndDeletes) {
  // The keys in this table may be null, which the rows of the other tests do not have in their ID.
  fixture::TempDir dir;
  const std::string path = dir.File("PRO.MDB");
  std::vector<int> expected;
  {
    // IDs may be null in a file made elsewhere.
    Raw raw(path);
    raw.Exec("CREATE TABLE omat (ID INTEGER, kieli1 TEXT, kieli2 TEXT); CREATE INDEX omat_ID ON omat (ID)");
    raw.Exec("BEGIN");
    for (int i = 0; i < 40; ++i) raw.Run("INSERT INTO omat (ID, kieli1) VALUES (NULL, ?1)", {"null"});
    // Inserted from 60 down to 1, so that the order of the index differs from the order of
    // insertion. The column's integer affinity turns the bound texts into numbers.
    for (int i = 60; i > 0; --i)
      raw.Run("INSERT INTO omat (ID, kieli1) VALUES (?1, 'w')", {std::to_string(i)});
    raw.Exec("COMMIT");
  }
  // Walk reads a null ID as 0, so the 40 null rows, which SQLite sorts first, appear as 40 zeros
  // before 1 to 60.
  expected.assign(40, 0);
  for (int i = 1; i <= 60; ++i) expected.push_back(i);
  auto db = OpenOrFail(path);
  auto omat = db->OpenTable("omat");
  ASSERT_TRUE(omat->SetIndex("ID"));
  omat->MoveFirst();
  EXPECT_TRUE(omat->IsNull("ID"));
  EXPECT_FALSE(omat->IsNull("kieli1"));
  EXPECT_TRUE(omat->IsNull("kieli2"));
  EXPECT_EQ(Walk(*omat), expected);
  EXPECT_EQ(omat->LastError(), SQLITE_OK);

  ASSERT_EQ(db->Begin(), SQLITE_OK);
  // Transactions do not nest: a second Begin is refused, and the first one stays open for the
  // calls that follow.
  EXPECT_EQ(db->Begin(), SQLITE_MISUSE);
  EXPECT_EQ(omat->DeleteAll(), SQLITE_OK);
  omat->AddNew();
  omat->SetField("ID", std::int64_t{7});
  EXPECT_EQ(omat->Update(), SQLITE_OK);
  EXPECT_EQ(db->Rollback(), SQLITE_OK);
  omat->MoveFirst();
  // 40 null rows and 60 numbered ones. Had DeleteAll or Update committed on its own, the count
  // would be different.
  EXPECT_EQ(Walk(*omat).size(), 100u) << "the rollback undid the delete and the save";

  ASSERT_EQ(db->Begin(), SQLITE_OK);
  EXPECT_EQ(omat->DeleteAll(), SQLITE_OK);
  omat->AddNew();
  omat->SetField("ID", std::int64_t{7});
  EXPECT_EQ(omat->Update(), SQLITE_OK);
  EXPECT_EQ(db->Commit(), SQLITE_OK);
  EXPECT_EQ(db->Commit(), SQLITE_MISUSE);
  Raw raw(path);
  // Only the row saved after the delete is left, read here through another connection.
  EXPECT_EQ(raw.Query("SELECT group_concat(ID) FROM omat")[0][0], "7");
  // Without Begin, DeleteAll is a transaction of its own.
  EXPECT_EQ(omat->DeleteAll(), SQLITE_OK);
  EXPECT_EQ(raw.Query("SELECT count(*) FROM omat")[0][0], "0");
}

// Three hundred words, "sana1001" to "sana1300". With four digits in each number, text order and
// number order agree.
class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("PRO.MDB");
    fixture::MakeDictionary(path_);
    Raw raw(path_);
    raw.Exec("BEGIN");
    for (int i = 1; i <= 300; ++i) AddWord(raw, "kaikki", i, {"sana" + std::to_string(1000 + i)});
    raw.Exec("COMMIT");
  }
  fixture::TempDir dir_;
  std::string path_;
};

TEST_F(FaultTest, ADamagedIndexPageIsAnErrorNotAnEmptyTable) {
  // Damages only the index of kieli1, so the file still opens and the index of ID stays usable.
  fixture::DamageBtree(path_, "kaikki_Kieli1");
  auto db = OpenOrFail(path_);  // the header is intact
  auto kaikki = db->OpenTable("kaikki");
  ASSERT_TRUE(kaikki->SetIndex("Kieli1"));
  for (SeekOp op : {SeekOp::Equal, SeekOp::Greater}) {
    kaikki->Seek(op, "sana1001");
    // NoMatch alone looks like a word that is not there. LastError is what tells a caller that the
    // read failed.
    EXPECT_TRUE(kaikki->NoMatch());
    EXPECT_EQ(kaikki->LastError() & 0xff, SQLITE_CORRUPT) << kaikki->LastError();
  }
  kaikki->MoveFirst();
  EXPECT_EQ(kaikki->LastError() & 0xff, SQLITE_CORRUPT);
  // The next seek on a sound index starts again at 0.
  ASSERT_TRUE(kaikki->SetIndex("ID"));
  kaikki->Seek(SeekOp::Equal, std::int64_t{5});
  EXPECT_FALSE(kaikki->NoMatch());
  EXPECT_EQ(kaikki->LastError(), SQLITE_OK);
}

// A lock has three effects here: a seek under it fails, a walk already begun stops early, and a
// seek waits if the lock goes in time.
TEST_F(FaultTest, ALockTakenAfterTheOpenIsWaitedForThenReported) {
  auto db = OpenOrFail(path_);
  auto kaikki = db->OpenTable("kaikki");
  ASSERT_TRUE(kaikki->SetIndex("Kieli1"));
  {
    fixture::ExclusiveLock lock(path_);
    kaikki->Seek(SeekOp::Equal, "sana1001");
    EXPECT_TRUE(kaikki->NoMatch());
    EXPECT_EQ(kaikki->LastError() & 0xff, SQLITE_BUSY) << kaikki->LastError();
  }
  kaikki->Seek(SeekOp::Equal, "sana1001");
  EXPECT_FALSE(kaikki->NoMatch());
  EXPECT_EQ(kaikki->LastError(), SQLITE_OK);

  // A walk that meets the lock ends there with the error, keeping the rows read.
  kaikki->Seek(SeekOp::Greater, "");
  // Taken after the seek has read its first rows, so the walk can hand those out but cannot fetch
  // the next ones.
  fixture::ExclusiveLock lock(path_);
  std::size_t rows = Walk(*kaikki).size();
  EXPECT_GT(rows, 0u);
  // Fewer than 300 rows with Eof reached would pass for a short table. The error code shows that
  // the walk was cut off.
  EXPECT_LT(rows, 300u);
  EXPECT_EQ(kaikki->LastError() & 0xff, SQLITE_BUSY);

  // A lock let go within the busy timeout is waited for.
  std::thread other([&lock] {
    // Long enough for the seek to meet the lock, and shorter than the time it waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    lock.Release();
  });
  kaikki->Seek(SeekOp::Equal, "sana1002");
  // The thread uses the lock by reference, and destroying a thread that was not joined would end
  // the program.
  other.join();
  EXPECT_FALSE(kaikki->NoMatch());
  EXPECT_EQ(kaikki->LastError(), SQLITE_OK);
}

}  // namespace
