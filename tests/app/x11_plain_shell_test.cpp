// The built program started as from a plain shell (no XDG_RUNTIME_DIR, no
// session bus) on a real X server with openbox, and closed through its
// frame: it starts and ends without a word on standard error, and leaves no
// bus started for the display behind.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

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

TEST(ProgramX11, StartsFromAPlainShellWithoutWarningsAndLeavesNoBusBehind) {
  SKIP_WITHOUT_X11();
  if (x11test::FindProgram("wmctrl").empty()) GTEST_SKIP() << "wmctrl is not installed";
  const std::string display = getenv("DISPLAY");
  fixture::TempDir data;
  fixture::TempDir tmp;  // the program's temporary folder: its private runtime folder goes there
  fixture::MakeDictionary(data.File("PRO.MDB"), {{1, {"talo", "house", "hus", "Haus n", "maja", "-"}}}, {});
  const std::vector<std::string> env = {"PATH=/usr/bin:/bin", std::string("HOME=") + getenv("HOME"),
                                        "DISPLAY=" + display, "TMPDIR=" + tmp.path().string()};
  const std::string errPath = tmp.File("stderr");

  const pid_t pid = Start(POLYGLOTTA_PROGRAM, data.path().string(), env, errPath);
  ASSERT_GT(pid, 0);
  x11test::View view;
  ASSERT_TRUE(view.ok());
  const unsigned long window = view.WaitForWindow("Polyglotta Pro", 15000);
  if (window == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    FAIL() << "no main window; standard error: " << ReadAll(errPath);
  }
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", window);
  EXPECT_EQ(x11test::RunProgram({"wmctrl", "-i", "-c", id}), 0);
  EXPECT_EQ(WaitForEnd(pid, 10000), 0);

  EXPECT_EQ(ReadAll(errPath), "");
  EXPECT_TRUE(fs::exists(data.File("GLOSSA.INI"))) << "the frame close did not write the settings";
  const fs::path runtime = tmp.path() / ("polyglotta-" + std::to_string(geteuid()));
  EXPECT_EQ(fs::status(runtime).permissions(), fs::perms::owner_all);
  for (const char* name : {"dbus-launch", "dbus-daemon"}) {
    const std::vector<int> buses = ProcessesForDisplay(name, display);
    EXPECT_TRUE(buses.empty()) << name << " was started for the display";
    for (int bus : buses) kill(bus, SIGTERM);
  }
}

}  // namespace
