// SPDX-License-Identifier: GPL-3.0-or-later
// The Wayland tests' own compositor: Debian's sway on its headless backend,
// with no input devices and no XWayland. sway refuses to run as root, so
// under root it runs as the unprivileged user "nobody" (or the user named by
// POLYGLOTTA_WAYLAND_TEST_USER), with a runtime folder of that user's own;
// the test and its programs reach it through the socket's full path in
// WAYLAND_DISPLAY.
#pragma once

#include <string>
#include <vector>

namespace wltest {

// Starts sway and points WAYLAND_DISPLAY and SWAYSOCK at it, clears DISPLAY.
// Empty on success, else why the Wayland tests skip.
std::string StartSession();
void StopSession();
// Empty once the session runs, else the reason StartSession gave.
const std::string& SkipReason();

// A program started in the session (args[0] a full path) with its output
// silenced, for as long as the object lives; it gets SIGTERM, and gets it
// too if the test process dies.
class Program {
 public:
  explicit Program(const std::vector<std::string>& args);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  int pid() const { return pid_; }
  // Ends it at once with SIGKILL.
  void Kill();

 private:
  int pid_ = -1;
};

// The process id of the window that has sway's keyboard focus, 0 for none.
int FocusedPid();
// Waits up to timeoutMs for the window of pid to have the focus.
bool WaitForFocus(int pid, int timeoutMs = 5000);
// Gives the window of pid the focus through sway's IPC.
bool Focus(int pid);

}  // namespace wltest

#define SKIP_WITHOUT_WAYLAND()                                               \
  do {                                                                       \
    if (!wltest::SkipReason().empty()) GTEST_SKIP() << wltest::SkipReason(); \
  } while (0)
