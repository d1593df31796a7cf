// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/change_notice.h"

namespace platform {

ChangeNotice::ChangeNotice() {
  timer_.setSingleShot(true);
  timer_.setInterval(0);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // A copy of the handler: it may replace itself while it runs.
    const std::function<void()> tell = handler_;
    if (tell) tell();
  });
}

void ChangeNotice::SetHandler(std::function<void()> handler) {
  handler_ = std::move(handler);
  if (!handler_) timer_.stop();
}

void ChangeNotice::Post() {
  if (handler_ && !timer_.isActive()) timer_.start();
}

}  // namespace platform
