// SPDX-License-Identifier: GPL-3.0-or-later
// Messages shown as real modal message boxes.
#pragma once

#include "platform/messages.h"

#include <QPointer>
#include <QWidget>

namespace platform {

class QtMessages : public Messages {
 public:
  // The boxes are centred on `parent` when it is given and still alive.
  explicit QtMessages(QWidget* parent = nullptr) : parent_(parent) {}

  void SetParent(QWidget* parent) { parent_ = parent; }

 protected:
  // OK only. An empty caption shows kProgramTitle.
  void Show(const std::string& text, const std::string& caption, MessageIcon icon) override;
  // Yes and No, Yes the default button; closing the box, or destroying its
  // parent while it is open, answers No.
  bool Ask(const std::string& text, const std::string& caption, MessageIcon icon) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace platform
