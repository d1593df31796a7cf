// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session_env.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A fresh TMPDIR, so the private runtime folder is made inside the test's own.
class SessionEnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the X's in place, so the template has to be a writable
    // string, and root_ is taken from it after the call.
    std::string templ = (fs::temp_directory_path() / "polyglotta-session-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    root_ = templ;
    fs::create_directory(root_ / "tmp");
    // The order here is the one TearDown counts on: index 0 is TMPDIR, 1 the runtime folder, 2 the
    // bus address. TMPDIR has to be read before the next line replaces it.
    saved_ = {Saved("TMPDIR"), Saved("XDG_RUNTIME_DIR"), Saved("DBUS_SESSION_BUS_ADDRESS")};
    setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
  }
  // The environment belongs to the whole process, so a value left behind would reach the next
  // test. The error code keeps a failed removal from throwing.
  void TearDown() override {
    Restore("TMPDIR", saved_[0]);
    Restore("XDG_RUNTIME_DIR", saved_[1]);
    Restore("DBUS_SESSION_BUS_ADDRESS", saved_[2]);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  std::string Dir(const char* name, mode_t mode) const {
    const fs::path dir = root_ / name;
    fs::create_directory(dir);
    // The folder's first mode is cut by the umask: with 022, a wished 0777 would come out as 0755
    // and the "writable by others" case would test nothing. chmod sets the exact bits.
    chmod(dir.c_str(), mode);
    return dir.string();
  }
  // A listening socket named "bus" in dir, as a session bus leaves it.
  static void MakeBusSocket(const std::string& dir) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dir + "/bus";
    // The path must be shorter than the array, not equal to it: memcpy takes no terminator along,
    // and the closing zero is one left from the zeroed struct.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size());
    // bind itself creates the socket file, and closing the descriptor does not remove it, so the
    // folder still holds a "bus" afterwards.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  std::string Private() const {
    // With an effective user id of 1000 this is <root_>/tmp/polyglotta-1000.
    return (root_ / "tmp" / ("polyglotta-" + std::to_string(geteuid()))).string();
  }

  fs::path root_;

 private:
  // An unset variable comes back as nullopt and an empty one as "", so Restore can tell them
  // apart. The value is copied because a later setenv may invalidate getenv's pointer.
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
  std::array<std::optional<std::string>, 3> saved_;
};

TEST_F(SessionEnvTest, ARuntimeFolderOfTheSessionIsKeptAnyOtherIsReplacedByThePrivateOne) {
  const std::string session = Dir("session", 0700);
  const std::string wide = Dir("wide", 0777);
  const std::string file = (root_ / "file").string();
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  struct Case {
    const char* name;
    std::optional<std::string> runtime;
    std::string want;  // empty: kept
  } cases[] = {
      {"unset", std::nullopt, Private()}, {"empty", "", Private()},
      {"relative", "session", Private()}, {"missing", (root_ / "missing").string(), Private()},
      {"a file", file, Private()},        {"writable by others", wide, Private()},
      {"the session's", session, ""},
  };
  for (const Case& c : cases) {
    // The address is never empty here, so noBus stays false in each case and the runtime folder
    // alone decides the result. Unset goes in as nullptr, which keeps it apart from the empty
    // string.
    const SessionEnvironment fixes =
        SessionEnvironmentFixes(c.runtime ? c.runtime->c_str() : nullptr, ":bus");
    EXPECT_EQ(fixes.runtimeDir, c.want) << c.name;
    EXPECT_FALSE(fixes.noBus) << c.name;
  }
  struct stat st {};
  // The private cases above have made the folder by now. lstat does not follow a link, so a
  // symlink in its place would fail the check, and the mask 07777 also catches setuid, setgid and
  // sticky bits.
  ASSERT_EQ(lstat(Private().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST_F(SessionEnvTest, WithoutABusOfTheSessionNoneIsStarted) {
  const std::string plain = Dir("plain", 0700);
  const std::string withBus = Dir("withbus", 0700);
  MakeBusSocket(withBus);
  const std::string fakeBus = Dir("fakebus", 0700);
  fs::create_directory(fs::path(fakeBus) / "bus");  // a folder is no socket
  struct Case {
    const char* name;
    const char* runtime;
    const char* address;
    bool noBus;
  } cases[] = {
      {"no address, no runtime folder", nullptr, nullptr, true},
      {"no address, a runtime folder without a bus", plain.c_str(), nullptr, true},
      {"an empty address", plain.c_str(), "", true},
      {"a folder called bus", fakeBus.c_str(), nullptr, true},
      {"the session's bus socket", withBus.c_str(), nullptr, false},
      {"an address", nullptr, "unix:path=/run/user/1000/bus", false},
  };
  // The last two rows show that either source is enough: a real socket in the runtime folder
  // without an address, or an address without a runtime folder.
  for (const Case& c : cases)
    EXPECT_EQ(SessionEnvironmentFixes(c.runtime, c.address).noBus, c.noBus) << c.name;
}

TEST_F(SessionEnvTest, PrepareSetsBothVariablesForAPlainShellAndLeavesASessionAlone) {
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  PrepareSessionEnvironment();
  ASSERT_NE(getenv("XDG_RUNTIME_DIR"), nullptr);
  EXPECT_STREQ(getenv("XDG_RUNTIME_DIR"), Private().c_str());
  ASSERT_NE(getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
  EXPECT_STREQ(getenv("DBUS_SESSION_BUS_ADDRESS"), kNoBusAddress);

  // The second half starts with both variables set, and the call must not overwrite them. The
  // first call has changed this same process, so both are set anew.
  const std::string session = Dir("session", 0700);
  setenv("XDG_RUNTIME_DIR", session.c_str(), 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/x", 1);
  PrepareSessionEnvironment();
  EXPECT_EQ(std::string(getenv("XDG_RUNTIME_DIR")), session);
  EXPECT_STREQ(getenv("DBUS_SESSION_BUS_ADDRESS"), "unix:path=/x");
}

}  // namespace
}  // namespace platform
