// SPDX-License-Identifier: GPL-3.0-or-later
#include "owncsv/owncsv.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "fixture.h"

namespace {

using fixture::AddWord;
using fixture::Raw;
using owncsv::ImportMode;

const char* kHeader = "ID,kieli1,kieli2,kieli3,kieli4,kieli5,kieli6\r\n";

// Every row of omat, each field in SQL literal form, so that a null and an
// empty text differ.
std::vector<std::vector<std::string>> OmatRows(const std::string& path) {
  Raw raw(path);
  // The rowid settles the order of rows with equal IDs, so two results can be compared directly.
  return raw.Query(
      "SELECT quote(ID), quote(kieli1), quote(kieli2), quote(kieli3), quote(kieli4), quote(kieli5), "
      "quote(kieli6) FROM omat ORDER BY ID, rowid");
}

// Binary mode keeps the \r\n line ends that the tests compare. A file that cannot be opened gives
// an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

class OwnCsvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("PRO.MDB");
    fixture::MakeDictionary(path_);
  }
  // Imports csv text through a file of the temporary folder.
  owncsv::OwnResult Import(const std::string& db, const std::string& csv, ImportMode mode) {
    const std::string file = dir_.File("in.csv");
    // The stream is a temporary that is closed at the end of this statement, so the whole text is
    // on disk before the import opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << csv;
    return owncsv::ImportOwnWords(db, file, mode);
  }
  // Exports omat of db; the CSV text, or "<failed>".
  std::string Export(const std::string& db, owncsv::OwnResult& r) {
    const std::string file = dir_.File("out.csv");
    // Without this, the file of an earlier export could be taken for the result of this one.
    std::remove(file.c_str());
    r = owncsv::ExportOwnWords(db, file);
    return r.ok() ? ReadFile(file) : "<failed>";
  }
  fixture::TempDir dir_;
  std::string path_;
};

TEST_F(OwnCsvTest, ExportAndImportGiveBackTheSameRows) {
  {
    Raw raw(path_);
    // Row 12 goes in before row 3, while the CSV must come out in order of ID.
    AddWord(raw, "omat", 12, {"talo", "house, home", "hus", "Haus \"klein\"", "maja", "дом"});
    // Holds the values that are easily lost on the way: a line break, an empty text beside a null,
    // and blanks at both ends.
    AddWord(raw, "omat", 3, {"kaksi\nrivi\u00e4", "", std::nullopt, " blank ", "ä", "ёлка"});
  }
  owncsv::OwnResult out;
  const std::string csv = Export(path_, out);
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(out.rows, 2u);
  // An empty text is written as "" and a null as nothing, which is what lets the import tell them
  // apart. Commas, quotes and line breaks force quoting, and blanks do not.
  EXPECT_EQ(csv, std::string(kHeader) +
                     "3,\"kaksi\nrivi\u00e4\",\"\",, blank ,ä,ёлка\r\n"
                     "12,talo,\"house, home\",hus,\"Haus \"\"klein\"\"\",maja,дом\r\n");

  const std::string copy = dir_.File("COPY.MDB");
  fixture::MakeDictionary(copy);
  {
    Raw raw(copy);
    // Replace must remove this row, or the comparison at the end fails.
    AddWord(raw, "omat", 99, {"replaced"});
  }
  owncsv::OwnResult in = Import(copy, csv, ImportMode::Replace);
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
      {"ID of 64 bits", std::string(kHeader) + "9223372036854775807,a,,,,,\r\n", 2, "not a whole number"},
      {"ID too small", std::string(kHeader) + "-2147483649,a,,,,,\r\n", 2, "not a whole number"},
      {"ID of kaikki", std::string(kHeader) + "1,a,,,,,\r\n77,b,,,,,\r\n", 3, "already used in kaikki"},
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
    // This row shows that even Replace deletes nothing when the file has a bad row.
    AddWord(raw, "omat", 100, {"vanha"});
    // Takes ID 77 in the other table, for the case that expects a clash with kaikki.
    AddWord(raw, "kaikki", 77, {"sana"});
  }
  const auto before = OmatRows(path_);
  for (const Case& c : cases) {
    for (ImportMode mode : {ImportMode::Replace, ImportMode::Append}) {
      owncsv::OwnResult r = Import(path_, c.csv, mode);
      EXPECT_FALSE(r.ok()) << c.what;
      ASSERT_FALSE(r.problems.empty()) << c.what;
      // Only the first problem is compared, since one fault may lead to more.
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
  owncsv::OwnResult r = Import(path_, csv, ImportMode::Append);
  ASSERT_TRUE(r.ok()) << r.message << (r.problems.empty() ? "" : r.problems[0].message);
  EXPECT_EQ(r.rows, 3u);
  Raw raw(path_);
  // New numbers follow the highest ID of kaikki, omat and the file together: of 500, 20 and 600
  // that is 600. So uusi gets 601 although its row comes before the one with 600, and kolmas gets
  // 602.
  EXPECT_EQ(
      raw.Query("SELECT group_concat(ID || '=' || kieli1, ' ') FROM (SELECT * FROM omat ORDER BY ID)")[0][0],
      "20=oma 600=toinen 601=uusi 602=kolmas");

  // An ID omat already has is refused when appending.
  owncsv::OwnResult again = Import(path_, std::string(kHeader) + "20,taas,,,,,\r\n", ImportMode::Append);
  ASSERT_EQ(again.problems.size(), 1u);
  EXPECT_EQ(again.problems[0].line, 2);
  // Still the four rows of the first import; the refused one added nothing.
  EXPECT_EQ(raw.Query("SELECT count(*) FROM omat")[0][0], "4");
}

TEST_F(OwnCsvTest, DatabaseFailuresCarryTheEnginesNumber) {
  owncsv::OwnResult missing;
  Export(dir_.File("NONE.MDB"), missing);
  // A missing database must be reported, not created empty as a side effect of opening it.
  EXPECT_EQ(missing.error, SQLITE_CANTOPEN);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("NONE.MDB")));

  Raw other(path_);
  // A second connection holds the lock, so the import cannot get at the database.
  ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  owncsv::OwnResult locked = Import(path_, std::string(kHeader) + "1,a,,,,,\r\n", ImportMode::Replace);
  // The low byte is SQLite's primary code; the mask lets an extended form of the busy error pass
  // too.
  EXPECT_EQ(locked.error & 0xff, SQLITE_BUSY);
  EXPECT_NE(locked.message.find("database is locked"), std::string::npos) << locked.message;
  // The lock has to go first, because OmatRows opens a connection of its own.
  other.Exec("ROLLBACK");
  EXPECT_TRUE(OmatRows(path_).empty());
}

TEST_F(OwnCsvTest, RowsWithoutAnIdPastTheLast32BitNumberAreRefused) {
  {
    Raw raw(path_);
    AddWord(raw, "kaikki", 2147483646, {"viimeinen"});
  }
  owncsv::OwnResult r = Import(path_, std::string(kHeader) + ",yksi,,,,,\r\n,kaksi,,,,,\r\n,kolme,,,,,\r\n",
                               ImportMode::Replace);
  ASSERT_EQ(r.problems.size(), 2u);
  EXPECT_EQ(r.problems[0].line, 3);
  EXPECT_EQ(r.problems[1].line, 4);
  EXPECT_NE(r.problems[0].message.find("no free ID"), std::string::npos);
  EXPECT_TRUE(OmatRows(path_).empty());
}

TEST_F(OwnCsvTest, AFileOfBadRowsListsTheFirstThousandAndCountsTheRest) {
  std::string csv = kHeader;
  for (int i = 0; i < 1005; ++i) csv += "x,a,,,,,\r\n";
  const owncsv::OwnResult r = Import(path_, csv, ImportMode::Replace);
  ASSERT_EQ(r.problems.size(), 1000u);
  EXPECT_EQ(r.problems.back().line, 1001);
  EXPECT_NE(r.message.find("5 more bad rows"), std::string::npos) << r.message;
}

// An export that cannot write the whole file leaves the old one as it was:
// run in a child process whose file-size limit is smaller than the export.
TEST_F(OwnCsvTest, AnExportThatRunsOutOfRoomKeepsTheOldFile) {
  {
    Raw raw(path_);
    raw.Exec("BEGIN");
    // Each row takes at least 22 bytes in the CSV, so 400 rows come to more than twice the limit
    // of 4096 bytes set below.
    for (int id = 1; id <= 400; ++id) AddWord(raw, "omat", id, {"sana numero " + std::to_string(id)});
    raw.Exec("COMMIT");
  }
  const std::string target = dir_.File("own.csv");
  const std::string old = std::string(kHeader) + "1,vanha,,,,,\r\n";
  std::ofstream(target, std::ios::binary) << old;

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{4096, 4096};
    // The limit holds for the child alone. Passing it raises SIGXFSZ, which ends a process by
    // default; only where that signal is ignored, blocked or handled does the write fail with
    // "File too large".
    setrlimit(RLIMIT_FSIZE, &limit);
    const owncsv::OwnResult r = owncsv::ExportOwnWords(path_, target);
    // The exit status carries the result to the parent: 0 for an export that succeeded, 3 for the
    // expected failure, 4 for another one. _exit skips the fixture's destructors, which belong to
    // the parent.
    _exit(r.ok() ? 0 : r.message.find("File too large") != std::string::npos ? 3 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(ReadFile(target), old);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path())) names.push_back(e.path().filename());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"PRO.MDB", "own.csv"})) << "no temporary file is left";

  // Without the limit the same export replaces the file.
  owncsv::OwnResult r = owncsv::ExportOwnWords(path_, target);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(r.rows, 400u);
  EXPECT_NE(ReadFile(target).find("400,sana numero 400,"), std::string::npos);
}

}  // namespace
