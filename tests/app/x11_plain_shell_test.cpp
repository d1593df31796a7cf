// SPDX-License-Identifier: GPL-3.0-or-later
// The built program started as from a plain shell (no XDG_RUNTIME_DIR, no
// session bus) on a real X server with openbox, and closed through its
// frame: it starts and ends without a word on standard error, leaves no bus
// started for the display behind, and hands a copied word to a clipboard
// manager without waiting for one that does not answer.
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "support/dictionary_files.h"
#include "support/x11_session.h"

namespace {

namespace fs = std::filesystem;

// A variable of this process's environment; empty when it is not set.
std::string Env(const char* name) {
  const char* value = getenv(name);
  return value ? value : "";
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Processes called name whose environment names this display: a bus that
// dbus-launch started for it stays until the display goes.
std::vector<int> ProcessesForDisplay(const std::string& name, const std::string& display) {
  std::vector<int> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string comm = ReadAll(entry.path() / "comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    if (comm != name) continue;
    const std::string environ = '\0' + ReadAll(entry.path() / "environ");
    if (environ.find(std::string("\0DISPLAY=", 9) + display + '\0') != std::string::npos)
      found.push_back(std::stoi(pid));
  }
  return found;
}

// Starts program in dir with exactly env, its standard error going to errPath.
pid_t Start(const std::string& program, const std::string& dir, const std::vector<std::string>& env,
            const std::string& errPath) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  const int devnull = open("/dev/null", O_RDWR);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(devnull, STDIN_FILENO);
  dup2(devnull, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  if (chdir(dir.c_str()) != 0) _exit(126);
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  execve(argv[0], argv, envp.data());
  _exit(127);
}

// The exit status, or -1 when the process had not ended within timeoutMs (it
// is then killed).
int WaitForEnd(pid_t pid, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// What a program prints on its standard output, or "" when it cannot run.
std::string Output(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 256> chunk{};
    std::size_t n;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) out.append(chunk.data(), n);
    pclose(pipe);
  }
  return out;
}

std::string ClipboardText() {
  return Output("xclip -o -selection clipboard 2>/dev/null");
}

// The built program in a folder with a small dictionary, started with only
// PATH, HOME, DISPLAY and a TMPDIR of its own.
class PlainShellProgram {
 public:
  PlainShellProgram() : display_(Env("DISPLAY")) {
    fixture::MakeDictionary(data_.File("PRO.MDB"), {{1, {"talo", "house", "hus", "Haus n", "maja", "-"}}},
                            {});
    const std::vector<std::string> env = {"PATH=/usr/bin:/bin", "HOME=" + Env("HOME"), "DISPLAY=" + display_,
                                          "TMPDIR=" + tmp_.path().string()};
    pid_ = Start(POLYGLOTTA_PROGRAM, data_.path().string(), env, tmp_.File("stderr"));
  }
  ~PlainShellProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The main window's id, 0 when it did not come.
  unsigned long WaitForWindow() { return view_.ok() ? view_.WaitForWindow("Polyglotta Pro", 15000) : 0; }
  // Closes the window through its frame, as the close box does; the exit
  // status, or -1 when the program did not end.
  int CloseThroughFrame(unsigned long window) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", window);
    if (x11test::RunProgram({"wmctrl", "-i", "-c", id}) != 0) return -1;
    const int status = WaitForEnd(pid_, 10000);
    pid_ = -1;
    return status;
  }
  std::string Stderr() const { return ReadAll(tmp_.File("stderr")); }
  const fixture::TempDir& data() const { return data_; }
  const fixture::TempDir& tmp() const { return tmp_; }
  const std::string& display() const { return display_; }

 private:
  std::string display_;
  fixture::TempDir data_;
  fixture::TempDir tmp_;  // the program's temporary folder: its private runtime folder goes there
  x11test::View view_;
  pid_t pid_ = -1;
};

TEST(ProgramX11, StartsFromAPlainShellWithoutWarningsAndLeavesNoBusBehind) {
  SKIP_WITHOUT_X11();
  if (x11test::FindProgram("wmctrl").empty()) GTEST_SKIP() << "wmctrl is not installed";
  PlainShellProgram program;
  const unsigned long window = program.WaitForWindow();
  ASSERT_NE(window, 0u) << "no main window; standard error: " << program.Stderr();
  EXPECT_EQ(program.CloseThroughFrame(window), 0);

  EXPECT_EQ(program.Stderr(), "");
  EXPECT_TRUE(fs::exists(program.data().File("GLOSSA.INI"))) << "the frame close did not write the settings";
  const fs::path runtime = program.tmp().path() / ("polyglotta-" + std::to_string(geteuid()));
  EXPECT_EQ(fs::status(runtime).permissions(), fs::perms::owner_all);
  for (const char* name : {"dbus-launch", "dbus-daemon"}) {
    const std::vector<int> buses = ProcessesForDisplay(name, program.display());
    EXPECT_TRUE(buses.empty()) << name << " was started for the display";
    for (int bus : buses) kill(bus, SIGTERM);
  }
}

// A word copied in the program: a manager that saves it keeps it on the
// clipboard after the exit; one that never answers does not hold the exit
// (the toolkit's own handover would wait five seconds and say so on
// standard error).
TEST(ProgramX11, ACopiedWordGoesToTheClipboardManagerAndAHungManagerDoesNotHoldTheExit) {
  SKIP_WITHOUT_X11();
  for (const char* tool : {"wmctrl", "xdotool", "xclip"})
    if (x11test::FindProgram(tool).empty()) GTEST_SKIP() << tool << " is not installed";
  for (const std::string mode : {"save", "silent"}) {
    SCOPED_TRACE(mode);
    fixture::TempDir managerDir;
    const std::string ready = managerDir.File("ready");
    x11test::Program manager({POLYGLOTTA_CLIPBOARD_MANAGER, mode, ready});
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(ready); }, 5000)) << "the manager did not start";

    PlainShellProgram program;
    const unsigned long window = program.WaitForWindow();
    ASSERT_NE(window, 0u) << "no main window; standard error: " << program.Stderr();
    // Into Sana(1), which has the focus, and copied with the box's own keys.
    ASSERT_EQ(x11test::RunProgram({"xdotool", "type", "--delay", "20", "talo"}), 0);
    ASSERT_EQ(x11test::RunProgram({"xdotool", "key", "ctrl+a", "ctrl+c"}), 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return ClipboardText() == "talo"; }, 5000)) << "nothing was copied";

    EXPECT_EQ(program.CloseThroughFrame(window), 0);
    EXPECT_EQ(program.Stderr(), "");
    // The manager serves the saved text once it sees the clipboard without
    // an owner, a moment after the program has gone.
    if (mode == "save") {
      EXPECT_TRUE(QTest::qWaitFor([] { return ClipboardText() == "talo"; }, 3000)) << ClipboardText();
    }
  }
}

}  // namespace
