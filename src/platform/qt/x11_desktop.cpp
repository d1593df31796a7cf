// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/x11_desktop.h"

#include "platform/qt/make_desktop.h"
#include "platform/qt/x11_keysyms.h"
#include "platform/utf8.h"

#include <signal.h>
#include <unistd.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <csignal>
#include <map>
#include <thread>
#include <vector>

namespace platform {
namespace {

// Errors the server reported while the innermost ErrorTrap was set. The
// desktop runs on the UI thread only, so one counter serves.
int g_trappedErrors = 0;

int CountError(Display*, XErrorEvent*) {
  ++g_trappedErrors;
  return 0;
}

// Keeps the server's errors (a window that vanished, a focus that cannot be
// given) from reaching Xlib's default handler, which ends the program. Traps
// nest: the errors of an inner one are its own and do not reach the outer.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* d) : d_(d), outerErrors_(g_trappedErrors) {
    XSync(d_, False);
    previous_ = XSetErrorHandler(&CountError);
    g_trappedErrors = 0;
  }
  ~ErrorTrap() {
    XSync(d_, False);
    XSetErrorHandler(previous_);
    g_trappedErrors = outerErrors_;
  }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Whether any request sent since the trap was set failed.
  bool Failed() {
    XSync(d_, False);
    return g_trappedErrors != 0;
  }

 private:
  Display* d_;
  int outerErrors_;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

std::vector<unsigned long> Property(Display* d, Window w, Atom name, Atom type) {
  Atom actual;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(d, w, name, 0, 1024, False, type, &actual, &format, &count, &after, &data) ==
          Success &&
      data && format == 32) {
    auto* items = reinterpret_cast<unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

Atom AtomNamed(Display* d, const char* name) {
  return XInternAtom(d, name, False);
}

// The signals that end a run from outside. While keys are bound, one of
// them waits until the keymap is back, then takes its course.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction g_previousActions[3];
volatile std::sig_atomic_t g_typing = 0;
volatile std::sig_atomic_t g_pendingSignal = 0;

int SignalIndex(int signal) {
  for (int i = 0; i < 3; ++i)
    if (kEndingSignals[i] == signal) return i;
  return -1;
}

// Gives the signal the action it had before ours, and raises it again.
void PassOn(int signal) {
  const int i = SignalIndex(signal);
  if (i < 0) return;
  sigaction(signal, &g_previousActions[i], nullptr);
  raise(signal);
}

void OnEndingSignal(int signal) {
  if (g_typing) {
    g_pendingSignal = signal;
    return;
  }
  PassOn(signal);
}

void CatchEndingSignals() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  for (int i = 0; i < 3; ++i) {
    struct sigaction action {};
    action.sa_handler = &OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(kEndingSignals[i], &action, &g_previousActions[i]);
  }
}

// Waits for other programs to read a changed keymap; cut short when the
// run is to end.
void Settle(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end && !g_pendingSignal)
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        std::chrono::milliseconds(5), end - std::chrono::steady_clock::now()));
}

// Marks the time while keys are bound or pressed: an ending signal waits
// until it is over, and is passed on when it ends.
class TypingTime {
 public:
  TypingTime() { g_typing = 1; }
  ~TypingTime() {
    g_typing = 0;
    if (const int signal = g_pendingSignal) {
      g_pendingSignal = 0;
      PassOn(signal);
    }
  }
  TypingTime(const TypingTime&) = delete;
  TypingTime& operator=(const TypingTime&) = delete;
  static bool Ending() { return g_pendingSignal != 0; }
};

// The keys bound for typing, recorded on the root window while they are
// bound: the process id, then each keycode and its keysym. A run that was
// killed leaves the record behind, and the next one undoes what it names.
constexpr const char* kBoundKeysProperty = "_POLYGLOTTA_BOUND_KEYS";

void RecordBoundKeys(Display* d, const std::vector<std::pair<KeyCode, KeySym>>& keys) {
  std::vector<long> values{static_cast<long>(getpid())};
  for (const auto& [keycode, keysym] : keys) {
    values.push_back(keycode);
    values.push_back(static_cast<long>(keysym));
  }
  XChangeProperty(d, DefaultRootWindow(d), AtomNamed(d, kBoundKeysProperty), XA_INTEGER, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
}

void ForgetBoundKeys(Display* d) {
  XDeleteProperty(d, DefaultRootWindow(d), AtomNamed(d, kBoundKeysProperty));
}

// Undoes the bindings a killed run left: each recorded keycode that still
// carries only its recorded keysym is emptied again, in one request.
void UndoLeftBindings(Display* d) {
  const auto record = Property(d, DefaultRootWindow(d), AtomNamed(d, kBoundKeysProperty), XA_INTEGER);
  if (record.empty()) return;
  const auto pid = static_cast<pid_t>(record[0]);
  // A run that still types keeps its bindings; so do we.
  if (pid == getpid() || (pid > 0 && kill(pid, 0) == 0)) return;
  std::map<KeyCode, KeySym> bound;
  for (size_t i = 1; i + 1 < record.size(); i += 2)
    bound[static_cast<KeyCode>(record[i])] = static_cast<KeySym>(record[i + 1]);
  int minKey, maxKey;
  XDisplayKeycodes(d, &minKey, &maxKey);
  std::erase_if(bound, [&](const auto& b) { return b.first < minKey || b.first > maxKey; });
  if (!bound.empty()) {
    const KeyCode first = bound.begin()->first, last = bound.rbegin()->first;
    int perKey = 0;
    KeySym* syms = XGetKeyboardMapping(d, first, last - first + 1, &perKey);
    if (syms) {
      bool changed = false;
      for (const auto& [keycode, keysym] : bound) {
        KeySym* row = syms + (keycode - first) * perKey;
        const KeySym wanted = keysym;  // clang before 16 cannot capture a structured binding
        const bool ours =
            std::all_of(row, row + perKey, [wanted](KeySym s) { return s == wanted || s == NoSymbol; }) &&
            row[0] == keysym;
        if (!ours) continue;
        std::fill(row, row + perKey, NoSymbol);
        changed = true;
      }
      if (changed) XChangeKeyboardMapping(d, first, perKey, syms, last - first + 1);
      XFree(syms);
    }
  }
  ForgetBoundKeys(d);
  XSync(d, False);
}

// The keys held down that make a typed key a shortcut or change its level:
// those of Shift, Control and Mod1 to Mod5 (Alt, Super, AltGr...). Lock is
// left alone: Caps Lock is a state, not a key held.
std::vector<KeyCode> HeldModifierKeys(Display* d) {
  std::vector<KeyCode> held;
  XModifierKeymap* map = XGetModifierMapping(d);
  if (!map) return held;
  char keys[32];
  XQueryKeymap(d, keys);
  for (int mod = 0; mod < 8; ++mod) {
    if (mod == LockMapIndex) continue;
    for (int k = 0; k < map->max_keypermod; ++k) {
      const KeyCode kc = map->modifiermap[mod * map->max_keypermod + k];
      if (kc != 0 && (keys[kc / 8] >> (kc % 8)) & 1 && std::find(held.begin(), held.end(), kc) == held.end())
        held.push_back(kc);
    }
  }
  XFreeModifiermap(map);
  return held;
}

// Keeps a modifier still held from combining with the typed keys. The keys
// pressed through XTest (by a program, a remote desktop, or a keyboard the
// server counts as one) are released for good: the server drops the
// holder's own release while the key is up, so pressing it again after the
// text would leave it down for ever, and every key the user types next
// would be a shortcut. A key held on a real keyboard cannot be released
// from here, so its release is waited for, up to a limit.
class ModifiersReleased {
 public:
  explicit ModifiersReleased(Display* d) : d_(d) {}

  // False when a modifier was still held at the end of the wait.
  bool Release(std::chrono::milliseconds wait) {
    std::vector<KeyCode> held = HeldModifierKeys(d_);
    if (held.empty()) return true;
    for (const KeyCode kc : held) XTestFakeKeyEvent(d_, kc, False, CurrentTime);
    XSync(d_, False);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!HeldModifierKeys(d_).empty()) {
      if (std::chrono::steady_clock::now() > deadline || TypingTime::Ending()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

 private:
  Display* d_;
};

// A key and whether Shift must be held for it.
struct Stroke {
  KeyCode keycode;
  bool shift;
};

// The keymap as far as typing needs it: which characters the active group
// reaches and how, the Shift key, and the keycodes that carry no keysym.
struct Keyboard {
  std::map<char32_t, Stroke> reach;
  KeyCode shift = 0;
  std::vector<KeyCode> spare;
};

// The group a key actually uses when the keyboard is in `group`: a key with
// fewer groups wraps, clamps or redirects as its group info says.
int KeyGroup(XkbDescPtr xkb, KeyCode kc, int group, int groups) {
  if (group < groups) return group;
  const unsigned char info = XkbKeyGroupInfo(xkb, kc);
  switch (XkbOutOfRangeGroupAction(info)) {
    case XkbClampIntoRange:
      return groups - 1;
    case XkbRedirectIntoRange: {
      const int target = XkbOutOfRangeGroupNumber(info);
      return target < groups ? target : 0;
    }
    default:
      return group % groups;
  }
}

// The shift level that the modifiers select in a key type.
int LevelOf(XkbKeyTypePtr type, unsigned mods) {
  for (int i = 0; i < type->map_count; ++i) {
    const XkbKTMapEntryRec& e = type->map[i];
    if (e.active && (mods & type->mods.mask) == e.mods.mask) return e.level;
  }
  return 0;
}

bool ReadKeyboard(Display* d, Keyboard& kb) {
  XkbStateRec state;
  if (XkbGetState(d, XkbUseCoreKbd, &state) != Success) return false;
  XkbDescPtr xkb = XkbGetMap(d, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
  if (!xkb || !xkb->map) {
    if (xkb) XkbFreeKeyboard(xkb, 0, True);
    return false;
  }
  const int minKey = xkb->min_key_code;
  const int maxKey = xkb->max_key_code;
  // Without Shift first, so a character on both levels is typed bare.
  for (const unsigned pressed : {0u, static_cast<unsigned>(ShiftMask)}) {
    for (int kc = minKey; kc <= maxKey; ++kc) {
      const auto key = static_cast<KeyCode>(kc);
      const int groups = XkbKeyNumGroups(xkb, key);
      if (groups == 0) continue;
      const int group = KeyGroup(xkb, key, state.group, groups);
      const int level = LevelOf(XkbKeyKeyType(xkb, key, group), state.mods | pressed);
      if (level >= XkbKeyGroupWidth(xkb, key, group)) continue;
      const KeySym sym = XkbKeySymEntry(xkb, key, level, group);
      if (pressed == 0 && (sym == XK_Shift_L || sym == XK_Shift_R) && kb.shift == 0) kb.shift = key;
      const char32_t cp = detail::CodePointOfKeysym(static_cast<std::uint32_t>(sym));
      if (cp != 0) kb.reach.emplace(cp, Stroke{key, pressed != 0});
    }
  }
  XkbFreeKeyboard(xkb, 0, True);
  if (kb.shift == 0) std::erase_if(kb.reach, [](const auto& entry) { return entry.second.shift; });

  int coreMin, coreMax, perKey;
  XDisplayKeycodes(d, &coreMin, &coreMax);
  KeySym* syms = XGetKeyboardMapping(d, static_cast<KeyCode>(coreMin), coreMax - coreMin + 1, &perKey);
  if (!syms) return false;
  for (int kc = coreMin; kc <= coreMax; ++kc) {
    const KeySym* row = syms + (kc - coreMin) * perKey;
    if (std::all_of(row, row + perKey, [](KeySym s) { return s == NoSymbol; }))
      kb.spare.push_back(static_cast<KeyCode>(kc));
  }
  XFree(syms);
  return true;
}

// Binds characters to spare keycodes for its lifetime, in one XKB request
// for the whole range of keycodes used, so every program re-reads the keymap
// once (a window manager re-grabs its keys on each change, and one change per
// keycode kept openbox busy for seconds). Keys between the spare ones are
// sent back as they are. Each bound key is a two-level key with the keysym
// on both levels, so Shift or Caps Lock cannot change the character, and
// core-protocol clients see the pair [keysym, keysym], not a lower/upper
// pair. On destruction the range is put back as it was read.
class Binding {
 public:
  Binding(Display* d, std::chrono::milliseconds settle) : d_(d), settle_(settle) {}
  ~Binding() { Restore(); }
  Binding(const Binding&) = delete;
  Binding& operator=(const Binding&) = delete;

  // keys: ascending spare keycodes and their keysyms.
  bool Bind(const std::vector<std::pair<KeyCode, KeySym>>& keys) {
    if (keys.empty()) return true;
    original_ = XkbGetMap(d_, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    XkbDescPtr changed = XkbGetMap(d_, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    bool ok = original_ && changed;
    for (size_t i = 0; ok && i < keys.size(); ++i) {
      int types[XkbNumKbdGroups] = {XkbTwoLevelIndex};
      ok = XkbChangeTypesOfKey(changed, keys[i].first, 1, XkbGroup1Mask, types, nullptr) == Success &&
           XkbKeyNumSyms(changed, keys[i].first) == 2;
      if (ok)
        XkbKeySymsPtr(changed, keys[i].first)[0] = XkbKeySymsPtr(changed, keys[i].first)[1] = keys[i].second;
    }
    if (ok) {
      range_.changed = XkbKeySymsMask;
      range_.first_key_sym = keys.front().first;
      range_.num_key_syms = static_cast<unsigned char>(keys.back().first - keys.front().first + 1);
      RecordBoundKeys(d_, keys);
      recorded_ = true;
      ok = XkbChangeMap(d_, changed, &range_);
      XSync(d_, False);
      Settle(settle_);
    }
    if (changed) XkbFreeKeyboard(changed, 0, True);
    if (!ok) range_.changed = 0;  // nothing was sent, or the server refused it whole
    return ok;
  }

  // The program reads the keys typed with the bound keymap after they were
  // sent: each adds to the wait before the keymap changes again.
  void KeysTyped(size_t count) { settle_ += count * kSettlePerKey; }

 private:
  void Restore() {
    if (range_.changed) {
      XSync(d_, False);
      Settle(settle_);
      XkbChangeMap(d_, original_, &range_);
      XSync(d_, False);
      range_.changed = 0;
    }
    if (recorded_) {
      ForgetBoundKeys(d_);
      XSync(d_, False);
      recorded_ = false;
    }
    if (original_) XkbFreeKeyboard(original_, 0, True);
    original_ = nullptr;
  }

  static constexpr std::chrono::milliseconds kSettlePerKey{3};

  Display* d_;
  std::chrono::milliseconds settle_;
  XkbDescPtr original_ = nullptr;
  XkbMapChangesRec range_{};
  bool recorded_ = false;
};

// Presses and releases keys through XTest; whatever is still down when it
// goes is released.
class Keys {
 public:
  explicit Keys(Display* d) : d_(d) {}
  ~Keys() {
    for (auto it = down_.rbegin(); it != down_.rend(); ++it) XTestFakeKeyEvent(d_, *it, False, CurrentTime);
    XSync(d_, False);
  }
  Keys(const Keys&) = delete;
  Keys& operator=(const Keys&) = delete;

  bool Press(KeyCode kc) {
    if (!XTestFakeKeyEvent(d_, kc, True, CurrentTime)) return false;
    down_.push_back(kc);
    return true;
  }
  bool Release(KeyCode kc) {
    const auto it = std::find(down_.rbegin(), down_.rend(), kc);
    if (it != down_.rend()) down_.erase(std::next(it).base());
    return XTestFakeKeyEvent(d_, kc, False, CurrentTime) != 0;
  }
  bool Type(const Stroke& s, KeyCode shift) {
    if (s.shift && !Press(shift)) return false;
    if (!Press(s.keycode) || !Release(s.keycode)) return false;
    return !s.shift || Release(shift);
  }

 private:
  Display* d_;
  std::vector<KeyCode> down_;
};

}  // namespace

X11Desktop::X11Desktop(std::chrono::milliseconds keymapSettle) : keymapSettle_(keymapSettle) {
  display_ = XOpenDisplay(nullptr);
  if (!display_) return;
  int event, error, major, minor;
  xtest_ = XTestQueryExtension(display_, &event, &error, &major, &minor) != 0;
  int opcode;
  major = XkbMajorVersion;
  minor = XkbMinorVersion;
  xkb_ = XkbQueryExtension(display_, &opcode, &event, &error, &major, &minor) != 0;
  if (!Supported()) return;
  {
    ErrorTrap trap(display_);
    UndoLeftBindings(display_);
  }
  CatchEndingSignals();
}

X11Desktop::~X11Desktop() {
  if (display_) XCloseDisplay(display_);
}

bool X11Desktop::Supported() const {
  return display_ && xtest_ && xkb_;
}

bool X11Desktop::WindowManagerActivates() {
  Display* d = display_;
  ErrorTrap trap(d);
  const Window root = DefaultRootWindow(d);
  const Atom check = AtomNamed(d, "_NET_SUPPORTING_WM_CHECK");
  const auto wm = Property(d, root, check, XA_WINDOW);
  // A window manager that has gone leaves its check window id behind; the
  // id is live only while the window names itself.
  if (wm.size() != 1 || Property(d, wm[0], check, XA_WINDOW) != wm) return false;
  const auto supported = Property(d, root, AtomNamed(d, "_NET_SUPPORTED"), XA_ATOM);
  return std::find(supported.begin(), supported.end(), AtomNamed(d, "_NET_ACTIVE_WINDOW")) != supported.end();
}

bool X11Desktop::FocusIsIn(unsigned long w) {
  ErrorTrap trap(display_);
  Window focus;
  int revert;
  XGetInputFocus(display_, &focus, &revert);
  while (focus != None && focus != PointerRoot) {
    if (focus == w) return true;
    Window root, parent, *children = nullptr;
    unsigned int count;
    if (!XQueryTree(display_, focus, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    if (parent == root) return false;
    focus = parent;
  }
  return false;
}

WindowHandle X11Desktop::GetActiveWindow() {
  if (!display_) return 0;
  Display* d = display_;
  ErrorTrap trap(d);
  if (WindowManagerActivates()) {
    const auto active = Property(d, DefaultRootWindow(d), AtomNamed(d, "_NET_ACTIVE_WINDOW"), XA_WINDOW);
    // The window manager may not yet have noticed that the window is gone.
    ErrorTrap gone(d);
    XWindowAttributes attributes;
    if (!active.empty() && active[0] != None && XGetWindowAttributes(d, active[0], &attributes))
      return active[0];
  }
  // Without the window manager's word: the top-level that holds the focus,
  // the client window (the highest one with WM_STATE) where one is framed.
  Window w;
  int revert;
  XGetInputFocus(d, &w, &revert);
  if (w == None || w == PointerRoot) return 0;
  const Atom wmState = AtomNamed(d, "WM_STATE");
  Window client = None;
  for (;;) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        type != None)
      client = w;
    if (data) XFree(data);
    Window root, parent, *children = nullptr;
    unsigned int n;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == None) break;
    w = parent;
  }
  return client != None ? client : w;
}

WindowHandle X11Desktop::GetFocus() {
  if (!display_) return 0;
  Window focus;
  int revert;
  XGetInputFocus(display_, &focus, &revert);
  return focus == None || focus == PointerRoot ? 0 : focus;
}

bool X11Desktop::SetActiveWindow(WindowHandle handle) {
  if (!display_ || handle == 0) return false;
  Display* d = display_;
  const auto w = static_cast<Window>(handle);
  ErrorTrap trap(d);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, w, &attributes) || trap.Failed()) return false;
  if (WindowManagerActivates()) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = AtomNamed(d, "_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;  // source indication: a pager, which the window manager obeys
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = 0;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    XRaiseWindow(d, w);
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
  }
  if (trap.Failed()) return false;
  // The window manager acts on the message later; keys typed before it has
  // moved the focus would go to the old window.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (!FocusIsIn(w)) {
    if (trap.Failed() || std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool X11Desktop::SetFocus(WindowHandle handle) {
  if (!display_ || handle == 0) return false;
  ErrorTrap trap(display_);
  XSetInputFocus(display_, static_cast<Window>(handle), RevertToParent, CurrentTime);
  return !trap.Failed();
}

bool X11Desktop::TypeText(std::string_view utf8) {
  if (!Supported() || !IsTypeable(utf8)) return false;
  std::u32string text;
  DecodeUtf8(utf8, text);
  if (text.empty()) return true;
  // Destroyed last: an ending signal waits for the keymap to be back.
  TypingTime typing;
  Display* d = display_;
  ErrorTrap trap(d);
  if (GetFocus() == 0) return false;

  // Before the keymap is read, whose levels depend on the modifiers.
  ModifiersReleased modifiers(d);
  if (!modifiers.Release(kModifierWait)) return false;
  Keyboard kb;
  if (!ReadKeyboard(d, kb)) return false;

  // The text goes in segments whose missing characters fit the spare
  // keycodes; usually the whole text is one segment with one binding.
  size_t begin = 0;
  while (begin < text.size()) {
    std::vector<char32_t> missing;
    size_t end = begin;
    for (; end < text.size(); ++end) {
      const char32_t c = text[end];
      if (kb.reach.count(c) || std::find(missing.begin(), missing.end(), c) != missing.end()) continue;
      if (missing.size() == kb.spare.size()) break;
      missing.push_back(c);
    }
    if (end == begin) return false;  // a missing character and no spare keycode at all

    // The spare keycodes that lie closest together: the request re-sends
    // every key between them, and other programs re-read that range.
    size_t first = 0;
    for (size_t i = 0; !missing.empty() && i + missing.size() <= kb.spare.size(); ++i) {
      const size_t last = i + missing.size() - 1;
      if (kb.spare[last] - kb.spare[i] < kb.spare[first + missing.size() - 1] - kb.spare[first]) first = i;
    }
    std::map<char32_t, Stroke> strokes;
    std::vector<std::pair<KeyCode, KeySym>> keys;
    for (size_t i = 0; i < missing.size(); ++i) {
      const KeyCode key = kb.spare[first + i];
      keys.emplace_back(key, detail::KeysymForCodePoint(missing[i]));
      strokes.emplace(missing[i], Stroke{key, false});
    }
    // Declared first, destroyed last: the keys are released before the
    // keymap is restored.
    Binding binding(d, keymapSettle_);
    if (!binding.Bind(keys) || trap.Failed()) return false;  // a refused binding would type wrong keys
    Keys pressed(d);
    for (size_t i = begin; i < end; ++i) {
      const auto it = kb.reach.find(text[i]);
      const Stroke& s = it != kb.reach.end() ? it->second : strokes.at(text[i]);
      if (TypingTime::Ending() || !pressed.Type(s, kb.shift)) return false;
    }
    binding.KeysTyped(end - begin);
    XSync(d, False);
    if (trap.Failed()) return false;
    begin = end;
  }
  return true;
}

namespace detail {

std::unique_ptr<Desktop> NewX11Desktop() {
  auto desktop = std::make_unique<X11Desktop>();
  if (!desktop->Supported()) return nullptr;
  return desktop;
}

}  // namespace detail
}  // namespace platform
