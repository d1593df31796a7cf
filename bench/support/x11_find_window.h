// SPDX-License-Identifier: GPL-3.0-or-later
// What the start-up and exit watchers share: finding a program's window by
// its title on the X display, through the window manager's frames.
#pragma once

#include <X11/Xlib.h>
#include <cstring>

namespace bench {

inline bool Named(Display* d, Window w, const char* title) {
  char* name = nullptr;
  bool same = false;
  if (XFetchName(d, w, &name) && name) {
    same = std::strcmp(name, title) == 0;
    XFree(name);
  }
  return same;
}

// The viewable window of that title under w, or 0.
inline Window FindViewable(Display* d, Window w, const char* title) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return 0;
  if (Named(d, w, title)) return w;
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < n && !found; ++i) found = FindViewable(d, children[i], title);
  if (children) XFree(children);
  return found;
}

// Windows may vanish while they are looked at: set as the error handler.
inline int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace bench
