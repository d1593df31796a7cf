// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and reports, on standard output, the milliseconds from the
// start to the moment a window of the given title is viewable on the X
// display, and the program's resident memory a given time after the start.
// The program is then ended with SIGTERM.
//
//   bench_mapwatch TITLE RSS_AFTER_MS PROGRAM [ARGS...]
//   -> "mapped_ms=<ms> rss_kb=<kB>"
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>

#include "support/x11_find_window.h"

namespace {

using bench::FindViewable;
using bench::IgnoreErrors;
using Clock = std::chrono::steady_clock;

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s TITLE RSS_AFTER_MS PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const char* title = argv[1];
  const int rssAfterMs = std::atoi(argv[2]);
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  const auto t0 = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }

  double mappedMs = -1;
  while (mappedMs < 0) {
    if (Clock::now() - t0 > std::chrono::seconds(20)) break;
    if (!XPending(d)) {
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, 100);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
      // A frame or a top-level window: watch the maps inside it too.
      XSelectInput(d, e.xcreatewindow.window, SubstructureNotifyMask);
    } else if (e.type == MapNotify) {
      if (FindViewable(d, root, title))
        mappedMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
  }

  long rss = -1;
  if (mappedMs >= 0) {
    std::this_thread::sleep_until(t0 + std::chrono::milliseconds(rssAfterMs));
    rss = ResidentKb(pid);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(d);
  if (mappedMs < 0) {
    std::fprintf(stderr, "no window \"%s\" was mapped\n", title);
    return 1;
  }
  std::printf("mapped_ms=%.1f rss_kb=%ld\n", mappedMs, rss);
  return 0;
}
