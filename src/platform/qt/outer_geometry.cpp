// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/outer_geometry.h"

#include "platform/qt/twips.h"

#include <QEvent>
#include <QMargins>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace platform {
namespace {

constexpr const char* kKeeperName = "polyglotta_outer_geometry";
// How often, and for how long after the first show, a window whose frame is
// not yet known is checked again. A window still without frame margins by
// then has no frame (no window manager, or a frameless window).
constexpr int kPollMs = 20;
constexpr int kGiveUpMs = 2000;

QMargins FrameMargins(const QWidget* w) {
  const QRect frame = w->frameGeometry();
  const QRect client = w->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

void Apply(QWidget* w, const QRect& outer, const QMargins& margins) {
  // move() places a top-level window's frame; resize() sizes its client area.
  w->move(outer.topLeft());
  const QSize client(std::max(0, outer.width() - margins.left() - margins.right()),
                     std::max(0, outer.height() - margins.top() - margins.bottom()));
  // A window of fixed size stays fixed, at its new client size.
  if (w->minimumSize() == w->maximumSize())
    w->setFixedSize(client);
  else
    w->resize(client);
}

// Lives as a child of the window and holds the outer geometry that still
// waits for the frame.
class OuterGeometryKeeper : public QObject {
 public:
  explicit OuterGeometryKeeper(QWidget* w) : QObject(w), window_(w) {
    setObjectName(kKeeperName);
    poll_.setInterval(kPollMs);
    QObject::connect(&poll_, &QTimer::timeout, this, [this] {
      if (elapsedMs_ += kPollMs; elapsedMs_ >= kGiveUpMs) {
        pending_ = false;
        poll_.stop();
        return;
      }
      TryApply();
    });
    w->installEventFilter(this);
  }

  void Want(const QRect& outer) {
    outer_ = outer;
    pending_ = true;
    const QMargins margins = FrameMargins(window_);
    if (!margins.isNull() || window_->windowFlags().testFlag(Qt::FramelessWindowHint)) {
      pending_ = false;
      poll_.stop();
      Apply(window_, outer_, margins);
      return;
    }
    Apply(window_, outer_, QMargins());
    if (window_->isVisible()) StartPolling();
  }

  bool pending() const { return pending_; }
  const QRect& outer() const { return outer_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && pending_) {
      switch (event->type()) {
        case QEvent::Show:
          StartPolling();
          TryApply();
          break;
        case QEvent::Move:
        case QEvent::Resize:
          TryApply();
          break;
        default:
          break;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void StartPolling() {
    elapsedMs_ = 0;
    poll_.start();
  }

  void TryApply() {
    if (!pending_ || !window_->isVisible()) return;
    const QMargins margins = FrameMargins(window_);
    if (margins.isNull()) return;
    pending_ = false;
    poll_.stop();
    Apply(window_, outer_, margins);
  }

  QWidget* window_;
  QRect outer_;
  bool pending_ = false;
  QTimer poll_;
  int elapsedMs_ = 0;
};

OuterGeometryKeeper* FindKeeper(const QWidget* w) {
  return dynamic_cast<OuterGeometryKeeper*>(w->findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly));
}

}  // namespace

void SetOuterGeometryPixels(QWidget* topLevel, const QRect& outer) {
  if (!topLevel || !topLevel->isWindow()) return;
  OuterGeometryKeeper* keeper = FindKeeper(topLevel);
  if (!keeper) keeper = new OuterGeometryKeeper(topLevel);
  keeper->Want(outer);
}

void SetOuterGeometry(QWidget* topLevel, int leftTwips, int topTwips, int widthTwips, int heightTwips) {
  SetOuterGeometryPixels(topLevel, QRect(TwipsToPixelsX(leftTwips), TwipsToPixelsY(topTwips),
                                         TwipsToPixelsX(widthTwips), TwipsToPixelsY(heightTwips)));
}

QRect OuterGeometry(const QWidget* topLevel) {
  if (!topLevel) return {};
  if (const OuterGeometryKeeper* keeper = FindKeeper(topLevel); keeper && keeper->pending())
    return keeper->outer();
  return topLevel->frameGeometry();
}

QSize OuterSize(const QWidget* topLevel) {
  return OuterGeometry(topLevel).size();
}

bool OuterGeometryPending(const QWidget* topLevel) {
  const OuterGeometryKeeper* keeper = topLevel ? FindKeeper(topLevel) : nullptr;
  return keeper && keeper->pending();
}

}  // namespace platform
