// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/single_instance.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;
using State = SingleInstance::State;

// Each test gets fresh folders for XDG_RUNTIME_DIR and TMPDIR.
class SingleInstanceTest : public ::testing::Test {
 protected:
  // Builds a private tree and points both variables into it, so locks taken by a test never meet
  // those of a running program. The temp path is read before TMPDIR changes, and the old values
  // are saved before they are overwritten.
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "polyglotta-lock-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `templ` holds the real name only after this call.
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    root_ = templ;
    runtime_ = root_ / "runtime";
    tmp_ = root_ / "tmp";
    fs::create_directory(runtime_);
    fs::create_directory(tmp_);
    // Set explicitly because create_directory leaves the mode to the umask, and a runtime folder
    // open to others is passed over for the fallback.
    chmod(runtime_.c_str(), 0700);
    saved_xdg_ = Saved("XDG_RUNTIME_DIR");
    saved_tmp_ = Saved("TMPDIR");
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    setenv("TMPDIR", tmp_.c_str(), 1);
  }
  void TearDown() override {
    Restore("XDG_RUNTIME_DIR", saved_xdg_);
    Restore("TMPDIR", saved_tmp_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  // Must match the folder name SingleInstance builds: for user id 1000 it is polyglotta-1000 under
  // TMPDIR.
  fs::path Fallback() const { return tmp_ / ("polyglotta-" + std::to_string(geteuid())); }

  fs::path root_, runtime_, tmp_;

 private:
  // Copies the value, since a later setenv may invalidate the pointer from getenv; nullopt keeps
  // "unset" apart from "set but empty".
  static std::optional<std::string> Saved(const char* name) {
    const char* value = getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  std::optional<std::string> saved_xdg_, saved_tmp_;
};

TEST_F(SingleInstanceTest, SecondHolderIsRefusedUntilTheFirstReleases) {
  // All three live in one process, so the lock has to tell objects apart and not just processes; a
  // different name is a separate lock.
  SingleInstance first("polyglotta");
  SingleInstance second("polyglotta");
  SingleInstance other("another");
  EXPECT_TRUE(first.TryAcquire());
  EXPECT_EQ(first.state(), State::Acquired);
  EXPECT_TRUE(first.TryAcquire());  // again: still ours
  EXPECT_FALSE(second.TryAcquire());
  EXPECT_EQ(second.state(), State::HeldByOther);
  EXPECT_TRUE(other.TryAcquire());
  EXPECT_EQ(fs::path(first.lockPath()).parent_path(), runtime_);

  first.Release();
  EXPECT_TRUE(second.TryAcquire());
  EXPECT_EQ(second.state(), State::Acquired);
  EXPECT_TRUE(fs::exists(first.lockPath()));  // the file stays
}

// Children wait on a pipe until the parent closes it, so they all try at
// the same moment, and hold what they got until the parent has counted.
TEST_F(SingleInstanceTest, OfCopiesStartingTogetherExactlyOneRuns) {
  constexpr int kRounds = 100;
  constexpr int kCopies = 3;
  for (int round = 0; round < kRounds; ++round) {
    // `start` holds the children back, `report` brings one byte from each, and `hold` keeps them
    // alive until the count is done.
    int start[2], hold[2], report[2];
    ASSERT_EQ(pipe(start), 0);
    ASSERT_EQ(pipe(hold), 0);
    ASSERT_EQ(pipe(report), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kCopies; ++i) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        // A child must drop its own copies of the write ends, or its reads on `start` and `hold`
        // would never see end of file.
        close(start[1]);
        close(hold[1]);
        close(report[0]);
        char c;
        (void)!read(start[0], &c, 1);
        SingleInstance lock("polyglotta");
        const bool runs = lock.TryAcquire();
        // A means acquired, H held by another, and ? any other outcome, such as running without
        // detection, which would spoil both counts below.
        const char answer = runs && lock.state() == State::Acquired ? 'A'
                            : lock.state() == State::HeldByOther    ? 'H'
                                                                    : '?';
        (void)!write(report[1], &answer, 1);
        (void)!read(hold[0], &c, 1);
        // Leaves without running the test framework's code in the forked copy.
        _exit(0);
      }
      children.push_back(pid);
    }
    close(start[0]);
    close(hold[0]);
    // With the parent's write end closed, the read loop ends even if a child dies before
    // reporting.
    close(report[1]);
    close(start[1]);  // go
    std::string answers;
    char c;
    while (answers.size() < kCopies && read(report[0], &c, 1) == 1) answers += c;
    // Not earlier: if the winner ended before a slow child had tried, that child could also
    // acquire and the round would show two A's.
    close(hold[1]);  // let them end
    close(report[0]);
    // Waiting for every child also makes sure that the lock is free before the next round.
    for (pid_t pid : children) waitpid(pid, nullptr, 0);

    ASSERT_EQ(answers.size(), size_t{kCopies}) << "round " << round;
    // With three copies, "HAH" passes in any order, while "AAH" or "HHH" fails.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), 'A'), 1) << "round " << round << ": " << answers;
    EXPECT_EQ(std::count(answers.begin(), answers.end(), 'H'), kCopies - 1)
        << "round " << round << ": " << answers;
  }
}

TEST_F(SingleInstanceTest, KilledHolderLeavesNoStaleLock) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    SingleInstance lock("polyglotta");
    const char ok = lock.TryAcquire() && lock.state() == State::Acquired ? 'A' : '?';
    (void)!write(ready[1], &ok, 1);
    // The child never returns or releases, so only its death can free the lock.
    for (;;) pause();
  }
  close(ready[1]);
  char c = 0;
  // Blocks until the child has reported, so the attempt below cannot come before the child's own.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  ASSERT_EQ(c, 'A');

  SingleInstance lock("polyglotta");
  EXPECT_FALSE(lock.TryAcquire());
  kill(pid, SIGKILL);
  // kill only sends the signal; after waitpid the process is gone and its files are closed. The
  // object refused above is then tried again.
  waitpid(pid, nullptr, 0);
  EXPECT_TRUE(lock.TryAcquire());
  EXPECT_EQ(lock.state(), State::Acquired);
}

TEST_F(SingleInstanceTest, UnusableRuntimeDirFallsBackToPrivateTempFolder) {
  const std::string worldWritable = (root_ / "open").string();
  fs::create_directory(worldWritable);
  chmod(worldWritable.c_str(), 0777);
  const std::string missing = (root_ / "missing").string();

  // In order: unset, empty, relative, not existing, and writable by everyone.
  const char* cases[] = {nullptr, "", "relative/dir", missing.c_str(), worldWritable.c_str()};
  for (const char* xdg : cases) {
    if (xdg)
      setenv("XDG_RUNTIME_DIR", xdg, 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    // Lives for one pass only; the next case needs the same fallback lock to be free again.
    SingleInstance lock("polyglotta");
    EXPECT_TRUE(lock.TryAcquire()) << (xdg ? xdg : "(unset)");
    EXPECT_EQ(lock.state(), State::Acquired) << (xdg ? xdg : "(unset)");
    EXPECT_EQ(fs::path(lock.lockPath()).parent_path(), Fallback()) << (xdg ? xdg : "(unset)");
    struct stat st {};
    ASSERT_EQ(stat(Fallback().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
}

TEST_F(SingleInstanceTest, FallbackFolderOfOursWithWideRightsIsNarrowed) {
  unsetenv("XDG_RUNTIME_DIR");
  // Made beforehand with mode 0777, so TryAcquire has to tighten an existing folder, not just
  // create a new one.
  fs::create_directory(Fallback());
  chmod(Fallback().c_str(), 0777);
  SingleInstance lock("polyglotta");
  EXPECT_TRUE(lock.TryAcquire());
  EXPECT_EQ(lock.state(), State::Acquired);
  struct stat st {};
  ASSERT_EQ(stat(Fallback().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A planted symlink, as folder or as lock file, is never followed: the
// program then runs without detection rather than lock somebody's file.
TEST_F(SingleInstanceTest, SymlinksAreNotFollowed) {
  // Ours and mode 0700, so it would be accepted if it were reached directly; the link alone is the
  // reason for refusal.
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directory(elsewhere);
  chmod(elsewhere.c_str(), 0700);

  unsetenv("XDG_RUNTIME_DIR");
  fs::create_directory_symlink(elsewhere, Fallback());
  SingleInstance viaFolder("polyglotta");
  // True together with Unavailable means the caller may run although no lock is held.
  EXPECT_TRUE(viaFolder.TryAcquire());
  EXPECT_EQ(viaFolder.state(), State::Unavailable);
  EXPECT_TRUE(fs::is_empty(elsewhere));

  setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
  // The link's target does not exist, so opening through it with creation would make the file that
  // the last check looks for.
  fs::create_symlink(elsewhere / "target", runtime_ / "polyglotta.lock");
  SingleInstance viaFile("polyglotta");
  EXPECT_TRUE(viaFile.TryAcquire());
  EXPECT_EQ(viaFile.state(), State::Unavailable);
  EXPECT_FALSE(fs::exists(elsewhere / "target"));
}

TEST_F(SingleInstanceTest, FolderOfAnotherUserIsRefused) {
  // Only root can chown the folder to another user id.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  unsetenv("XDG_RUNTIME_DIR");
  fs::create_directory(Fallback());
  chmod(Fallback().c_str(), 0700);
  ASSERT_EQ(chown(Fallback().c_str(), 65534, 65534), 0);
  SingleInstance lock("polyglotta");
  EXPECT_TRUE(lock.TryAcquire());
  EXPECT_EQ(lock.state(), State::Unavailable);
}

TEST_F(SingleInstanceTest, NameCannotLeaveTheFolder) {
  // Joined as it stands, "../../escape" would land above root_; each name, even the empty one,
  // must still give a file directly in runtime_.
  for (const char* name : {"../../escape", "..", "", "a/b"}) {
    SingleInstance lock(name);
    EXPECT_TRUE(lock.TryAcquire()) << name;
    EXPECT_EQ(fs::path(lock.lockPath()).parent_path(), runtime_) << name;
  }
}

}  // namespace
}  // namespace platform
