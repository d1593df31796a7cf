// SPDX-License-Identifier: GPL-3.0-or-later
// The xdotool arguments of a drag with the mouse from one screen point to
// another: press, a first move that starts the drag, a move half-way, the
// target, a small move there so it sees the drag move, release; with pauses
// that let a window manager and Qt's drag loop follow.
#pragma once

#include <QPoint>
#include <QStringList>

namespace x11test {

inline QStringList MouseDragArgs(const QPoint& from, const QPoint& to) {
  auto n = [](int v) { return QString::number(v); };
  return {"mousemove",
          n(from.x()),
          n(from.y()),
          "sleep",
          "0.3",
          "mousedown",
          "1",
          "sleep",
          "0.3",
          "mousemove",
          n(from.x() + 20),
          n(from.y() + 20),
          "sleep",
          "0.2",
          "mousemove",
          n((from.x() + to.x()) / 2),
          n((from.y() + to.y()) / 2),
          "sleep",
          "0.2",
          "mousemove",
          n(to.x()),
          n(to.y()),
          "sleep",
          "0.3",
          "mousemove",
          n(to.x() + 2),
          n(to.y() + 2),
          "sleep",
          "0.3",
          "mouseup",
          "1"};
}

}  // namespace x11test
