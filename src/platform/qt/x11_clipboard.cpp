// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/x11_clipboard.h"

#include "platform/qt/make_desktop.h"
#include "platform/qt/qt_clipboard.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace platform {
namespace {

// The longest text read; a copy that large is no word anyway.
constexpr long kMaxBytes = 64 * 1024;

int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

// A requestor may vanish before it is answered; the error that brings must
// not reach Xlib's default handler, which ends the program.
class ErrorIgnorer {
 public:
  explicit ErrorIgnorer(Display* d) : d_(d) {
    XSync(d_, False);
    previous_ = XSetErrorHandler(&IgnoreError);
  }
  ~ErrorIgnorer() {
    XSync(d_, False);
    XSetErrorHandler(previous_);
  }
  ErrorIgnorer(const ErrorIgnorer&) = delete;
  ErrorIgnorer& operator=(const ErrorIgnorer&) = delete;

 private:
  Display* d_;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

}  // namespace

struct X11Clipboard::Impl {
  enum class State {
    Empty,   // no owner, or its text is not to be had (refused, too large, no answer in time)
    Asking,  // the owner has been asked and has not answered yet
    Ready    // text holds the copy's text
  };

  Display* d = nullptr;
  int fixesEvent = 0;
  Window window = None;
  Atom clipboard = None, utf8 = None, property = None, incr = None, targets = None, textAtom = None;
  std::unique_ptr<QSocketNotifier> notifier;
  QTimer deadline;

  State state = State::Empty;
  std::string text;
  CopyOrigin origin;
  std::uint64_t serials = 0;
  Time askedAt = CurrentTime;
  Atom askedFor = None;
  std::string own;                // the text of our own copy
  bool quiet = false;             // owner changes up to one of ours only move the origin
  Window qtWindow = None;         // QClipboard's, once it has taken a copy of ours
  Time ownedSince = CurrentTime;  // when the present owner took the clipboard, once told
  std::function<void()> changed;

  ~Impl() {
    notifier.reset();
    if (d) {
      if (window != None) XDestroyWindow(d, window);
      XCloseDisplay(d);
    }
  }

  // Handles every event that has come, then tells of a new text; again
  // while the handler's own requests brought more.
  void Drain() {
    if (!d) return;
    while (XPending(d) > 0) {
      bool arrived = false;
      while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == fixesEvent + XFixesSelectionNotify) {
          const auto& f = reinterpret_cast<const XFixesSelectionNotifyEvent&>(e);
          if (f.selection == clipboard) {
            const bool set = f.subtype == XFixesSetSelectionOwnerNotify;
            ownedSince = set ? f.selection_timestamp : CurrentTime;
            OnOwner(set ? f.owner : None, f.timestamp);
          }
        } else if (e.type == SelectionNotify && e.xselection.requestor == window) {
          arrived |= OnAnswer(e.xselection);
        } else if (e.type == SelectionRequest && e.xselectionrequest.owner == window) {
          Serve(e.xselectionrequest);
        }
      }
      if (arrived && changed && !quiet) {
        const std::function<void()> tell = changed;
        tell();
      }
    }
  }

  // After a change of our own, which the server has made: the owner
  // changes that came before it, and its own, are past.
  void Settle() {
    const bool wasQuiet = quiet;
    quiet = true;
    Drain();
    quiet = wasQuiet;
  }

  // Another Drain from the event loop, for events read by requests made
  // outside one.
  void DrainLater() {
    QTimer::singleShot(0, notifier.get(), [this] { Drain(); });
  }

  void OnOwner(Window owner, Time time) {
    origin = {owner, ++serials};
    if (quiet) return;
    text.clear();
    deadline.stop();
    state = State::Empty;
    if (owner == None) return;
    // Our own copy is at hand, and no change is told for it. QClipboard's
    // other copies (a word box's own Ctrl+C) are asked for like any owner's.
    if (owner == window) {
      text = own;
      state = State::Ready;
      return;
    }
    Ask(utf8, time);
  }

  void Ask(Atom target, Time time) {
    XConvertSelection(d, clipboard, target, property, window, time);
    XFlush(d);
    askedAt = time;
    askedFor = target;
    state = State::Asking;
    deadline.start();
  }

  // True when the copy's text has arrived.
  bool OnAnswer(const XSelectionEvent& e) {
    // An answer to an earlier copy, or after the owner was given up.
    if (state != State::Asking || e.selection != clipboard) return false;
    if (askedAt != CurrentTime && e.time != CurrentTime && e.time != askedAt) return false;
    if (e.property == None) {
      // Older programs offer only Latin-1 text.
      if (askedFor == utf8)
        Ask(XA_STRING, askedAt);
      else
        GiveUp();
      return false;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = XGetWindowProperty(d, window, e.property, 0, kMaxBytes / 4, True, AnyPropertyType,
                                         &type, &format, &count, &after, &data) == Success;
    std::string bytes;
    if (read && data && format == 8) bytes.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    if (!read || type == incr || format != 8 || after != 0) {
      GiveUp();  // offered in pieces or longer than any word
      return false;
    }
    text =
        type == XA_STRING
            ? QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())).toUtf8().toStdString()
            : bytes;
    state = State::Ready;
    deadline.stop();
    return true;
  }

  // Another program asks for our copy: as UTF-8, Latin-1, or the list of
  // the forms offered.
  void Serve(const XSelectionRequestEvent& r) {
    XSelectionEvent answer{};
    answer.type = SelectionNotify;
    answer.display = d;
    answer.requestor = r.requestor;
    answer.selection = r.selection;
    answer.target = r.target;
    answer.time = r.time;
    // Old clients name no property: the target's name is used then.
    answer.property = r.property != None ? r.property : r.target;
    ErrorIgnorer ignore(d);
    if (r.target == targets) {
      const Atom offered[] = {targets, utf8, XA_STRING, textAtom};
      XChangeProperty(d, r.requestor, answer.property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered), 4);
    } else if (r.target == utf8 || r.target == textAtom) {
      XChangeProperty(d, r.requestor, answer.property, utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(own.data()), static_cast<int>(own.size()));
    } else if (r.target == XA_STRING) {
      const QByteArray latin1 = QString::fromUtf8(own.data(), static_cast<qsizetype>(own.size())).toLatin1();
      XChangeProperty(d, r.requestor, answer.property, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(latin1.constData()),
                      static_cast<int>(latin1.size()));
    } else {
      answer.property = None;  // a form not offered
    }
    XSendEvent(d, r.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
    XFlush(d);
  }

  void GiveUp() {
    deadline.stop();
    text.clear();
    state = State::Empty;
  }
};

X11Clipboard::X11Clipboard(std::chrono::milliseconds answerLimit) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.d = XOpenDisplay(nullptr);
  if (!m.d) return;
  int error = 0;
  if (!XFixesQueryExtension(m.d, &m.fixesEvent, &error)) {
    XCloseDisplay(m.d);
    m.d = nullptr;
    return;
  }
  m.clipboard = XInternAtom(m.d, "CLIPBOARD", False);
  m.utf8 = XInternAtom(m.d, "UTF8_STRING", False);
  m.property = XInternAtom(m.d, "POLYGLOTTA_CLIPBOARD", False);
  m.incr = XInternAtom(m.d, "INCR", False);
  m.targets = XInternAtom(m.d, "TARGETS", False);
  m.textAtom = XInternAtom(m.d, "TEXT", False);
  m.window = XCreateSimpleWindow(m.d, DefaultRootWindow(m.d), -10, -10, 1, 1, 0, 0, 0);
  XFixesSelectSelectionInput(m.d, DefaultRootWindow(m.d), m.clipboard,
                             XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                 XFixesSelectionClientCloseNotifyMask);
  m.deadline.setSingleShot(true);
  m.deadline.setInterval(answerLimit);
  QObject::connect(&m.deadline, &QTimer::timeout, [&m] {
    m.Drain();  // the answer may be waiting unread
    if (m.state == Impl::State::Asking) m.GiveUp();
  });
  m.notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m.d), QSocketNotifier::Read);
  QObject::connect(m.notifier.get(), &QSocketNotifier::activated, [&m] { m.Drain(); });

  // The copy made before the start.
  m.OnOwner(XGetSelectionOwner(m.d, m.clipboard), CurrentTime);
  m.DrainLater();
}

X11Clipboard::~X11Clipboard() = default;

bool X11Clipboard::Supported() const {
  return impl_->d != nullptr;
}

bool X11Clipboard::HasText() const {
  return impl_->state == Impl::State::Ready;
}

std::string X11Clipboard::Text() const {
  return HasText() ? impl_->text : std::string();
}

void X11Clipboard::SetText(std::string_view utf8) {
  Impl& m = *impl_;
  if (!m.d) return;
  m.own = std::string(utf8);
  // Through QClipboard, whose copy the desktop's clipboard manager is handed
  // at the end of the run. It claims the clipboard at the last server time
  // it has seen, which may come before a clear made here: then the server
  // refuses it, and this connection takes the copy at the current time.
  // QClipboard returns once the server has its claim, so the owner asked
  // for afterwards tells.
  // An empty text (Glance's, after a typed translation) is not handed over:
  // it is taken here, just after Glance's clear.
  const Window before = XGetSelectionOwner(m.d, m.clipboard);
  if (!utf8.empty()) QtClipboard().SetText(utf8);
  const Window after = XGetSelectionOwner(m.d, m.clipboard);
  const bool taken =
      !utf8.empty() && after != None && after != m.window && (after != before || after == m.qtWindow);
  if (taken) {
    m.qtWindow = after;
  } else {
    XSetSelectionOwner(m.d, m.clipboard, m.window, CurrentTime);
    XSync(m.d, False);
  }
  m.Settle();
  m.deadline.stop();
  m.text = m.own;
  m.state = Impl::State::Ready;
}

void X11Clipboard::Clear() {
  Impl& m = *impl_;
  if (!m.d) return;
  // No owner from the time the present one took it: the server takes any
  // program's copy, and a copy QClipboard makes next, at the last time the
  // toolkit has seen (a key press in one of our windows, later than that
  // owner's copy), is still accepted. Clearing at the current time would make
  // the server refuse it. The current time only where the owner's is unknown.
  m.Settle();
  if (XGetSelectionOwner(m.d, m.clipboard) != None) {
    XSetSelectionOwner(m.d, m.clipboard, None, m.ownedSince);
    if (m.ownedSince == CurrentTime || XGetSelectionOwner(m.d, m.clipboard) != None)
      XSetSelectionOwner(m.d, m.clipboard, None, CurrentTime);
  }
  XSync(m.d, False);
  m.Settle();
  m.deadline.stop();
  m.text.clear();
  m.state = Impl::State::Empty;
}

CopyOrigin X11Clipboard::Origin() const {
  return impl_->origin;
}

void X11Clipboard::SetChangeHandler(std::function<void()> handler) {
  impl_->changed = std::move(handler);
}

namespace detail {

std::unique_ptr<Clipboard> NewX11Clipboard() {
  auto clipboard = std::make_unique<X11Clipboard>();
  if (!clipboard->Supported()) return nullptr;
  return clipboard;
}

}  // namespace detail

}  // namespace platform
