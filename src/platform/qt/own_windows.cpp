// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/own_windows.h"

#include <QApplication>

namespace platform {

// Asks Qt for an active, modal or popup window, and answers false when the application object is
// no QApplication.
bool OwnWindowInUse() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  return QApplication::activeWindow() != nullptr || QApplication::activeModalWidget() != nullptr ||
         QApplication::activePopupWidget() != nullptr;
}

}  // namespace platform
