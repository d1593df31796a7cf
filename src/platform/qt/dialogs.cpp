#include "platform/qt/dialogs.h"

#include "platform/messages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace platform {

std::optional<std::string> QtDialogs::InputBox(QWidget* parent, const std::string& prompt,
                                               const std::string& title, const std::string& defaultText) {
  return platform::InputBox(parent, prompt, title, defaultText);
}

std::optional<std::string> InputBox(QWidget* parent, const std::string& prompt, const std::string& title,
                                    const std::string& defaultText) {
  QDialog dialog(parent);
  dialog.setWindowTitle(QString::fromStdString(title.empty() ? std::string(kProgramTitle) : title));

  auto* label = new QLabel(QString::fromStdString(prompt), &dialog);
  label->setObjectName("prompt");
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);

  auto* input = new QLineEdit(QString::fromStdString(defaultText), &dialog);
  input->setObjectName("input");
  input->selectAll();
  label->setBuddy(input);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->setObjectName("buttons");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(label);
  layout->addWidget(input);
  layout->addWidget(buttons);

  input->setFocus();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return input->text().toStdString();
}

}  // namespace platform
