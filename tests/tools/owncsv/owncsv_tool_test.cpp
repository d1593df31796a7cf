// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line program as a user runs it: arguments, exit status, files.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "fixture.h"

namespace {

using fixture::Raw;

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

class OwnCsvToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = dir_.File("PRO.MDB");
    fixture::MakeDictionary(db_);
    Raw raw(db_);
    fixture::AddWord(raw, "omat", 4, {"kissa", "cat", "katt", "Katze", "kass", "кошка"});
  }

  // Runs the program with args; returns its exit status, stderr in err_.
  // asUser: the user and group ID it runs as (only root can change them).
  int Run(const std::string& args, int asUser = -1) {
    const std::string errFile = dir_.File("stderr.txt");
    const std::string command = ShellQuote(OWNCSV_PROGRAM) + " " + args + " 2>" + ShellQuote(errFile);
    const pid_t child = ::fork();
    if (child == 0) {
      if (asUser >= 0 &&
          (::setgid(static_cast<gid_t>(asUser)) != 0 || ::setuid(static_cast<uid_t>(asUser)) != 0))
        ::_exit(120);
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(121);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    err_ = ReadFile(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fixture::TempDir dir_;
  std::string db_;
  std::string err_;
};

TEST_F(OwnCsvToolTest, ExportsAndImportsThroughFiles) {
  const std::string csv = dir_.File("own.csv");
  ASSERT_EQ(Run("export " + ShellQuote(db_) + " " + ShellQuote(csv)), 0) << err_;
  EXPECT_EQ(ReadFile(csv),
            "ID,kieli1,kieli2,kieli3,kieli4,kieli5,kieli6\r\n4,kissa,cat,katt,Katze,kass,кошка\r\n");

  std::ofstream(csv, std::ios::app) << ",koira,dog,hund,Hund,koer,собака\r\n";
  ASSERT_EQ(Run("import " + ShellQuote(db_) + " " + ShellQuote(csv)), 0) << err_;
  Raw raw(db_);
  EXPECT_EQ(raw.Query("SELECT group_concat(ID || kieli6, ' ') FROM (SELECT * FROM omat ORDER BY ID)")[0][0],
            "4кошка 5собака");
}

TEST_F(OwnCsvToolTest, ABadRowFailsWithItsLineAndLeavesOmatAlone) {
  const std::string csv = dir_.File("bad.csv");
  std::ofstream(csv, std::ios::binary) << "ID,kieli1,kieli2,kieli3,kieli4,kieli5,kieli6\r\n"
                                          "7,hyvä,,,,,\r\n"
                                          "8,huono\r\n";
  EXPECT_EQ(Run("import --append " + ShellQuote(db_) + " " + ShellQuote(csv)), 1);
  EXPECT_NE(err_.find("line 3:"), std::string::npos) << err_;
  Raw raw(db_);
  EXPECT_EQ(raw.Query("SELECT count(*) FROM omat")[0][0], "1");
}

TEST_F(OwnCsvToolTest, WrongUseAndMissingFilesFail) {
  EXPECT_EQ(Run(""), 2);
  EXPECT_EQ(Run("export " + ShellQuote(db_)), 2);
  EXPECT_EQ(Run("remove " + ShellQuote(db_) + " x.csv"), 2);
  EXPECT_EQ(Run("import " + ShellQuote(db_) + " " + ShellQuote(dir_.File("none.csv"))), 1);
  const std::string none = dir_.File("NONE.MDB");
  EXPECT_EQ(Run("export " + ShellQuote(none) + " " + ShellQuote(dir_.File("out.csv"))), 1);
  EXPECT_FALSE(std::filesystem::exists(none));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("out.csv")));
}

// A file the user may not write is not replaced, though the folder would let
// the program rename another over it. As root, which may write any file, the
// program runs as nobody over a file of root's.
TEST_F(OwnCsvToolTest, AnExportOverAFileTheUserMayNotWriteFailsAndLeavesItAsItWas) {
  namespace fs = std::filesystem;
  constexpr int kNobody = 65534;
  const bool root = ::geteuid() == 0;
  fs::permissions(dir_.path(), fs::perms::all);
  fs::permissions(
      db_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  const std::string out = dir_.File("out.csv");
  std::ofstream(out, std::ios::binary) << "old\r\n";
  ::chmod(out.c_str(), 0444);
  struct stat before {};
  ASSERT_EQ(::stat(out.c_str(), &before), 0);

  EXPECT_EQ(Run("export " + ShellQuote(db_) + " " + ShellQuote(out), root ? kNobody : -1), 1);
  EXPECT_EQ(err_, "polyglotta-owncsv: cannot write " + out + ": Permission denied\n");
  EXPECT_EQ(ReadFile(out), "old\r\n");
  struct stat after {};
  ASSERT_EQ(::stat(out.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_.path())) ++entries;
  EXPECT_EQ(entries, 3u) << "PRO.MDB, out.csv and stderr.txt; no temporary file";

  // A file the user may write is replaced with its owner, group and mode.
  if (!root) return;
  ASSERT_EQ(::chown(out.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
  ASSERT_EQ(Run("export " + ShellQuote(db_) + " " + ShellQuote(out)), 0) << err_;
  EXPECT_NE(ReadFile(out).find("kissa"), std::string::npos);
  ASSERT_EQ(::stat(out.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, static_cast<uid_t>(kNobody));
  EXPECT_EQ(after.st_gid, static_cast<gid_t>(kNobody));
  EXPECT_EQ(after.st_mode & 07777, 0640u);
}

}  // namespace
