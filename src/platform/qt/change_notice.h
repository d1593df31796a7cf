// SPDX-License-Identifier: GPL-3.0-or-later
// Tells a clipboard's change handler of a new copy from Qt's event loop, at
// its next turn, once for however many changes came before it. The handler
// thus never runs inside one of the clipboard's own requests (a read, a
// clear or a round trip that handles the compositor's or the bus's events),
// where reading the clipboard again would nest in that request.
#pragma once

#include <QTimer>

#include <functional>

namespace platform {

class ChangeNotice {
 public:
  ChangeNotice();
  ChangeNotice(const ChangeNotice&) = delete;
  ChangeNotice& operator=(const ChangeNotice&) = delete;

  // An empty function stops the notices, a pending one included.
  void SetHandler(std::function<void()> handler);
  // A new copy can be read.
  void Post();

 private:
  QTimer timer_;
  std::function<void()> handler_;
};

}  // namespace platform
