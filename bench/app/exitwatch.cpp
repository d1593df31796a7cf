// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program, waits for its window of the given title, leaves it the
// way a user does, and reports on standard output the milliseconds from that
// command to the window going and to the process's end.
//
//   bench_exitwatch TITLE MODE PROGRAM [ARGS...]
//     MODE exit:  Alt+R, then A once the menu is open (Redigera > Avsluta)
//     MODE frame: a close request to the window manager, as the close box sends
//     MODE exit-hung: a word typed and copied (Ctrl+A, Ctrl+C) while this
//       watcher holds CLIPBOARD_MANAGER and never answers, then as exit
//   -> "gone_ms=<ms> end_ms=<ms>"
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "support/x11_find_window.h"

namespace {

using bench::FindViewable;
using bench::IgnoreErrors;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

void Key(Display* d, KeySym sym, bool press) {
  XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), press ? True : False, CurrentTime);
  XFlush(d);
}

// The next event, waiting at most until deadline; false on timeout.
bool NextEvent(Display* d, XEvent& e, Clock::time_point deadline) {
  while (!XPending(d)) {
    const double left = Ms(Clock::now(), deadline);
    if (left <= 0) return false;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left) + 1);
  }
  XNextEvent(d, &e);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc >= 4 ? argv[2] : "";
  if (mode != "exit" && mode != "frame" && mode != "exit-hung") {
    std::fprintf(stderr, "usage: %s TITLE exit|frame|exit-hung PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const char* title = argv[1];
  const bool viaMenu = mode != "frame";
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[3], argv + 3);
    _exit(127);
  }
  auto fail = [&](const char* why) {
    std::fprintf(stderr, "%s\n", why);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
  };

  // The window, mapped and framed.
  Window window = 0;
  const auto startDeadline = Clock::now() + std::chrono::seconds(20);
  XEvent e;
  while (!window) {
    if (!NextEvent(d, e, startDeadline)) return fail("the window did not come");
    if (e.type == CreateNotify && e.xcreatewindow.parent == root)
      XSelectInput(d, e.xcreatewindow.window, SubstructureNotifyMask);
    else if (e.type == MapNotify)
      window = FindViewable(d, root, title);
  }
  XSelectInput(d, window, StructureNotifyMask);
  // Let the start-up settle: focus, the first timer, the window manager.
  const auto settle = Clock::now() + std::chrono::milliseconds(1500);
  while (NextEvent(d, e, settle)) {
  }

  if (mode == "exit-hung") {
    // A clipboard manager that is there and never answers.
    const Window manager = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, XInternAtom(d, "CLIPBOARD_MANAGER", False), manager, CurrentTime);
    for (KeySym sym : {XK_t, XK_a, XK_l, XK_o}) {
      Key(d, sym, true);
      Key(d, sym, false);
    }
    Key(d, XK_Control_L, true);
    for (KeySym sym : {XK_a, XK_c}) {
      Key(d, sym, true);
      Key(d, sym, false);
    }
    Key(d, XK_Control_L, false);
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    const auto copyDeadline = Clock::now() + std::chrono::seconds(5);
    while (XGetSelectionOwner(d, clipboard) == None) {
      if (Clock::now() > copyDeadline) return fail("nothing was copied");
      NextEvent(d, e, Clock::now() + std::chrono::milliseconds(10));
    }
  }

  Clock::time_point t0;
  if (viaMenu) {
    Key(d, XK_Alt_L, true);
    Key(d, XK_r, true);
    Key(d, XK_r, false);
    Key(d, XK_Alt_L, false);
    // The menu is an override-redirect window of its own.
    const auto menuDeadline = Clock::now() + std::chrono::seconds(5);
    for (;;) {
      if (!NextEvent(d, e, menuDeadline)) return fail("the menu did not open");
      if (e.type == MapNotify && e.xmap.override_redirect) break;
    }
    t0 = Clock::now();
    Key(d, XK_a, true);
    Key(d, XK_a, false);
  } else {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = CurrentTime;
    close.xclient.data.l[1] = 2;  // from a pager or a tool
    t0 = Clock::now();
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &close);
    XFlush(d);
  }

  double goneMs = -1, endMs = -1;
  const auto endDeadline = t0 + std::chrono::seconds(20);
  while (endMs < 0 && Clock::now() < endDeadline) {
    while (XPending(d)) {
      XNextEvent(d, &e);
      if (goneMs < 0 && ((e.type == UnmapNotify && e.xunmap.window == window) ||
                         (e.type == DestroyNotify && e.xdestroywindow.window == window)))
        goneMs = Ms(t0, Clock::now());
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      endMs = Ms(t0, Clock::now());
      break;
    }
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, 1);
  }
  XCloseDisplay(d);
  if (endMs < 0) return fail("the program did not end");
  std::printf("gone_ms=%.1f end_ms=%.1f\n", goneMs, endMs);
  return 0;
}
