// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 tests' own display, and a view of it through a connection of the
// test's own. Kept free of Xlib's headers, whose macros clash with
// GoogleTest's.
#pragma once

#include <QRect>

#include <memory>
#include <string>
#include <vector>

namespace x11test {

// Starts Xvfb on a free display number and openbox on it, and points DISPLAY
// and HOME there. Empty on success, else why the X11 tests skip.
std::string StartSession();
// Ends what StartSession started.
void StopSession();
// Empty once the session runs, else the reason StartSession gave.
const std::string& SkipReason();

// Ends openbox, so tests see a session without a window manager, and
// starts it again (empty on success, else what went wrong).
void StopWindowManager();
std::string StartWindowManager();

// The full path of a program on PATH, empty when there is none.
std::string FindProgram(const std::string& name);
// Runs a program (args[0] looked up on PATH) with its output silenced and
// waits for it: its exit status, or -1 when it could not run.
int RunProgram(const std::vector<std::string>& args);

// A program started on the test display for as long as the object lives;
// it is stopped with SIGTERM, and gets it too if the test process dies.
class Program {
 public:
  explicit Program(const std::vector<std::string>& args);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  bool started() const { return pid_ > 0; }
  int pid() const { return pid_; }
  // Sends the program a signal.
  bool Signal(int signal);
  // Waits up to timeoutMs for the program to end: true once it has.
  bool WaitForEnd(int timeoutMs);

 private:
  int pid_ = -1;
};

class View {
 public:
  View();
  ~View();
  bool ok() const;

  // Whether _NET_WM_STATE of the window holds _NET_WM_STATE_ABOVE.
  bool HasAbove(unsigned long window);
  // Position in the window manager's stacking order, bottom first; -1 when
  // the window is not managed.
  long StackIndex(unsigned long window);
  // The outer rectangle of the frame that holds the window, as the server
  // has it.
  QRect FrameRect(unsigned long window);
  // The client window whose WM_NAME is the title, waiting up to timeoutMs
  // for it to be mapped and framed by the window manager; 0 when none came.
  unsigned long WaitForWindow(const std::string& title, int timeoutMs = 5000);
  // The core keymap: keysyms per keycode, then every keycode's row.
  std::vector<unsigned long> KeyboardMapping();
  // Locks the keyboard to an XKB group (0 first) and waits until it holds.
  bool LockGroup(int group);
  int ActiveGroup();
  // The window that owns a selection ("CLIPBOARD"), 0 for none.
  unsigned long SelectionOwner(const std::string& selection);
  // The keyboard's effective modifier mask (Shift, Lock, Control, Mod1-5).
  unsigned Modifiers();
  // The names of the atoms in an ATOM[] property of the window
  // (_NET_WM_ALLOWED_ACTIONS, _NET_WM_WINDOW_TYPE); empty when it has none.
  std::vector<std::string> AtomNames(unsigned long window, const std::string& property);
  // The 32-bit items of a property of any type (_MOTIF_WM_HINTS).
  std::vector<unsigned long> Values(unsigned long window, const std::string& property);
  // Starts counting the window's UnmapNotify events.
  void WatchUnmaps(unsigned long window);
  int Unmaps(unsigned long window);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace x11test

#define SKIP_WITHOUT_X11()                                                     \
  do {                                                                         \
    if (!x11test::SkipReason().empty()) GTEST_SKIP() << x11test::SkipReason(); \
  } while (0)
