// SPDX-License-Identifier: GPL-3.0-or-later
// A clipboard manager for the tests, after the freedesktop protocol: it owns
// CLIPBOARD_MANAGER and, asked for SAVE_TARGETS, fetches the clipboard's
// text, answers, and once the owner has given the clipboard up serves the
// saved text itself. With "silent" it owns CLIPBOARD_MANAGER and never
// answers, as a hung manager. It writes READY_FILE once it owns the selection.
//
//   polyglotta_clipboard_manager save|silent READY_FILE
#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Atoms {
  Atom manager, clipboard, save, targets, utf8, property;
};

// Waits for the SelectionNotify of our own conversion and reads its text.
bool Fetch(Display* d, Window self, const Atoms& a, std::string& text) {
  XConvertSelection(d, a.clipboard, a.utf8, a.property, self, CurrentTime);
  XFlush(d);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != SelectionNotify || e.xselection.requestor != self) continue;
    if (e.xselection.property == None) return false;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, self, a.property, 0, 65536, True, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success)
      return false;
    text.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    return true;
  }
}

void Reply(Display* d, const XSelectionRequestEvent& r, Atom property) {
  XEvent e{};
  e.xselection.type = SelectionNotify;
  e.xselection.requestor = r.requestor;
  e.xselection.selection = r.selection;
  e.xselection.target = r.target;
  e.xselection.property = property;
  e.xselection.time = r.time;
  XSendEvent(d, r.requestor, False, 0, &e);
  XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const bool silent = std::strcmp(argv[1], "silent") == 0;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  const Window self = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atoms a{XInternAtom(d, "CLIPBOARD_MANAGER", False), XInternAtom(d, "CLIPBOARD", False),
                XInternAtom(d, "SAVE_TARGETS", False),      XInternAtom(d, "TARGETS", False),
                XInternAtom(d, "UTF8_STRING", False),       XInternAtom(d, "_MANAGER_DATA", False)};
  XSetSelectionOwner(d, a.manager, self, CurrentTime);
  if (XGetSelectionOwner(d, a.manager) != self) return 1;
  if (std::FILE* ready = std::fopen(argv[2], "w")) std::fclose(ready);

  std::string saved;
  bool serving = false;
  for (;;) {
    // The owner gone: the saved text becomes the clipboard.
    if (!saved.empty() && !serving && XGetSelectionOwner(d, a.clipboard) == None) {
      XSetSelectionOwner(d, a.clipboard, self, CurrentTime);
      serving = XGetSelectionOwner(d, a.clipboard) == self;
      XFlush(d);
    }
    if (!XPending(d)) {
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      poll(&p, 1, 10);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != SelectionRequest) continue;
    const XSelectionRequestEvent& r = e.xselectionrequest;
    if (r.selection == a.manager && r.target == a.save) {
      if (silent) continue;
      std::string text;
      Reply(d, r, Fetch(d, self, a, text) ? r.property : None);
      saved = text;
    } else if (r.selection == a.clipboard && serving) {
      if (r.target == a.targets) {
        const Atom offered[] = {a.targets, a.utf8};
        XChangeProperty(d, r.requestor, r.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
        Reply(d, r, r.property);
      } else if (r.target == a.utf8) {
        XChangeProperty(d, r.requestor, r.property, a.utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(saved.data()), static_cast<int>(saved.size()));
        Reply(d, r, r.property);
      } else {
        Reply(d, r, None);
      }
    }
  }
}
