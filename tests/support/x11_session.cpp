// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/x11_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>

#include "support/find_on_path.h"

namespace x11test {
namespace {

namespace fs = std::filesystem;

// Runs a private Xvfb server with openbox for the tests, starts programs on it and inspects the
// display through a separate Xlib connection. StartSession starts the server, sets DISPLAY and the
// home folders, and only then starts the window manager, since children take their display from
// the environment. Every child goes through Spawn, and Stop ends and reaps the long-lived ones.
// StopSession copes with a start that failed halfway, because it skips whatever was not started.
// View reads the state the server holds, mostly through Property, and must be created after
// DISPLAY is set.
std::string g_skipReason = "the X11 session was not started";
pid_t g_xvfb = -1;
pid_t g_wm = -1;
fs::path g_home;

using fixture::FindOnPath;

// Starts a program with its output silenced; `keepFd` stays open in it. It
// gets SIGTERM when this process dies, so a crashed test leaves no server.
pid_t Spawn(const std::vector<std::string>& args, int keepFd = -1) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  const int devnull = open("/dev/null", O_RDWR);
  dup2(devnull, STDIN_FILENO);
  dup2(devnull, STDOUT_FILENO);
  dup2(devnull, STDERR_FILENO);
  // Descriptor flags of 0 clear close-on-exec, which Start sets on its pipe; otherwise execv would
  // close the descriptor that Xvfb is told to write to.
  if (keepFd >= 0) fcntl(keepFd, F_SETFD, 0);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

void Stop(pid_t& pid) {
  // Makes a second call harmless, and keeps kill from ever seeing -1, which would signal every
  // process the user may reach.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  kill(pid, SIGCONT);  // a stopped program acts on the SIGTERM only once it runs
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// Reads up to 1024 items of a 32-bit property. A missing property, another type or another format
// gives an empty list, so callers can't tell these apart.
std::vector<unsigned long> Property(Display* display, Window window, const char* name, Atom type) {
  XSync(display, False);
  Atom actual;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &actual,
                         &format, &count, &after, &data) == Success &&
      data && format == 32) {
    // Xlib hands out format 32 items as C longs, eight bytes each on 64-bit Linux, so a cast to a
    // 32-bit type would read them wrongly.
    auto* items = reinterpret_cast<unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

// Maps a small window and waits up to half a second for the window manager
// to reparent it into a frame.
bool ProbeManaged(Display* x) {
  const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
  // Selected before the window is mapped, or the ReparentNotify could be missed.
  XSelectInput(x, probe, StructureNotifyMask);
  XMapWindow(x, probe);
  XFlush(x);
  bool reparented = false;
  for (int i = 0; i < 50 && !reparented; ++i) {
    XEvent event;
    while (!reparented && XCheckTypedWindowEvent(x, probe, ReparentNotify, &event)) reparented = true;
    if (!reparented) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  XDestroyWindow(x, probe);
  XSync(x, False);
  return reparented;
}

// Starts openbox on the display and waits until it frames new windows.
std::string StartWindowManagerOn(const std::string& display) {
  // g_wm stays set when the checks below fail, so StopWindowManager has to run before
  // StartWindowManager will try again.
  g_wm = Spawn({FindOnPath("openbox"), "--sm-disable"});

  Display* x = XOpenDisplay(display.c_str());
  if (!x) return "cannot open display " + display;
  bool up = false;
  // Polls for up to about ten seconds (1000 times 10 ms) for the property with which a window
  // manager announces itself.
  for (int i = 0; i < 1000 && !up; ++i) {
    up = Property(x, DefaultRootWindow(x), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).size() == 1;
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // openbox announces itself before it manages new windows, and a window
  // mapped in between stays unmapped: wait until a probe window is framed.
  bool managed = false;
  for (int attempt = 0; up && attempt < 20 && !managed; ++attempt) managed = ProbeManaged(x);
  XCloseDisplay(x);
  if (!up) return "openbox did not start";
  return managed ? std::string() : "openbox does not manage windows";
}

std::string Start() {
  const std::string xvfbPath = FindOnPath("Xvfb");
  const std::string openboxPath = FindOnPath("openbox");
  if (xvfbPath.empty()) return "Xvfb is not installed";
  if (openboxPath.empty()) return "openbox is not installed";

  // Xvfb picks a free display number and writes it to the pipe.
  int numberPipe[2];
  if (pipe2(numberPipe, O_CLOEXEC) != 0) return "no pipe";
  g_xvfb = Spawn({xvfbPath, "-displayfd", std::to_string(numberPipe[1]), "-noreset", "-nolisten", "tcp",
                  "-screen", "0", "1280x1024x24"},
                 numberPipe[1]);
  // With the parent's copy of the write end closed, read reports end of file if Xvfb dies, instead
  // of leaving poll to run into its timeout.
  close(numberPipe[1]);
  std::string number;
  pollfd pfd{numberPipe[0], POLLIN, 0};
  char c;
  while (poll(&pfd, 1, 10000) == 1 && read(numberPipe[0], &c, 1) == 1 && c != '\n') number += c;
  close(numberPipe[0]);
  if (number.empty()) return "Xvfb did not start";
  // Xvfb writes the bare number and a newline, so "99\n" becomes ":99".
  const std::string display = ":" + number;
  setenv("DISPLAY", display.c_str(), 1);

  std::string templ = (fs::temp_directory_path() / "polyglotta-x11-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so templ holds the real path only after this call.
  if (!mkdtemp(templ.data())) return "no temporary folder";
  g_home = templ;
  setenv("HOME", g_home.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", g_home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (g_home / "config").c_str(), 1);
  // No session bus, as the program has none from a plain shell: nothing
  // starts a bus daemon on the test display (platform/session_env.h).
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  return StartWindowManagerOn(display);
}

}  // namespace

std::string StartSession() {
  g_skipReason = Start();
  return g_skipReason;
}

void StopSession() {
  // The window manager goes first, while the server it is connected to still runs.
  Stop(g_wm);
  Stop(g_xvfb);
  if (!g_home.empty()) {
    std::error_code ignored;
    fs::remove_all(g_home, ignored);
    g_home.clear();
  }
}

const std::string& SkipReason() {
  return g_skipReason;
}

void StopWindowManager() {
  Stop(g_wm);
}

std::string StartWindowManager() {
  const char* display = getenv("DISPLAY");
  return g_wm > 0 || !display ? std::string("a window manager runs, or no display")
                              : StartWindowManagerOn(display);
}

std::string FindProgram(const std::string& name) {
  return FindOnPath(name);
}

int RunProgram(const std::vector<std::string>& args) {
  if (args.empty()) return -1;
  std::vector<std::string> full = args;
  // Only a bare name is looked up; anything with a slash is passed to execv as it is.
  if (full[0].find('/') == std::string::npos) full[0] = FindOnPath(full[0]);
  if (full[0].empty()) return -1;
  const pid_t pid = Spawn(full);
  if (pid < 0) return -1;
  int status;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  // Spawn's child exits with 127 when execv fails, so that status counts as "could not run", even
  // if the program itself returned it. Death by a signal gives -1 as well.
  return WEXITSTATUS(status) == 127 ? -1 : WEXITSTATUS(status);
}

Program::Program(const std::vector<std::string>& args) {
  // No lookup on PATH happens here: execv needs a path in args[0], such as FindProgram returns.
  // With empty args nothing starts and pid_ stays -1.
  if (!args.empty()) pid_ = Spawn(args);
}

Program::~Program() {
  pid_t pid = pid_;
  Stop(pid);
}

bool Program::Signal(int signal) {
  // The check on pid_ matters because kill treats 0 and negative ids as groups of processes.
  return pid_ > 0 && kill(pid_, signal) == 0;
}

bool Program::WaitForEnd(int timeoutMs) {
  // Polls every 5 ms and at least once: a timeout of 10 checks at 0, 5 and 10. Reaping the child
  // resets pid_, so started() turns false and the destructor sends nothing. A program that never
  // started counts as ended.
  for (int waited = 0; pid_ > 0 && waited <= timeoutMs; waited += 5) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      pid_ = -1;
      return true;
    }
    usleep(5000);
  }
  return pid_ <= 0;
}

struct View::Impl {
  Display* display = nullptr;
};

View::View() : impl_(std::make_unique<Impl>()) {
  impl_->display = XOpenDisplay(nullptr);
}

View::~View() {
  if (impl_->display) XCloseDisplay(impl_->display);
}

// The other methods use the display without a check, so a test has to ask this first.
bool View::ok() const {
  return impl_->display != nullptr;
}

bool View::HasAbove(unsigned long window) {
  const auto states = Property(impl_->display, window, "_NET_WM_STATE", XA_ATOM);
  const Atom above = XInternAtom(impl_->display, "_NET_WM_STATE_ABOVE", False);
  return std::find(states.begin(), states.end(), above) != states.end();
}

long View::StackIndex(unsigned long window) {
  Display* d = impl_->display;
  const auto stack = Property(d, DefaultRootWindow(d), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
  const auto it = std::find(stack.begin(), stack.end(), window);
  return it == stack.end() ? -1 : it - stack.begin();
}

QRect View::FrameRect(unsigned long window) {
  Display* d = impl_->display;
  XSync(d, False);
  Window top = window;
  // Climbs from parent to parent until the next one is the root window. A window without a frame
  // is itself the child of the root, so its own rectangle is returned.
  for (;;) {
    Window root, parent, *children = nullptr;
    unsigned int count;
    if (!XQueryTree(d, top, &root, &parent, &children, &count)) return {};
    if (children) XFree(children);
    if (parent == root) break;
    top = parent;
  }
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(d, top, &attrs)) return {};
  // The position is that of the border's outer corner, but the size leaves the border out: a width
  // of 100 with a border of 2 gives 104.
  return QRect(attrs.x, attrs.y, attrs.width + 2 * attrs.border_width, attrs.height + 2 * attrs.border_width);
}

namespace {

std::string NameOf(Display* d, Window w) {
  char* name = nullptr;
  std::string result;
  if (XFetchName(d, w, &name) && name) result = name;
  if (name) XFree(name);
  return result;
}

// Searches depth first, a window before its children, and stops at the first match. A window that
// can't be queried counts as having no children.
Window FindNamed(Display* d, Window w, const std::string& title) {
  if (NameOf(d, w) == title) return w;
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return None;
  Window found = None;
  for (unsigned int i = 0; i < count && found == None; ++i) found = FindNamed(d, children[i], title);
  if (children) XFree(children);
  return found;
}

// Xlib's default handler ends the process on an error such as BadWindow; with this one the failing
// call just reports failure to its caller.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

unsigned long View::WaitForWindow(const std::string& title, int timeoutMs) {
  Display* d = impl_->display;
  // Windows may vanish while the tree is walked.
  auto* previous = XSetErrorHandler(&IgnoreError);
  Window found = None;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    found = FindNamed(d, DefaultRootWindow(d), title);
    // A matching title is not enough: the window must be in the window manager's stacking list,
    // and IsViewable means that its ancestors, the frame included, are mapped too.
    if (found != None && StackIndex(found) >= 0) {
      XWindowAttributes attrs;
      if (XGetWindowAttributes(d, found, &attrs) && attrs.map_state == IsViewable) break;
    }
    // Drops a window that isn't ready yet, so a timeout returns None rather than a half-mapped
    // window.
    found = None;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Collects errors still on their way while IgnoreError is in place; after the next line they
  // would reach the previous handler.
  XSync(d, False);
  XSetErrorHandler(previous);
  return found;
}

std::vector<unsigned long> View::KeyboardMapping() {
  Display* d = impl_->display;
  int minKey, maxKey, perKey;
  XDisplayKeycodes(d, &minKey, &maxKey);
  KeySym* syms = XGetKeyboardMapping(d, static_cast<KeyCode>(minKey), maxKey - minKey + 1, &perKey);
  std::vector<unsigned long> mapping{static_cast<unsigned long>(perKey)};
  if (syms) {
    // The row of keycode k starts at index 1 + (k - minKey) * perKey. With keycodes 8 to 255 and 7
    // keysyms each, the list has 1 + 248 * 7 = 1737 entries, so comparing two lists also catches a
    // changed row width.
    mapping.insert(mapping.end(), syms, syms + (maxKey - minKey + 1) * perKey);
    XFree(syms);
  }
  return mapping;
}

bool View::LockGroup(int group) {
  Display* d = impl_->display;
  // A true result only means that the request was sent, so the group is read back for up to about
  // a second.
  if (!XkbLockGroup(d, XkbUseCoreKbd, static_cast<unsigned int>(group))) return false;
  for (int i = 0; i < 100; ++i) {
    if (ActiveGroup() == group) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

unsigned long View::SelectionOwner(const std::string& selection) {
  return XGetSelectionOwner(impl_->display, XInternAtom(impl_->display, selection.c_str(), False));
}

unsigned View::Modifiers() {
  XkbStateRec state;
  // All bits set can't be a real mask, since the modifier state has only eight bits.
  if (XkbGetState(impl_->display, XkbUseCoreKbd, &state) != Success) return ~0u;
  return state.mods;
}

int View::ActiveGroup() {
  XkbStateRec state;
  if (XkbGetState(impl_->display, XkbUseCoreKbd, &state) != Success) return -1;
  return state.group;
}

std::vector<std::string> View::AtomNames(unsigned long window, const std::string& property) {
  std::vector<std::string> names;
  for (const unsigned long atom : Property(impl_->display, window, property.c_str(), XA_ATOM)) {
    char* name = XGetAtomName(impl_->display, atom);
    // An atom without a name still gets an entry, so the positions match those in the property.
    names.emplace_back(name ? name : "");
    if (name) XFree(name);
  }
  return names;
}

std::vector<unsigned long> View::Values(unsigned long window, const std::string& property) {
  return Property(impl_->display, window, property.c_str(), AnyPropertyType);
}

void View::WatchUnmaps(unsigned long window) {
  XSelectInput(impl_->display, window, StructureNotifyMask);
  // Returns only once the server has handled the selection, so an unmap that follows is reported.
  // The selection belongs to this connection and leaves those of other clients alone.
  XSync(impl_->display, False);
}

int View::Unmaps(unsigned long window) {
  // Brings the events sent so far into the local queue. The loop below takes them out, so each
  // call counts only the unmaps since the one before.
  XSync(impl_->display, False);
  int count = 0;
  XEvent event;
  while (XCheckTypedWindowEvent(impl_->display, window, UnmapNotify, &event)) ++count;
  return count;
}

}  // namespace x11test
