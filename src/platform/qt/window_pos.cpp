// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/window_pos.h"

#include "platform/qt/outer_geometry.h"
#include "platform/qt/x11_window.h"

#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

void SetTopmost(QWidget* w, bool on) {
  Qt::WindowFlags flags = w->windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  // QWidget::setWindowFlags() would hide a visible window. Instead the new
  // flags go to the widget and to its native window directly, so the next
  // show maps it with the right state, and the window manager is asked to
  // change the state of the mapped window in place.
  w->overrideWindowFlags(flags);
  QWindow* window = w->windowHandle();
  if (!window) return;
  window->setFlags(flags);
  // The QWindow's id, not QWidget::winId(): Qt's xcb plugin makes a new
  // native window when this flag changed and the window is shown again, and
  // the widget keeps the old id.
  if (w->isVisible() && detail::X11Available())
    detail::X11SetAbove(static_cast<unsigned long>(window->winId()), on);
}

}  // namespace

bool SetWindowPos(QWidget* w, int insertAfter, int x, int y, int cx, int cy, unsigned flags) {
  if (!w || !w->isWindow()) return false;
  const bool move = (flags & SWP_NOMOVE) == 0;
  const bool size = (flags & SWP_NOSIZE) == 0;
  if (move || size) {
    QRect outer = OuterGeometry(w);
    if (move) outer.moveTopLeft(QPoint(x, y));
    if (size) outer.setSize(QSize(cx, cy));
    SetOuterGeometryPixels(w, outer);
  }
  if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)
    SetTopmost(w, insertAfter == HWND_TOPMOST);
  return true;
}

bool IsTopmost(const QWidget* w) {
  return w && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace platform
