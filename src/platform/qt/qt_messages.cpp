#include "platform/qt/qt_messages.h"

#include <QMessageBox>
#include <QString>

namespace platform {
namespace {

QString Caption(const std::string& caption) {
  return QString::fromStdString(caption.empty() ? std::string(kProgramTitle) : caption);
}

QMessageBox::Icon BoxIcon(MessageIcon icon) {
  return icon == MessageIcon::Information ? QMessageBox::Information : QMessageBox::NoIcon;
}

}  // namespace

void QtMessages::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  QMessageBox box(BoxIcon(icon), Caption(caption), QString::fromStdString(text), QMessageBox::Ok, parent_);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool QtMessages::AskYesNo(const std::string& text, const std::string& caption, MessageIcon icon) {
  QMessageBox box(BoxIcon(icon), Caption(caption), QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace platform
