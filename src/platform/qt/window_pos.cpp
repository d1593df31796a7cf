#include "platform/qt/window_pos.h"

#include <QWidget>
#include <QWindow>

#include "platform/qt/outer_geometry.h"
#include "platform/qt/x11_window.h"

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
  if (QWindow* window = w->windowHandle()) window->setFlags(flags);
  if (w->isVisible() && detail::X11Available()) detail::X11SetAbove(static_cast<unsigned long>(w->winId()), on);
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
  if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) SetTopmost(w, insertAfter == HWND_TOPMOST);
  return true;
}

bool IsTopmost(const QWidget* w) { return w && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

}  // namespace platform
