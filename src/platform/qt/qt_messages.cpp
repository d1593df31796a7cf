// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_messages.h"

#include "platform/qt/window_frame.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>

namespace platform {
namespace {

QString Caption(const std::string& caption) {
  return QString::fromStdString(caption.empty() ? std::string(kProgramTitle) : caption);
}

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  return icon == MessageIcon::Information ? QMessageBox::Information : QMessageBox::NoIcon;
}

// The box lives on the heap: if its parent is destroyed while the box is
// open (an event handled inside the box's loop), the box goes with it and
// the answer is No. Its frame has a caption bar and nothing else on it.
int Run(QMessageBox* box) {
  QPointer<QMessageBox> guard(box);
  box->setTextFormat(Qt::PlainText);
  SetCaptionOnlyFrame(box);
  const int result = box->exec();
  if (!guard) return QMessageBox::No;
  delete box;
  return result;
}

}  // namespace

void QtMessages::Show(const std::string& text, const std::string& caption, MessageIcon icon) {
  Run(new QMessageBox(BoxIcon(icon), Caption(caption), QString::fromStdString(text), QMessageBox::Ok,
                      parent_));
}

bool QtMessages::Ask(const std::string& text, const std::string& caption, MessageIcon icon) {
  auto* box = new QMessageBox(BoxIcon(icon), Caption(caption), QString::fromStdString(text),
                              QMessageBox::Yes | QMessageBox::No, parent_);
  box->setDefaultButton(QMessageBox::Yes);
  box->setEscapeButton(QMessageBox::No);
  return Run(box) == QMessageBox::Yes;
}

}  // namespace platform
