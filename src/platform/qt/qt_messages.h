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

  // OK only. An empty caption shows kProgramTitle.
  void ShowMessage(const std::string& text, const std::string& caption = kProgramTitle,
                   MessageIcon icon = MessageIcon::None) override;
  // Yes and No, Yes the default button; closing the box, or destroying its
  // parent while it is open, answers No.
  bool AskYesNo(const std::string& text, const std::string& caption = kProgramTitle,
                MessageIcon icon = MessageIcon::None) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace platform
