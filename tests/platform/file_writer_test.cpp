// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_writer.h"

#include "platform/files.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Tests replacing, creating and appending to files on a real file system. Each test gets a new
// folder with one target path, which it fills, changes behind the writer's back or makes
// unwritable. It then checks the result, the error number and the text left behind. Counting the
// folder's entries shows whether a temporary file remained. Cases that need other rights or a size
// limit run in a forked child, which reports by exit code, so the test process keeps its own.
class FileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "file_writer_test.XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "out.csv").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The stream is a temporary, so the file is closed and complete when the statement ends.
  void Put(const std::string& content) const { std::ofstream(path_, std::ios::binary) << content; }
  std::string Contents() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::size_t EntriesInDir() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }

  fs::path dir_;
  std::string path_;
};

// What the target may be: each refusal names its cause, leaves what was there
// and no temporary file.
TEST_F(FileWriterTest, ARefusedTargetIsLeftAsItWas) {
  struct Case {  // NOLINT(clang-analyzer-optin.performance.Padding): fields in the order the rows read
    const char* name;
    Target target;
    const char* before;  // the file's text; nullptr: none; "/": a folder; "|": a FIFO
    int error;
  } cases[] = {
      {"a new file where one is", Target::New, "old", EEXIST},
      {"the file read before, gone", Target::Existing, nullptr, ENOENT},
      {"a folder", Target::Any, "/", EISDIR},
      {"a FIFO", Target::Any, "|", EINVAL},
  };
  for (const Case& c : cases) {
    // Clears whatever the case before left, be it a file, a folder or a FIFO.
    fs::remove_all(path_);
    const std::string before = c.before != nullptr ? c.before : "";
    if (before == "/") {
      fs::create_directory(path_);
    } else if (before == "|") {
      ASSERT_EQ(::mkfifo(path_.c_str(), 0644), 0);
    } else if (!before.empty()) {
      Put(before);
    }
    int error = 0;
    EXPECT_FALSE(ReplaceFile(path_, "new", c.target, &error)) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    if (before == "old") {
      EXPECT_EQ(Contents(), "old") << c.name;
    }
    // Only the target itself may be there, so a case that starts with nothing must end with
    // nothing.
    EXPECT_EQ(EntriesInDir(), before.empty() ? 0u : 1u) << c.name;
  }
}

// With the real check and real rights; as root in a child that has become
// nobody over a file of root's, since root may write any file.
TEST_F(FileWriterTest, AFileTheUserMayNotWriteIsRefusedThoughTheFolderAllows) {
  constexpr uid_t kNobody = 65534;
  const bool root = ::geteuid() == 0;
  // With the folder open to all, a replacement by renaming would succeed; the refusal has to come
  // from the file's own mode.
  fs::permissions(dir_, fs::perms::all);
  Put("old");
  // Nobody is neither owner nor group of root's file, so 0644 leaves it reading only. Without root
  // the user owns the file and must lose the write bit itself.
  ASSERT_EQ(::chmod(path_.c_str(), root ? 0644 : 0444), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    // The group goes first, since after giving up root the process may no longer change it.
    if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
    int error = 0;
    const bool written = ReplaceFile(path_, "new", Target::Any, &error);
    ::_exit(written ? 1 : error == EACCES ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Contents(), "old");
  EXPECT_EQ(EntriesInDir(), 1u);
}

// The path is free when the writer opens and taken before the commit. The commit has to notice
// this itself, at the last step.
TEST_F(FileWriterTest, ANewFileDoesNotReplaceOneMadeMeanwhile) {
  FileWriter file(path_);
  ASSERT_TRUE(file.ok());
  file.Write("mine");
  Put("another program's");
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(file.error(), EEXIST);
  EXPECT_EQ(Contents(), "another program's");
}

TEST_F(FileWriterTest, ASymbolicLinkStaysAndItsFileIsReplacedWithItsMode) {
  Put("old");
  // An unusual mode, so that finding it on the new file shows it was carried over and not a
  // default.
  ASSERT_EQ(::chmod(path_.c_str(), 0604), 0);
  const std::string link = (dir_ / "link.csv").string();
  fs::create_symlink(path_, link);
  EXPECT_TRUE(ReplaceFile(link, "new"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(), "new");
  EXPECT_EQ(fs::status(path_).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_EQ(EntriesInDir(), 2u);
}

// The recovery file's append: the header once, and a record that does not fit
// under a file-size limit leaves the file as it was, without ending the process.
TEST_F(FileWriterTest, AppendWritesTheHeaderOnceAndNeverHalfARecord) {
  ASSERT_TRUE(AppendToFile(path_, "head\n", "one\n"));
  ASSERT_TRUE(AppendToFile(path_, "head\n", "two\n"));
  EXPECT_EQ(Contents(), "head\none\ntwo\n");
  // A file created by the append is readable and writable by its owner only.
  EXPECT_EQ(fs::status(path_).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  const pid_t child = ::fork();
  if (child == 0) {
    // The file holds 13 bytes and the record has 32, so 7 bytes would still fit under the limit of
    // 20: a partial write would show in the contents.
    const rlimit limit{20, 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int error = 0;
    const bool appended = AppendToFile(path_, "head\n", "a record too long for the limit\n", &error);
    ::_exit(appended ? 1 : error == EFBIG ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Going over the limit raises SIGXFSZ, whose default action ends the process.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Contents(), "head\none\ntwo\n");

  const std::string link = (dir_ / "link.csv").string();
  fs::create_symlink(path_, link);
  EXPECT_FALSE(AppendToFile(link, "head\n", "three\n")) << "a link is not followed";
  EXPECT_EQ(Contents(), "head\none\ntwo\n");
}

TEST(WorkingFolderPath, IsTheFullPathOfTheNameInTheCurrentFolder) {
  EXPECT_EQ(WorkingFolderPath("GLOSSA.INI"), (fs::current_path() / "GLOSSA.INI").string());
}

}  // namespace
}  // namespace platform
