/*
 * Tests the CSV export and import of the omat table on real SQLite files in a temporary folder.
 * Before each test the fixture makes a dictionary with empty kaikki and omat. The tests mostly put
 * rows in through a Raw connection, call the export or import with the file's path, and read the
 * table back with SQL of their own. Import problems are checked by line number and a piece of the
 * message, database failures by SQLite's result code.
 */
#include "data/owncsv.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

using data::ImportMode;
using fixture::AddWord;
using fixture::Raw;

const char* kHeader = "ID,kieli1,kieli2,kieli3,kieli4,kieli5,kieli6\r\n";

// Every row of omat, each field in SQL literal form, so that a null and an
// empty text differ.
std::vector<std::vector<std::string>> OmatRows(const std::string& path) {
  // Opens a connection of its own for the one query and closes it on return, so it sees only what
  // other connections have committed.
  Raw raw(path);
  return raw.Query(
      "SELECT quote(ID), quote(kieli1), quote(kieli2), quote(kieli3), quote(kieli4), quote(kieli5), "
      "quote(kieli6) FROM omat ORDER BY ID, rowid");
}

class OwnCsvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("PRO.MDB");
    fixture::MakeDictionary(path_);
  }
  fixture::TempDir dir_;
  std::string path_;
};

TEST_F(OwnCsvTest, ExportAndImportGiveBackTheSameRows) {
  {
    // The block closes this connection before the export opens the file. ID 12 goes in before ID
    // 3, so the export has to sort by ID to match the text expected below.
    Raw raw(path_);
    AddWord(raw, "omat", 12, {"talo", "house, home", "hus", "Haus \"klein\"", "maja", "дом"});
    AddWord(raw, "omat", 3, {"kaksi\nrivi\u00e4", "", std::nullopt, " blank ", "ä", "ёлка"});
  }
  std::string csv;
  data::OwnResult out = data::ExportOwnWords(path_, csv);
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.rows, 2u);
  // Commas, quotes and line breaks put a field in quotes, with inner quotes doubled. An empty text
  // is written as "" and a NULL as nothing at all, which lets the import tell them apart.
  EXPECT_EQ(csv, std::string(kHeader) +
                     "3,\"kaksi\nrivi\u00e4\",\"\",, blank ,ä,ёлка\r\n"
                     "12,talo,\"house, home\",hus,\"Haus \"\"klein\"\"\",maja,дом\r\n");

  const std::string copy = dir_.File("COPY.MDB");
  fixture::MakeDictionary(copy);
  {
    // Row 99 must be gone after the import in Replace mode; the 2 in in.rows counts only the rows
    // read from the CSV.
    Raw raw(copy);
    AddWord(raw, "omat", 99, {"replaced"});
  }
  data::OwnResult in = data::ImportOwnWords(copy, csv, ImportMode::Replace);
  ASSERT_TRUE(in.ok()) << in.message;
  EXPECT_EQ(in.rows, 2u);
  EXPECT_EQ(OmatRows(copy), OmatRows(path_));
}

TEST_F(OwnCsvTest, BadRowsAreReportedByLineAndNothingIsWritten) {
  struct Case {
    const char* what;
    std::string csv;
    int line;
    const char* message;
  } cases[] = {
      {"no header", "", 1, "header"},
      {"wrong header", "ID,kieli1\r\n", 1, "header"},
      {"too few fields", std::string(kHeader) + "1,a,b,c,d,e,f\r\n2,a,b\r\n", 3, "has 3 fields"},
      {"too many fields", std::string(kHeader) + "1,a,b,c,d,e,f,\r\n", 2, "has 8 fields"},
      {"ID not a number", std::string(kHeader) + "x1,a,,,,,\r\n", 2, "not a whole number"},
      {"ID too big", std::string(kHeader) + "2147483648,a,,,,,\r\n", 2, "not a whole number"},
      {"ID twice", std::string(kHeader) + "5,a,,,,,\r\n5,b,,,,,\r\n", 3, "appears twice"},
      {"line after a quoted break", std::string(kHeader) + "1,\"two\nlines\",,,,,\r\n2,a,,,,\r\n", 4,
       "has 6 fields"},
      {"unclosed quote", std::string(kHeader) + "1,a,,,,,\r\n2,\"open,,,,,\r\n3,b,,,,,\r\n", 3, "not closed"},
      {"text after quote", std::string(kHeader) + "1,\"a\"b,,,,,\r\n", 2, "closing quote"},
      {"stray quote", std::string(kHeader) + "1,a\"b,,,,,\r\n", 2, "not quoted"},
      {"not in code table", std::string(kHeader) + "1,中,,,,,\r\n", 2, "kieli1"},
      {"Latin in Cyrillic column", std::string(kHeader) + "1,,,,,,ä\r\n", 2, "kieli6"},
      {"invalid UTF-8", std::string(kHeader) + "1,\xC3,,,,,\r\n", 2, "kieli1"},
  };
  {
    Raw raw(path_);
    // This row would be lost if Replace emptied omat before the whole file had been checked.
    AddWord(raw, "omat", 100, {"vanha"});
  }
  const auto before = OmatRows(path_);
  for (const Case& c : cases) {
    for (ImportMode mode : {ImportMode::Replace, ImportMode::Append}) {
      data::OwnResult r = data::ImportOwnWords(path_, c.csv, mode);
      EXPECT_FALSE(r.ok()) << c.what;
      // An assertion, because the next lines index problems[0].
      ASSERT_FALSE(r.problems.empty()) << c.what;
      EXPECT_EQ(r.problems[0].line, c.line) << c.what;
      EXPECT_NE(r.problems[0].message.find(c.message), std::string::npos)
          << c.what << ": " << r.problems[0].message;
      EXPECT_EQ(OmatRows(path_), before) << c.what;
    }
  }
}

TEST_F(OwnCsvTest, AppendingNumbersNewRowsAfterTheHighestId) {
  {
    Raw raw(path_);
    AddWord(raw, "kaikki", 500, {"kaikki"});
    AddWord(raw, "omat", 20, {"oma"});
  }
  // A byte order mark, LF line ends, a blank line and a missing final line end.
  const std::string csv =
      "\xEF\xBB\xBFid,KIELI1,kieli2,kieli3,kieli4,kieli5,kieli6\n,uusi,,,,,\n\n600,toinen,,,,,\n,kolmas,,,,,";
  // Rows without an ID are numbered after the highest ID of omat and the file together. That is
  // 600 here, so uusi gets 601 although it stands before the 600 row, and kolmas gets 602.
  data::OwnResult r = data::ImportOwnWords(path_, csv, ImportMode::Append);
  ASSERT_TRUE(r.ok()) << r.message << (r.problems.empty() ? "" : r.problems[0].message);
  EXPECT_EQ(r.rows, 3u);
  Raw raw(path_);
  EXPECT_EQ(
      raw.Query("SELECT group_concat(ID || '=' || kieli1, ' ') FROM (SELECT * FROM omat ORDER BY ID)")[0][0],
      "20=oma 600=toinen 601=uusi 602=kolmas");

  // An ID omat already has is refused when appending.
  data::OwnResult again =
      data::ImportOwnWords(path_, std::string(kHeader) + "20,taas,,,,,\r\n", ImportMode::Append);
  ASSERT_EQ(again.problems.size(), 1u);
  EXPECT_EQ(again.problems[0].line, 2);
  EXPECT_EQ(raw.Query("SELECT count(*) FROM omat")[0][0], "4");
}

TEST_F(OwnCsvTest, DatabaseFailuresCarryTheEnginesNumber) {
  std::string csv;
  data::OwnResult missing = data::ExportOwnWords(dir_.File("NONE.MDB"), csv);
  EXPECT_EQ(missing.error, SQLITE_CANTOPEN);
  // Exporting from a missing database must not leave a new empty file behind.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("NONE.MDB")));

  Raw other(path_);
  // Holds the write lock on a second connection, so that the import cannot start its own
  // transaction.
  ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  data::OwnResult locked =
      data::ImportOwnWords(path_, std::string(kHeader) + "1,a,,,,,\r\n", ImportMode::Replace);
  // The low byte is SQLite's primary result code; the mask also accepts an extended form of
  // SQLITE_BUSY.
  EXPECT_EQ(locked.error & 0xff, SQLITE_BUSY);
  // The lock has to go before OmatRows can read the table through another connection.
  other.Exec("ROLLBACK");
  EXPECT_TRUE(OmatRows(path_).empty());
}

}  // namespace
