// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/dictionary.h"

#include "data/schema.h"
#include "text/uitexts.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

using data::Dictionaries;
using fixture::Raw;

// A default file system that opens every database file read-only, as a
// write-protected medium does. chmod cannot stand in for one: the tests run
// as root, who may write any file.
class ReadOnlyMedium {
 public:
  // Copies the default file system whole, so that all its functions stay in use except the one
  // that opens files. Registering the copy as the default routes each connection that names no
  // file system through it.
  ReadOnlyMedium() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "polyglotta-readonly-medium";
    vfs_.pAppData = base_;
    vfs_.xOpen = &OpenReadOnly;
    sqlite3_vfs_register(&vfs_, 1);
  }
  // Makes the former file system the default again, so the effect ends with the object's scope.
  ~ReadOnlyMedium() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(base_, 1);
  }

 private:
  static int OpenReadOnly(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
    // Only the main database file is affected; journals and temporary files open as usual. Taking
    // away the create flag as well matters, because SQLite does not allow it together with
    // read-only.
    if (flags & SQLITE_OPEN_MAIN_DB)
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    // Passes the base and not the copy, because the base's function expects its own pAppData.
    return base->xOpen(base, name, file, flags, outFlags);
  }
  sqlite3_vfs* base_;
  sqlite3_vfs vfs_;
};

// Runs each test in its own temporary working directory.
class OpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  // Leaves the temporary directory before the member that owns it is destroyed.
  void TearDown() override { std::filesystem::current_path(old_); }

  static void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }

  fixture::TempDir dir_;
  std::filesystem::path old_;
};

// Tries both ways of opening on four kinds of bad file. Each must fail with the expected number,
// leave no database open and not be mistaken for a lock.
TEST_F(OpenTest, FilesThatAreNoDictionaryFailAtTheOpenWithTheEnginesNumber) {
  struct Case {
    const char* what;
    void (*make)();
    int error;
  } cases[] = {
      {"missing", [] {}, SQLITE_CANTOPEN},
      {"text file", [] { WriteFile("PRO.MDB", "kaikki;omat\nthis is not a database\n"); }, SQLITE_NOTADB},
      {"no kaikki",
       [] {
         Raw raw("PRO.MDB");
         raw.Exec(data::WordTableSql("omat"));
       },
       SQLITE_ERROR},
      {"empty file", [] { WriteFile("PRO.MDB", ""); }, SQLITE_ERROR},
  };
  // An empty file is a valid empty database to SQLite, so it fails for lack of the table kaikki,
  // with SQLITE_ERROR, and not as SQLITE_NOTADB.
  for (const Case& c : cases) {
    std::filesystem::remove("PRO.MDB");
    c.make();
    // For the missing file this is false, and it must still be false afterwards: opening must not
    // create the file.
    const bool existed = std::filesystem::exists("PRO.MDB");
    Dictionaries d;
    EXPECT_FALSE(data::OpenDictionaryFile(d, "PRO.MDB")) << c.what;
    EXPECT_EQ(d.lastError, c.error) << c.what;
    EXPECT_FALSE(d.shareMissing) << c.what;
    EXPECT_FALSE(d.dictDb) << c.what;
    EXPECT_EQ(std::filesystem::exists("PRO.MDB"), existed) << c.what;
    EXPECT_FALSE(data::OpenDictionary(d)) << c.what;
    EXPECT_EQ(d.lastError, c.error) << c.what;
  }
}

// A lock held elsewhere is reported by shareMissing as well as by the error number, which sets it
// apart from a damaged or missing file.
TEST_F(OpenTest, AFileLockedByAnotherProgramGivesTheShareMessage) {
  fixture::MakeDictionary("PRO.MDB");
  Raw other("PRO.MDB");
  ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  Dictionaries d;
  EXPECT_FALSE(data::OpenDictionaryFile(d, "PRO.MDB"));
  EXPECT_TRUE(d.shareMissing);
  EXPECT_EQ(d.lastError & 0xff, SQLITE_BUSY);

  // Once the other program lets go, the file opens and the flag is cleared.
  other.Exec("ROLLBACK");
  EXPECT_TRUE(data::OpenDictionary(d));
  EXPECT_FALSE(d.shareMissing);
}

TEST_F(OpenTest, ADictionaryOpensSharedWithBothTables) {
  fixture::MakeDictionary("PRO.MDB");
  {
    Raw raw("PRO.MDB");
    fixture::AddWord(raw, "kaikki", 1, {"talo"});
  }
  Dictionaries d;
  ASSERT_TRUE(data::OpenDictionary(d));
  EXPECT_EQ(d.dictDb->mode(), data::OpenMode::SharedReadWrite);
  ASSERT_TRUE(d.kaikki->Available());
  ASSERT_TRUE(d.omat->Available());
  // Shared: another program may write meanwhile.
  Raw other("PRO.MDB");
  // Would fail if the open dictionary held a lock. The seek after it must also see the new row.
  EXPECT_EQ(other.Exec("INSERT INTO omat (ID, kieli1) VALUES (2, 'oma')"), SQLITE_OK);
  d.omat->SetIndex("Kieli1");
  d.omat->Seek(data::SeekOp::Equal, "oma");
  EXPECT_EQ(d.omat->IntField("ID"), 2);
}

// Where the file cannot be written, the dictionary opens in the other mode: lookups work, and a
// save returns an error.
TEST_F(OpenTest, AWriteProtectedDictionaryOpensExclusiveReadOnlyAndServesLookups) {
  fixture::MakeDictionary("PRO.MDB");
  {
    Raw raw("PRO.MDB");
    fixture::AddWord(raw, "kaikki", 1, {"talo"});
    fixture::AddWord(raw, "kaikki", 2, {"tuli"});
  }
  Dictionaries d;
  {
    // In force only while the file is opened; the second connection further down uses the normal
    // file system again.
    ReadOnlyMedium medium;
    ASSERT_TRUE(data::OpenDictionary(d));
  }
  EXPECT_EQ(d.dictDb->mode(), data::OpenMode::ExclusiveReadOnly);
  d.kaikki->SetIndex("ID");
  // The later choice replaces the index of ID, so the seek compares words and finds "tuli" after
  // "talo".
  d.kaikki->SetIndex("Kieli1");
  d.kaikki->Seek(data::SeekOp::Greater, "talo");
  EXPECT_EQ(d.kaikki->Field("kieli1"), "tuli");
  d.kaikki->AddNew();
  d.kaikki->SetField("ID", std::int64_t{3});
  EXPECT_EQ(d.kaikki->Update() & 0xff, SQLITE_READONLY);
  // The file is held: another program cannot write it while it is open.
  Raw other("PRO.MDB");
  EXPECT_EQ(other.Exec("INSERT INTO omat (ID) VALUES (9)") & 0xff, SQLITE_BUSY);
}

// Goes through a missing file, a file that is no database and a write-protected one, which all
// give false, and then a good one. The same object is used throughout, so a failure must not spoil
// a later opening.
TEST_F(OpenTest, ExplanationsOpenSharedOrQuietlyNotAtAll) {
  Dictionaries d;
  EXPECT_FALSE(data::OpenExplanations(d));
  EXPECT_FALSE(d.explDb);
  EXPECT_FALSE(d.selitys);
  EXPECT_FALSE(std::filesystem::exists(data::kExplanationFile));

  WriteFile(data::kExplanationFile, "not a database at all, but long enough to have a header");
  EXPECT_FALSE(data::OpenExplanations(d));
  std::filesystem::remove(data::kExplanationFile);

  fixture::MakeExplanations(data::kExplanationFile);
  {
    // No read-only retry for the explanations.
    ReadOnlyMedium medium;
    EXPECT_FALSE(data::OpenExplanations(d));
  }
  ASSERT_TRUE(data::OpenExplanations(d));
  ASSERT_TRUE(d.selitys->Available());
  EXPECT_TRUE(d.selitys->SetIndex("numerohaku"));
}

// Unlike a dictionary without kaikki, an explanation file without its table still opens. Its table
// object then finds nothing and refuses saves.
TEST_F(OpenTest, ExplanationsWithoutTheirTableOpenWithAnUnavailableTable) {
  {
    Raw raw(data::kExplanationFile);
    raw.Exec("CREATE TABLE other (x)");
  }
  Dictionaries d;
  ASSERT_TRUE(data::OpenExplanations(d));
  ASSERT_TRUE(d.selitys);
  EXPECT_FALSE(d.selitys->Available());
  d.selitys->Seek(data::SeekOp::Equal, std::int64_t{1});
  EXPECT_TRUE(d.selitys->NoMatch());
  d.selitys->AddNew();
  d.selitys->SetField("numero", std::int64_t{1});
  EXPECT_NE(d.selitys->Update(), SQLITE_OK);
}

}  // namespace
