// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/clipboard_handover.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <X11/Xlib.h>
#include <xcb/xproto.h>

namespace platform {
namespace {

Display* QtDisplay() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->display() : nullptr;
}

// Ends the loop when the manager's answer to our request arrives: it has
// then taken the text (or refused it).
class AnswerFilter : public QAbstractNativeEventFilter {
 public:
  AnswerFilter(Window requestor, QEventLoop& loop) : requestor_(requestor), loop_(loop) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY) return false;
    if (reinterpret_cast<const xcb_selection_notify_event_t*>(event)->requestor != requestor_) return false;
    answered_ = true;
    loop_.quit();
    return true;
  }
  bool answered() const { return answered_; }

 private:
  Window requestor_;
  QEventLoop& loop_;
  bool answered_ = false;
};

// Asks the manager to save the clipboard (the SAVE_TARGETS conversion of the
// freedesktop clipboard manager protocol) and lets the toolkit answer its
// requests for the text until it replies or the time is up.
void AskManagerToSave(Display* display, int timeoutMs) {
  const Atom manager = XInternAtom(display, "CLIPBOARD_MANAGER", False);
  if (XGetSelectionOwner(display, manager) == None) return;
  const Window requestor = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  QEventLoop loop;
  AnswerFilter filter(requestor, loop);
  QCoreApplication::instance()->installNativeEventFilter(&filter);
  XConvertSelection(display, manager, XInternAtom(display, "SAVE_TARGETS", False),
                    XInternAtom(display, "_POLYGLOTTA_SAVED", False), requestor, CurrentTime);
  XFlush(display);
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  deadline.start(timeoutMs);
  if (!filter.answered()) loop.exec();
  QCoreApplication::instance()->removeNativeEventFilter(&filter);
  XDestroyWindow(display, requestor);
  XFlush(display);
}

}  // namespace

void HandOverClipboard(int timeoutMs) {
  Display* display = QtDisplay();
  if (display == nullptr) return;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard->ownsClipboard() && !clipboard->text(QClipboard::Clipboard).isEmpty())
    AskManagerToSave(display, timeoutMs);
  // Given up, a saved text passes to the manager.
  if (clipboard->ownsClipboard()) clipboard->clear(QClipboard::Clipboard);
  if (clipboard->ownsSelection()) clipboard->clear(QClipboard::Selection);
}

}  // namespace platform
