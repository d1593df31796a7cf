// SPDX-License-Identifier: GPL-3.0-or-later
// polyglotta-lookup run as a process in a folder the test prepares.
#include "text/codepage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/dictionary_files.h"
#include "support/faulty_files.h"

namespace {

// Runs the lookup tool as a child process in a test's own folder and checks its exit status and
// both output streams. A test prepares PRO.MDB there, or leaves it out, and RunTool then starts
// the tool with that folder as its working directory and gathers the result. The tests expect
// status 0 for a finished lookup, even one without an exact match, 1 for a database that cannot be
// read and 2 for bad arguments. A status of -1 means that the child could not be started or did
// not exit by itself.
struct ToolRun {
  int status = -1;
  std::string out, err;
};

// Reads to the end of the file and closes the descriptor it was given. After a failed open, fd is
// -1, the first read fails and the result is empty, so a missing file looks like empty output.
std::string Slurp(int fd) {
  std::string s;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<std::size_t>(n));
  close(fd);
  return s;
}

// Runs the tool in folder with args; stdout and stderr go to files, so a
// long output never blocks the child.
ToolRun RunTool(const std::filesystem::path& folder, const std::vector<std::string>& args) {
  const std::string outPath = (folder / "out.txt").string(), errPath = (folder / "err.txt").string();
  std::vector<char*> argv;
  std::string tool = POLYGLOTTA_LOOKUP_TOOL;
  argv.push_back(tool.data());
  // execv wants writable char pointers, so argv points into these copies and into tool. Neither
  // may change once the pointers are taken.
  std::vector<std::string> copies = args;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  ToolRun r;
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The two files are opened before chdir, so a relative folder still resolves. A failed step
    // exits with 127, a status no test expects, and _exit keeps the child from running the exit
    // handlers it shares with the test process.
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(folder.c_str()) != 0) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  // Waiting comes before reading, so both files are complete. A failed fork or a child ended by a
  // signal leaves -1.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  r.out = Slurp(open(outPath.c_str(), O_RDONLY));
  r.err = Slurp(open(errPath.c_str(), O_RDONLY));
  return r;
}

// Gives the Cyrillic words of the fixture as codes of their own table. ASCII words need no
// conversion, and äiti goes through the Western table instead.
std::string Ru(std::string_view utf8) {
  return text::Utf8ToCodes(utf8, text::CodePage::Cyrillic1251);
}

class LookupTool : public ::testing::Test {
 protected:
  // Four dictionary entries and one own word, 1001, which the tool marks with %. The own word
  // sorts between talo and talvi, so a list must merge both sources to show it in its place.
  void WriteFixture() {
    ASSERT_NO_THROW(fixture::MakeDictionary(
        (dir_.path() / "PRO.MDB").string(),
        {
            {1, {"talo", "house", "hus", "Haus", "maja", Ru("дом")}},
            {2, {"talvi", "winter", "vinter", "Winter", "talv", Ru("зима")}},
            {3, {"kissa", "cat", "katt", "Katze", "kass", Ru("кошка")}},
            {4,
             {text::Utf8ToCodes("äiti", text::CodePage::Western1252), "mother", "mor", "Mutter", "ema",
              Ru("мать")}},
        },
        {{1001, {"talonpoika", "peasant", "bonde", "Bauer", "talupoeg", Ru("крестьянин")}}}));
  }
  fixture::TempDir dir_;
};

// The capital in Talo does not hinder the match. The list starts at the match, so kissa, which
// sorts before it, is absent, and äiti comes last because ä sorts after the plain letters.
TEST_F(LookupTool, PrintsTheFourListsTheBoxesAndTheEntry) {
  WriteFixture();
  const ToolRun r = RunTool(dir_.path(), {"Talo"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "     ID    1 Finska      2 Engelska  3 Svenska  4 Tyska\n"
            "0    1     talo          house       hus        Haus\n"
            "1    1001  talonpoika %  peasant %   bonde %    Bauer %\n"
            "2    2     talvi         winter      vinter     Winter\n"
            "3    4     äiti          mother      mor        Mutter\n"
            "box        talo          house       hus        Haus\n"
            "current entry: 1\n");
}

// Through Voikko, the Finnish analyser the program opens on first use.
TEST_F(LookupTool, SaysWhichBaseFormItUsedAndNoBaseFormsGivesThePlainLookup) {
  // The inflected word gives the same rows as talo itself. Only the first box differs: it keeps
  // the typed form.
  WriteFixture();
  ToolRun r = RunTool(dir_.path(), {"Talossa"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "base form: talo (voikko)\n"
            "     ID    1 Finska      2 Engelska  3 Svenska  4 Tyska\n"
            "0    1     talo          house       hus        Haus\n"
            "1    1001  talonpoika %  peasant %   bonde %    Bauer %\n"
            "2    2     talvi         winter      vinter     Winter\n"
            "3    4     äiti          mother      mor        Mutter\n"
            "box        talossa       house       hus        Haus\n"
            "current entry: 1\n");

  // With the option the typed form is looked up as it stands: no entry matches, so the other boxes
  // show ? and the current entry is 0.
  r = RunTool(dir_.path(), {"--no-base-forms", "Talossa"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("base form"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("box      talossa   ?           ?          ?\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("current entry: 0 (no exact match)\n"), std::string::npos) << r.out;

  // A base form that is no entry (koira) leaves the plain lookup.
  r = RunTool(dir_.path(), {"koirissa"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("base form"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("current entry: 0 (no exact match)\n"), std::string::npos) << r.out;
}

TEST_F(LookupTool, ConvertsEachPanelWithItsLanguagesTable) {
  // The arguments are the word, the panel it is typed into, the languages of the four panels and
  // one more number. Here panel 2 has language 6, Russian.
  WriteFixture();
  // Typed into the Russian panel 2; panel 4 shows Finnish.
  const ToolRun r = RunTool(dir_.path(), {"Мать", "2", "2", "6", "3", "1", "10"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("мать"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("äiti"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("current entry: 4\n"), std::string::npos) << r.out;
}

TEST_F(LookupTool, FailsClearlyWithoutPromdbOrWithBadArguments) {
  ToolRun r = RunTool(dir_.path(), {"talo"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.out.empty());
  EXPECT_NE(r.err.find("cannot open"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("PRO.MDB"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("no such file"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "PRO.MDB"));  // none is created

  {
    std::FILE* f = std::fopen((dir_.path() / "PRO.MDB").c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("not a database, just text that is long enough to be read as a header\n", f);
    std::fclose(f);
  }
  r = RunTool(dir_.path(), {"talo"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("(error 26: file is not a database)"), std::string::npos) << r.err;
  // The text file has to go before WriteFixture builds a real database under the same name.
  std::filesystem::remove(dir_.path() / "PRO.MDB");

  WriteFixture();
  // PRO.MDB is valid by now, so status 2 can come only from the arguments: no word or an empty
  // one, panel 5 of four, three languages instead of four, language 7 of six, a final 0, a panel
  // that is no number, and one argument too many.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {""},
      {"talo", "5"},
      {"talo", "1", "1", "2", "3"},
      {"talo", "1", "1", "2", "3", "7"},
      {"talo", "1", "1", "2", "3", "4", "0"},
      {"talo", "x"},
      {"talo", "1", "1", "2", "3", "4", "10", "extra"},
  };
  for (const auto& args : bad) {
    r = RunTool(dir_.path(), args);
    EXPECT_EQ(r.status, 2) << args.size();
    EXPECT_FALSE(r.err.empty()) << args.size();
  }
}

// A damaged or locked PRO.MDB is told with the engine's number and text and
// exit status 1, never as a word that is not there.
TEST_F(LookupTool, EngineErrorsFailWithTheirNumberAndText) {
  WriteFixture();
  const std::string path = (dir_.path() / "PRO.MDB").string();
  {
    // The lock is held only within this block, so the next run meets the damage and not error 5.
    fixture::ExclusiveLock lock(path);
    const ToolRun r = RunTool(dir_.path(), {"talo"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("(error 5: database is locked)"), std::string::npos) << r.err;
  }
  // Only the index on the Finnish column is damaged. A lookup typed in Finnish needs it and fails.
  fixture::DamageBtree(path, "kaikki_Kieli1");
  ToolRun r = RunTool(dir_.path(), {"talo"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.err.find("error 11: database disk image is malformed"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("talonpoika %"), std::string::npos) << "the own words read before are printed";
  // Panel 1 is English here, so the search goes by another index and succeeds, although panel 2
  // shows Finnish.
  r = RunTool(dir_.path(), {"house", "1", "2", "1", "3", "4"});
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
