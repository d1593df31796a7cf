// The command-line program as a user runs it: arguments, exit status, files.
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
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
  int Run(const std::string& args) {
    const std::string errFile = dir_.File("stderr.txt");
    const int status =
        std::system((ShellQuote(OWNCSV_PROGRAM) + " " + args + " 2>" + ShellQuote(errFile)).c_str());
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

}  // namespace
