// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/dialogs.h"

#include "platform/messages.h"
#include "platform/qt/window_frame.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace platform {

// Shows modal Qt dialogs and hands back the answer as a UTF-8 string, or nullopt when there is
// none. The QtDialogs methods keep no state; the text prompt goes to the free InputBox, which
// builds the dialog, runs it and destroys it. The prompt and the font chooser block in a nested
// event loop, so other events are handled before they return.
std::optional<std::string> QtDialogs::InputBox(QWidget* parent, const std::string& prompt,
                                               const std::string& title, const std::string& defaultText) {
  // The qualifier is needed: a bare InputBox would find this member first and recurse without end.
  return platform::InputBox(parent, prompt, title, defaultText);
}

std::optional<std::string> QtDialogs::ChooseFont(QWidget* parent, const std::string& face,
                                                 const std::string& title) {
  bool ok = false;
  const QFont chosen =
      QFontDialog::getFont(&ok, QFont(QString::fromStdString(face)), parent, QString::fromStdString(title));
  // A cancelled dialog still returns a font, the preset one, so only ok tells a cancel from a
  // choice.
  if (!ok) return std::nullopt;
  return chosen.family().toStdString();
}

bool QtDialogs::FontInstalled(const std::string& face) {
  const QString wanted = QString::fromStdString(face);
  // Searches the list of families because a QFont made from an unknown name silently falls back to
  // another font.
  const QStringList families = QFontDatabase::families();
  for (const QString& f : families)
    if (f.compare(wanted, Qt::CaseInsensitive) == 0) return true;
  return false;
}

std::optional<std::string> InputBox(QWidget* parent, const std::string& prompt, const std::string& title,
                                    const std::string& defaultText) {
  // On the heap: a parent destroyed while the dialog is open takes the
  // dialog with it, and that counts as Cancel.
  auto* dialog = new QDialog(parent);
  QPointer<QDialog> guard(dialog);
  dialog->setWindowTitle(QString::fromStdString(title.empty() ? std::string(kProgramTitle) : title));
  SetCaptionOnlyFrame(dialog);

  auto* label = new QLabel(QString::fromStdString(prompt), dialog);
  label->setObjectName("prompt");
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);

  auto* input = new QLineEdit(QString::fromStdString(defaultText), dialog);
  input->setObjectName("input");
  input->selectAll();
  label->setBuddy(input);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->setObjectName("buttons");
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(label);
  layout->addWidget(input);
  layout->addWidget(buttons);
  // A fixed dialog frame, as an input box has always had.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  input->setFocus();
  const int result = dialog->exec();
  // When the parent was destroyed during exec(), dialog and input both dangle, so this test must
  // come before either is used.
  if (!guard) return std::nullopt;
  std::optional<std::string> text;
  if (result == QDialog::Accepted) text = input->text().toStdString();
  // Deletes input too, as its child, so the text is copied out first.
  delete dialog;
  return text;
}

}  // namespace platform
