// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/window_frame.h"

#include "platform/qt/x11_window.h"

#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

// The dynamic property through which Qt's xcb plugin takes extra window
// types; it writes them first whenever it sets the window's type, also for
// a native window it makes anew. The value is its flag for a toolbar.
constexpr const char* kXcbWindowTypeProperty = "_q_xcb_wm_window_type";
constexpr int kXcbToolbarType = 0x8;

}  // namespace

void SetCaptionOnlyFrame(QWidget* w) {
  if (!w || !w->isWindow()) return;
  const Qt::WindowFlags kept =
      w->windowFlags() & (Qt::WindowType_Mask | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
  w->setWindowFlags(kept | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  if (!detail::X11Available()) return;
  // The native window exists from here on; Qt keeps the type for the ones
  // it makes later, and the one made now is told directly.
  w->winId();
  QWindow* window = w->windowHandle();
  if (!window) return;
  window->setProperty(kXcbWindowTypeProperty, kXcbToolbarType);
  detail::X11PutWindowTypeFirst(static_cast<unsigned long>(window->winId()), "_NET_WM_WINDOW_TYPE_TOOLBAR");
}

}  // namespace platform
