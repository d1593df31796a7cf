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
