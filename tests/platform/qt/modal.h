// SPDX-License-Identifier: GPL-3.0-or-later
// Drives a modal dialog from inside its own event loop: once a modal widget
// of type T is up, `act` runs on it. `act` must close the dialog.
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

template <class T>
void WhenModal(std::function<void(T*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      act(dialog);
    }
  });
  timer->start();
}
