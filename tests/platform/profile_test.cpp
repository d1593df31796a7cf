// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile.h"

#include "platform/profile_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// Tests reading and writing INI settings at three levels: functions on a text, an object that
// holds a text and saves it once, and calls that go to a file each time. The text tests are tables
// of inputs and exact results. The others use this fixture, a new folder per test with one INI
// path. They check the bytes left on disk, the file's mode and owner, and by counting entries that
// no temporary file stays. Limits, signals and other user rights are tried in a child process
// where they could harm the run.
class ProfileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "profile_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "GLOSSA.INI").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Binary mode keeps CR, LF and other control bytes exactly as given. The file is closed when the
  // statement ends.
  void Put(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
  std::string Contents() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Reads through a buffer one byte longer than the size it announces. With size 128, the byte at
  // index 128 must still be "#" afterwards, which shows that nothing was written past the end.
  std::string Get(std::string_view section, std::string_view key, std::string_view def = "DEF",
                  std::size_t size = 128) {
    std::string buffer(size + 1, '#');
    const std::size_t n = GetPrivateProfileString(section, key, def, buffer.data(), size, path_);
    // The returned length does not count the closing NUL, so the NUL must stand exactly there.
    EXPECT_EQ(buffer[n], '\0');
    EXPECT_EQ(buffer[size], '#') << "wrote past the buffer";
    return buffer.substr(0, n);
  }
  std::size_t EntriesInDir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(ProfileOnDisk, DefaultWhenFileSectionOrKeyIsMissing) {
  EXPECT_EQ(Get("Settings", "OnTop"), "DEF");
  EXPECT_EQ(Get("Settings", "OnTop", "Zarya  "), "Zarya");  // trailing blanks of a default are dropped
  Put("[Other]\nOnTop=1\n[Settings]\nListLength=5\n");
  EXPECT_EQ(Get("Settings", "OnTop"), "DEF");
  EXPECT_EQ(Get("Missing", "ListLength"), "DEF");
  EXPECT_EQ(Get("Settings", "ListLength"), "5");
}

// The size includes the closing NUL: 4 leaves room for "abc", 7 for all of "abcdef", and 1 for the
// NUL alone. A default is cut in the same way.
TEST_F(ProfileOnDisk, ValueIsCutToTheBufferLessOne) {
  Put("[S]\nk=abcdef\n");
  EXPECT_EQ(Get("S", "k", "", 4), "abc");
  EXPECT_EQ(Get("S", "k", "", 7), "abcdef");
  EXPECT_EQ(Get("S", "nokey", "longdefault", 5), "long");
  EXPECT_EQ(Get("S", "k", "", 1), "");
  char untouched = '#';
  // With size 0 there is no room even for the NUL, so the buffer must not be touched.
  EXPECT_EQ(GetPrivateProfileString("S", "k", "", &untouched, 0, path_), 0u);
  EXPECT_EQ(untouched, '#');
}

TEST(FindProfileValue, ReadsTheWayTheFileMeansIt) {
  // One file with the reading rules side by side: keys before the first header belong to no
  // section, a pair of quotes is dropped but a single one kept, and the first of two equal keys
  // wins. Sections of the same name count as one, so "Late" is found under the second. Names
  // ignore case for 8-bit letters too: byte E4 matches C4.
  const std::string file =
      "k=before any section\r\n"
      "; k=commented\r\n"
      "[ Settings ]\r\n"
      "  CyrFontName \t=  Arial Cyr  \r\n"
      "noequals\r\n"
      "Quoted=\"  kept blanks \"\r\n"
      "Half='x\r\n"
      "Empty=\r\n"
      "dup=first\r\n"
      "DUP=second\r\n"
      "[\xE4pple]\n"
      "\xC5=8bit\xFF\n"
      "[settings]\n"
      "Late=in a second section of the same name\n"
      "[Last]\n"
      "NoNewline=end";
  struct Case {
    const char* section;
    const char* key;
    // Nothing means that the key is absent; an empty text means that it is there without a value.
    // "noequals" counts as absent.
    std::optional<std::string> want;
  } cases[] = {
      {"Settings", "CyrFontName", "Arial Cyr"},
      {"settings", "cyrfontname", "Arial Cyr"},
      {" Settings ", " CyrFontName ", "Arial Cyr"},
      {"Settings", "k", std::nullopt},
      {"Settings", "noequals", std::nullopt},
      {"Settings", "Quoted", "  kept blanks "},
      {"Settings", "Half", "'x"},
      {"Settings", "Empty", ""},
      {"Settings", "dup", "first"},
      {"Settings", "Late", "in a second section of the same name"},
      {"\xC4PPLE", "\xE5", "8bit\xFF"},
      {"Last", "NoNewline", "end"},
      {"Missing", "k", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = FindProfileValue(file, c.section, c.key);
    EXPECT_EQ(got ? std::optional<std::string>(*got) : std::nullopt, c.want) << c.section << "/" << c.key;
  }
}

// Line ends, NUL and ^Z as the system's own reader takes them.
TEST(FindProfileValue, CrAloneEndsALineNulEndsAValueCtrlZIsABlank) {
  struct Case {
    const char* name;
    // A view with its own length, because some rows hold a NUL inside the text. A plain C string
    // would end there and lose the line after it.
    std::string_view file;
    std::string_view key;
    std::optional<std::string_view> want;
  } cases[] = {
      {"CR-only lines", "[S]\rA=1\rB=2\r", "B", "2"},
      {"CR-only lines, first key", "[S]\rA=1\rB=2\r", "A", "1"},
      {"CR-only header ends before a key", "[T]\rA=t\r[S]\rA=s", "A", "s"},
      {"CR before CRLF", "[S]\r\r\nA=1\r\r\nB=2\r\n", "B", "2"},
      {"NUL ends the value", "[S]\nA=ab\0cd\nB=2\n"sv, "A", "ab"},
      {"the line after a NUL still counts", "[S]\nA=ab\0cd\nB=2\n"sv, "B", "2"},
      {"blanks before a NUL are trimmed, quotes dropped", "[S]\nA= \"x y\" \0z\n"sv, "A", "x y"},
      {"trailing ^Z stripped", "[S]\nk2=c\x1A\n", "k2", "c"},
      {"^Z at the end of the file stripped", "[S]\nk2=c\x1A", "k2", "c"},
      {"^Z mixed with blanks around a value", "[S]\nA= \x1A v\x1A \x1A\n", "A", "v"},
      {"^Z inside a value kept",
       "[S]\nA=a\x1A"
       "b\n",
       "A",
       "a\x1A"
       "b"},
      {"quotes inside ^Z dropped", "[S]\nA=\"x \"\x1A\n", "A", "x "},
      {"^Z around a key",
       "[S]\n\x1A"
       "A\x1A=1\n",
       "A", "1"},
      {"^Z around a header", "\x1A[S]\x1A\nA=1\n", "A", "1"},
      {"a value of ^Z only is empty", "[S]\nA=\x1A\n", "A", ""},
      {"a tab is a blank", "[S]\n\tA\t=\t1\t\n", "A", "1"},
  };
  for (const Case& c : cases) {
    const auto got = FindProfileValue(c.file, "S", c.key);
    EXPECT_EQ(got, c.want) << c.name;
  }
}

// A value is replaced where it stands, with the key's spelling and the spacing around "=" kept. A
// new key goes directly after the last key of the first matching section, ahead of blank lines and
// comments. A new section goes to the end, with a blank line before it unless there is one. Added
// lines take the file's own line end, LF, CRLF or CR.
TEST(SetProfileValue, ChangesOneLineAndKeepsTheRest) {
  struct Case {
    const char* name;
    // A view, since one row holds a NUL. In that row everything up to the line end is replaced,
    // not just the part that a reader would see.
    std::string_view before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  } cases[] = {
      {"new file", "", "Settings", "OnTop", "-1", "[Settings]\nOnTop=-1\n"},
      {"replaced where it stands, spacing kept", "[S]\n A = 1 \nB=2\n", "s", "a", "9", "[S]\n A = 9\nB=2\n"},
      {"empty value", "[S]\nA=1\n", "S", "A", "", "[S]\nA=\n"},
      {"blanks of a new value do not pile up", "[S]\nA= 1\n", "S", "A", "  2", "[S]\nA= 2\n"},
      {"after the last key, before trailing blanks", "[S]\nA=1\n\n\n[T]\nx=1\n", "S", "B", "2",
       "[S]\nA=1\nB=2\n\n\n[T]\nx=1\n"},
      {"after the last key, before a comment", "[S]\nA=1\n; about T\n[T]\n", "S", "B", "2",
       "[S]\nA=1\nB=2\n; about T\n[T]\n"},
      {"section with only a header", "[S]\n[T]\n", "S", "B", "2", "[S]\nB=2\n[T]\n"},
      {"missing final newline", "[S]\nA=1", "S", "B", "2", "[S]\nA=1\nB=2\n"},
      {"new section at the end", "; top\n[T]\nx=1\n", "S", "k", "v", "; top\n[T]\nx=1\n\n[S]\nk=v\n"},
      {"new section, no final newline", "[T]\nx=1", "S", "k", "v", "[T]\nx=1\n\n[S]\nk=v\n"},
      {"new section after a blank line", "[T]\nx=1\n\n", "S", "k", "v", "[T]\nx=1\n\n[S]\nk=v\n"},
      {"CRLF file", "[S]\r\nA=1\r\n", "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
      {"CRLF replaced", "[S]\r\nA=1\r\nB=2\r\n", "S", "A", "x", "[S]\r\nA=x\r\nB=2\r\n"},
      {"key before the first section is not in it", "k=0\n[S]\n", "S", "k", "v", "k=0\n[S]\nk=v\n"},
      {"first of two same sections", "[S]\na=1\n[T]\n[s]\nb=1\n", "S", "c", "3",
       "[S]\na=1\nc=3\n[T]\n[s]\nb=1\n"},
      {"8-bit names without regard to case", "[\xE4]\n\xF6=1\n", "\xC4", "\xD6", "\xFF",
       "[\xE4]\n\xF6=\xFF\n"},
      {"CR-only file replaced", "[S]\rA=1\r; c\r", "S", "A", "2", "[S]\rA=2\r; c\r"},
      {"CR-only file, new key", "[S]\rA=1\r; c\r", "S", "B", "2", "[S]\rA=1\rB=2\r; c\r"},
      {"CR-only file, new section", "[T]\rx=1", "S", "k", "v", "[T]\rx=1\r\r[S]\rk=v\r"},
      {"CR before CRLF is a line of its own", "[S]\r\nA=1\r\r\n", "S", "B", "2", "[S]\r\nA=1\rB=2\r\n\r\n"},
      {"a value with a NUL is replaced whole", "[S]\nA=a\0b\nB=2\n"sv, "S", "A", "x", "[S]\nA=x\nB=2\n"},
      {"^Z around a replaced value and on a line of its own",
       "[S]\n\x1A"
       "A=\x1A"
       "1\x1A\n\x1A\n",
       "S", "A", "2",
       "[S]\n\x1A"
       "A=\x1A"
       "2\n\x1A\n"},
      {"a line of ^Z is blank: a new key goes before it", "[S]\nA=1\n\x1A\n", "S", "B", "2",
       "[S]\nA=1\nB=2\n\x1A\n"},
      {"a new section after a line of ^Z", "[T]\nx=1\n\x1A", "S", "k", "v", "[T]\nx=1\n\x1A\n[S]\nk=v\n"},
  };
  for (const Case& c : cases) {
    const auto got = SetProfileValue(c.before, c.section, c.key, c.value);
    // Stops before the result is dereferenced if the change was refused.
    ASSERT_TRUE(got) << c.name;
    EXPECT_EQ(*got, c.after) << c.name;
  }
}

// Each row would be read back as something else: a line end starts a new line, "]" closes the
// header early, "=" splits the key, and ";" makes a comment. "[x" with the value "]" would give
// the line "[x=]", which looks like a header. Blank names and NUL are refused too.
TEST(SetProfileValue, RefusesWhatWouldNotStayOneLine) {
  struct Case {
    std::string_view section;
    std::string_view key;
    std::string_view value;
  } cases[] = {
      {"S", "k", "a\nInjected=1"},
      {"S", "k", "a\r"},
      {"S\n[T", "k", "v"},
      {"S]x", "k", "v"},
      {"S", "k\nx", "v"},
      {"S", "a=b", "v"},
      {"S", "[x", "]"},
      {"S", ";k", "v"},
      {"", "k", "v"},
      {"S", "  ", "v"},
      {"S", "k", "a\0b"sv},
      {"S", "k\0"sv, "v"},
      {"S\0"sv, "k", "v"},
  };
  for (const Case& c : cases) EXPECT_FALSE(SetProfileValue("[S]\nk=1\n", c.section, c.key, c.value)) << c.key;
}

TEST_F(ProfileOnDisk, WriteCreatesTheFileAndKeepsEveryOtherByte) {
  // Neither file nor section exists yet; the second write must find the section made by the first.
  ASSERT_TRUE(WritePrivateProfileString("Settings", "ListLength", "10", path_));
  ASSERT_TRUE(WritePrivateProfileString("Settings", "OnTop", "0", path_));
  EXPECT_EQ(Contents(), "[Settings]\nListLength=10\nOnTop=0\n");

  // A comment, an unknown key, bytes beyond ASCII, blanks at a line's end and an empty line: none
  // of it concerns the settings, and all of it must come back unchanged.
  const std::string kept = "; own notes\r\n[Other]\r\nUnknown = \xE5\xE4\xF6 \r\n\r\n";
  Put(kept + "[Settings]\r\nOnTop=0\r\n");
  ASSERT_TRUE(WritePrivateProfileString("settings", "ONTOP", "-1", path_));
  ASSERT_TRUE(WritePrivateProfileString("Settings", "qtDest", "2", path_));
  // The key was written as "ONTOP" but keeps the spelling of the file, and the new key takes the
  // CRLF of its neighbours.
  EXPECT_EQ(Contents(), kept + "[Settings]\r\nOnTop=-1\r\nqtDest=2\r\n");
  EXPECT_EQ(Get("Settings", "ontop"), "-1");
  EXPECT_EQ(EntriesInDir(), 1u) << "a temporary file was left behind";
}

TEST_F(ProfileOnDisk, WriteKeepsModeAndSymbolicLink) {
  Put("[S]\nk=1\n");
  // A mode of 0640, to be found again on the file after it is replaced through the link.
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string link = (dir_ / "link.ini").string();
  fs::create_symlink(path_, link);
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", link));
  // Had the link itself been replaced, it would now be a regular file and the old text would still
  // stand at the path.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(), "[S]\nk=2\n");
  EXPECT_EQ(fs::status(path_).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ProfileOnDisk, FailedWriteReportsFalseAndLeavesTheOldFile) {
  // No folder, or a file where the folder should be.
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", (dir_ / "missing" / "GLOSSA.INI").string()));
  Put("[S]\nk=old\n");
  // The existing INI file is used as if it were a folder.
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", path_ + "/GLOSSA.INI"));
  // A folder where the file should be: it cannot be read, so it is not replaced.
  fs::create_directory(dir_ / "sub");
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", (dir_ / "sub").string()));
  EXPECT_TRUE(fs::is_directory(dir_ / "sub"));
  fs::remove(dir_ / "sub");
  // A refused value leaves the file alone.
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v\n[S]\nk=x", path_));

  // A full disk, even for root: a file-size limit below the new file's size
  // makes the write of the temporary file fail part way.
  const std::string old = "[S]\nk=old\n" + std::string(100, ';') + "\n";
  Put(old);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Ignoring the signal turns the breach of the limit into a failed write; by default the signal
  // would end the test program.
  auto* savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // The old text has 111 bytes and the limit is 115. A value of 64 letters in place of 3 makes
  // 172, so the write starts and fails part way. Only the soft limit is lowered, since an ordinary
  // user could not raise a hard one again.
  small.rlim_cur = old.size() + 4;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later, once the limit and the signal handling are restored,
  // because they hold for the whole process.
  const bool written = WritePrivateProfileString("S", "k", std::string(64, 'n'), path_);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(Contents(), old);
  EXPECT_EQ(EntriesInDir(), 1u) << "a temporary file was left behind";
}

// Runs body in a child process; its exit code, or 128 + the signal that
// ended it.
int InChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  // Leaves without running the exit handlers or flushing the output buffers that the child has
  // copied from the test program.
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An end by signal 9, for example, gives 137, which the exit codes used by these tests cannot be
  // confused with.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The usual user and group id of nobody on Linux.
constexpr uid_t kNobody = 65534;

// Sets on the object, one after the other, must leave the text that single
// writes in the same order leave, and the index must find what a fresh
// reading of that text finds.
TEST(ProfileText, ManySetsGiveTheTextOfSingleWrites) {
  // An empty text, a plain one, a CRLF file without a final line end, a CR-only file with the
  // section twice, and one with noise lines and a key repeated in another case. Added or changed
  // lines move what follows, which an index must take into account.
  const std::string_view files[] = {
      "",
      "[Settings]\nOnTop=0\n",
      "; c\r\n[Other]\r\nOnTop=1\r\n[settings]\r\nListLength=5\r\n\r\n[Tail]\r\ny=2",
      "[Settings]\rqtDest=9\r; c\r[Settings]\rOnTop=7\r",
      "noise\n[Settings]\nnoequals\nLanguage1 = \"3\" \nlanguage1=4\n[T]\nCyrFontName=x",
  };
  // The order matters: "LISTLENGTH" comes last and must change the line that "ListLength" wrote,
  // from 25 to 10. The value with a line end must be refused and leave the text as it was.
  const std::pair<std::string_view, std::string_view> sets[] = {
      {"CyrFontName", "Arial Cyr"},
      {"ListLength", "25"},
      {"Language1", "1"},
      {"Language2", "  2"},
      {"Language3", "3"},
      {"Language4", ""},
      {"OnTop", "-1"},
      {"qtSource", "bad\n"},
      {"qtDest", "2"},
      {"LISTLENGTH", "10"},
  };
  const std::string_view probes[] = {"CyrFontName", "ListLength", "Language1", "Language4",
                                     "OnTop",       "qtDest",     "y",         "noequals"};
  for (const std::string_view file : files) {
    ProfileText object{std::string(file)};
    std::string single(file);
    for (const auto& [key, value] : sets) {
      const auto next = SetProfileValue(single, "Settings", key, value);
      // Object and function must agree on refusals as well, and after one both texts stay as they
      // were.
      EXPECT_EQ(object.Set("Settings", key, value), next.has_value()) << file << " / " << key;
      if (next) single = *next;
      // Ends the test at the first difference, since each later set would build on it.
      ASSERT_EQ(object.text(), single) << file << " / " << key;
      for (const std::string_view section : {"Settings", "Other", "Tail"}) {
        for (const std::string_view probe : probes) {
          // Looks up keys that were set, keys only the files hold and one line without "=", in
          // sections that may be absent, so both sides must also agree on what is missing.
          EXPECT_EQ(object.Find(section, probe), FindProfileValue(single, section, probe))
              << file << " / after " << key << " / " << section << " " << probe;
        }
      }
    }
  }
}

TEST_F(ProfileOnDisk, ObjectLoadsOnceAndSavesOnceWithEveryKey) {
  Put("[Settings]\nOnTop=0\n");
  ProfileFile file(path_);
  Put("[Settings]\nOnTop=5\n");  // changed after loading: the object keeps what it read
  char buffer[8];
  EXPECT_EQ(file.GetString("Settings", "OnTop", "", buffer, sizeof buffer), 1u);
  EXPECT_STREQ(buffer, "0");

  // Static, so that the lambda below can use them without a capture.
  static int checks;
  static WriteAccessCheck real;
  checks = 0;
  // Counts and then asks the check that was in place before, so rights are still judged for real.
  // The old check is stored by this same statement, before a save can call the new one.
  real = SetWriteAccessCheck([](const std::string& p) { return ++checks, real(p); });
  EXPECT_TRUE(file.SetString("Settings", "OnTop", "-1"));
  EXPECT_TRUE(file.SetString("Settings", "ListLength", "20"));
  EXPECT_TRUE(file.SetString("Other", "x", "1"));
  EXPECT_EQ(Contents(), "[Settings]\nOnTop=5\n") << "nothing is written before Save";
  EXPECT_TRUE(file.Save());
  // The check runs once per replacement, so its count shows how often the file was written.
  EXPECT_EQ(checks, 1) << "one replacement for every key";
  // The text comes from what was loaded plus the three changes. The "OnTop=5" written meanwhile is
  // overwritten, not merged.
  EXPECT_EQ(Contents(), "[Settings]\nOnTop=-1\nListLength=20\n\n[Other]\nx=1\n");
  EXPECT_TRUE(file.Save()) << "nothing left to write";
  EXPECT_EQ(checks, 1);
  // The counting check would otherwise stay in place after this test.
  SetWriteAccessCheck(nullptr);
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(ProfileOnDisk, AFileTheCheckRefusesIsNotReplaced) {
  Put("[S]\nk=old\n");
  const std::string link = (dir_ / "link.ini").string();
  fs::create_symlink(path_, link);
  static std::string checked;
  // Notes the path it was asked about and refuses it.
  const WriteAccessCheck real = SetWriteAccessCheck([](const std::string& p) { return checked = p, false; });
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "new", link));
  SetWriteAccessCheck(real);
  EXPECT_EQ(checked, path_) << "the check is made on the file the link points to";
  EXPECT_EQ(Contents(), "[S]\nk=old\n");
  // The file and the link, nothing else.
  EXPECT_EQ(EntriesInDir(), 2u) << "a temporary file was left behind";
  // A new file has nothing to check.
  SetWriteAccessCheck([](const std::string&) { return false; });
  // Succeeds although the check in place refuses everything.
  EXPECT_TRUE(WritePrivateProfileString("S", "k", "v", (dir_ / "NEW.INI").string()));
  SetWriteAccessCheck(nullptr);
}

// With the real check and real rights: as root the write runs in a child that
// has become nobody, since root may write any file.
TEST_F(ProfileOnDisk, AFileTheUserMayNotWriteIsNotReplacedThoughTheFolderAllows) {
  const bool root = ::geteuid() == 0;
  // Anyone may create and rename files here, so only the file's own rights can stand in the way.
  fs::permissions(dir_, fs::perms::all);
  struct Case {
    const char* name;
    fs::perms mode;
    bool ownedByOther;  // owned by root, written by nobody
    bool written;
  } cases[] = {
      {"read-only", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false, false},
      {"another user's", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read, true,
       false},
      {"own and writable", fs::perms::owner_read | fs::perms::owner_write, false, true},
  };
  for (const Case& c : cases) {
    // Only root can prepare a file that belongs to somebody else.
    if (c.ownedByOther && !root) continue;
    fs::remove(path_);
    Put("[S]\nk=old\n");
    if (root && !c.ownedByOther) {
      // Root has just created the file, so it is given to nobody, the user the child becomes.
      // Nobody is then the owner in the "read-only" and "own and writable" cases.
      ASSERT_EQ(::chown(path_.c_str(), kNobody, kNobody), 0);
    }
    fs::permissions(path_, c.mode);
    const int code = InChild([&] {
      // Group before user, because the right to change the group is lost with root. The code 3
      // fits neither expected result, so a failed switch fails the case.
      if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return 3;
      return WritePrivateProfileString("S", "k", "new", path_) ? 1 : 0;
    });
    EXPECT_EQ(code, c.written ? 1 : 0) << c.name;
    EXPECT_EQ(Contents(), c.written ? "[S]\nk=new\n" : "[S]\nk=old\n") << c.name;
    // A refused write leaves the mode alone and a successful one carries it over to the new file.
    EXPECT_EQ(fs::status(path_).permissions(), c.mode) << c.name;
    EXPECT_EQ(EntriesInDir(), 1u) << c.name << ": a temporary file was left behind";
  }
}

// A replacement is a new file and would belong to root, who writes it; owner, group and mode have
// to be taken from the old one.
TEST_F(ProfileOnDisk, WriteKeepsTheOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  Put("[S]\nk=1\n");
  ASSERT_EQ(::chown(path_.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
  ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", path_));
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
  // The mask leaves the permission bits and removes the file type, which is stored in the same
  // field.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Contents(), "[S]\nk=2\n");
}

// Opening a FIFO for reading normally waits until something writes to it, so a reader that does
// not look at the file type first would hang here.
TEST_F(ProfileOnDisk, AFifoReadsAsMissingAndIsNotWritten) {
  ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0);
  ::alarm(30);  // a hang ends the test instead of the run
  EXPECT_EQ(Get("S", "k"), "DEF");
  EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", path_));
  ProfileFile file(path_);
  // The object was made from something that could not be read as a file. It refuses changes, so
  // that saving cannot put a fresh file in the place of the FIFO.
  EXPECT_FALSE(file.SetString("S", "k", "v"));
  EXPECT_FALSE(file.Save());
  ::alarm(0);
  EXPECT_TRUE(fs::is_fifo(path_));
  EXPECT_EQ(EntriesInDir(), 1u);
}

TEST_F(ProfileOnDisk, AFileSizeLimitFailsTheWriteWithoutEndingTheProcess) {
  const std::string old = "[S]\nk=old\n" + std::string(100, ';') + "\n";
  Put(old);
  const int code = InChild([&] {
    // Unlike the test above, the signal is left at its default here, so the write itself must keep
    // the process alive. If it did not, the parent would see 128 plus the signal number.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit small{};
    // The hard limit may be lowered too, because the child ends with it.
    small.rlim_cur = small.rlim_max = old.size() + 4;
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 3;
    if (WritePrivateProfileString("S", "k", std::string(64, 'n'), path_)) return 1;
    // Asks for the current handling without changing it.
    struct sigaction now {};
    ::sigaction(SIGXFSZ, nullptr, &now);
    return now.sa_handler == SIG_DFL ? 0 : 2;  // the signal's own handling is back
  });
  EXPECT_EQ(code, 0) << "128 + " << SIGXFSZ << " is the end by SIGXFSZ";
  EXPECT_EQ(Contents(), old);
  EXPECT_EQ(EntriesInDir(), 1u) << "a temporary file was left behind";
}

TEST_F(ProfileOnDisk, AWriteRemovesOnlyStaleTemporaryFilesOfItsOwn) {
  Put("[S]\nk=1\n");
  // A minute past the age at which a temporary file counts as stale, to stay clear of the
  // boundary.
  const auto old = fs::file_time_type::clock::now() - std::chrono::seconds(kStaleTempSeconds + 60);
  auto make = [&](const std::string& name, bool aged) {
    std::ofstream(dir_ / name) << "x";
    if (aged) fs::last_write_time(dir_ / name, old);
  };
  make(".GLOSSA.INI.123.0.tmp", true);  // the one to go
  // The right name but just made, so it may belong to a write still going on.
  make(".GLOSSA.INI.124.0.tmp", false);
  make(".GLOSSA.INI.125.0.tmp", true);
  const int lockFd = ::open((dir_ / ".GLOSSA.INI.125.0.tmp").c_str(), O_RDONLY);
  // Old enough to go, but locked, as by a writer that is still at work. The lock belongs to this
  // open descriptor, so another opening of the file meets it even within one process.
  ASSERT_EQ(::flock(lockFd, LOCK_EX), 0);
  // Everything except the file numbered 123. Each remaining name misses one condition: age, lock,
  // file type, or a pattern of dot, exact file name, two numbers and "tmp".
  const std::set<std::string> kept = {
      "GLOSSA.INI",          ".GLOSSA.INI.124.0.tmp", ".GLOSSA.INI.125.0.tmp", ".GLOSSA.INI.x.0.tmp",
      "GLOSSA.INI.1.2.tmp",  ".OTHER.INI.1.2.tmp",    ".GLOSSA.INI.1.2.tmp~",  ".GLOSSA.INI.1..tmp",
      ".glossa.ini.1.2.tmp", ".GLOSSA.INI.9.9.tmp",   ".GLOSSA.INI.8.8.tmp",   "victim"};
  // All of these are old, so only their names can save them: a letter for a number, no leading
  // dot, another file's name, a trailing "~", a missing number, or lower case.
  for (const char* name : {".GLOSSA.INI.x.0.tmp", "GLOSSA.INI.1.2.tmp", ".OTHER.INI.1.2.tmp",
                           ".GLOSSA.INI.1.2.tmp~", ".GLOSSA.INI.1..tmp", ".glossa.ini.1.2.tmp", "victim"})
    make(name, true);
  // A folder with a fitting name and age must stay, since only regular files are removed.
  fs::create_directory(dir_ / ".GLOSSA.INI.9.9.tmp");
  fs::last_write_time(dir_ / ".GLOSSA.INI.9.9.tmp", old);
  // A link with a fitting name must stay, and so must the old file it points to.
  fs::create_symlink(dir_ / "victim", dir_ / ".GLOSSA.INI.8.8.tmp");

  ASSERT_TRUE(WritePrivateProfileString("S", "k", "2", path_));
  ::close(lockFd);
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
  // Comparing the whole set shows at once that the stale file is gone, that nothing else went, and
  // that this write left no temporary file of its own.
  EXPECT_EQ(names, kept);
  EXPECT_EQ(Contents(), "[S]\nk=2\n");
}

}  // namespace
}  // namespace platform
