// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "modal.h"

namespace platform {
namespace {

// Each test arms a driver first and then calls InputBox, which blocks until the dialog closes. The
// armed callback runs inside that wait, copies what the dialog shows into this struct and closes
// it, so the expectations can read it after the widgets are gone.
struct Seen {
  QString title, prompt, text, selected;
};

// Reads the dialog, replaces the text when `typed` is given, then presses
// OK or Cancel.
void Drive(Seen& seen, const std::optional<QString>& typed, QDialogButtonBox::StandardButton press) {
  // `seen` is held by reference and filled while InputBox runs, so it must outlive that call;
  // `typed` and `press` are copied because Drive returns before any dialog is up.
  WhenModal<QDialog>([&seen, typed, press](QDialog* dialog) {
    auto* input = dialog->findChild<QLineEdit*>("input");
    auto* prompt = dialog->findChild<QLabel*>("prompt");
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttons");
    // Rejecting ends the modal loop; a bare return would leave InputBox waiting forever.
    if (!input || !prompt || !buttons) {
      dialog->reject();
      return;
    }
    // Read before setText, which would replace the default text and drop its selection.
    seen = {dialog->windowTitle(), prompt->text(), input->text(), input->selectedText()};
    if (typed) input->setText(*typed);
    buttons->button(press)->click();
  });
}

TEST(InputBoxTest, ShowsPromptTitleAndSelectedDefault) {
  Seen seen;
  Drive(seen, std::nullopt, QDialogButtonBox::Ok);
  const auto answer = InputBox(nullptr, "Antal ord i listan:", "Listlängd", "10");
  EXPECT_EQ(seen.title, "Listlängd");
  EXPECT_EQ(seen.prompt, "Antal ord i listan:");
  EXPECT_EQ(seen.text, "10");
  EXPECT_EQ(seen.selected, "10");
  EXPECT_EQ(answer, std::optional<std::string>("10"));
}

TEST(InputBoxTest, ReturnsTypedTextAsUtf8) {
  Seen seen;
  Drive(seen, QString("Ärlig ström"), QDialogButtonBox::Ok);
  EXPECT_EQ(InputBox(nullptr, "?", "t", "x"), std::optional<std::string>("Ärlig ström"));
}

TEST(InputBoxTest, EmptyTextOnOkIsNotCancel) {
  Seen seen;
  // A null QString still fills the optional, so the default "x" is replaced by nothing and OK must
  // give "" rather than nullopt.
  Drive(seen, QString(), QDialogButtonBox::Ok);
  EXPECT_EQ(InputBox(nullptr, "?", "t", "x"), std::optional<std::string>(""));
}

TEST(InputBoxTest, CancelAndEscapeGiveNothing) {
  Seen seen;
  Drive(seen, QString("typed"), QDialogButtonBox::Cancel);
  EXPECT_EQ(InputBox(nullptr, "?", "t", "x"), std::nullopt);

  WhenModal<QDialog>(
      [](QDialog* dialog) { QTest::keyClick(dialog->findChild<QLineEdit*>("input"), Qt::Key_Escape); });
  EXPECT_EQ(InputBox(nullptr, "?", "t", "x"), std::nullopt);
}

TEST(InputBoxTest, EnterAcceptsAndEmptyTitleShowsProgramTitle) {
  Seen seen;
  WhenModal<QDialog>([&seen](QDialog* dialog) {
    seen.title = dialog->windowTitle();
    QTest::keyClick(dialog->findChild<QLineEdit*>("input"), Qt::Key_Return);
  });
  QtDialogs dialogs;
  Dialogs& asInterface = dialogs;
  EXPECT_EQ(asInterface.InputBox(nullptr, "?", "", "25"), std::optional<std::string>("25"));
  EXPECT_EQ(seen.title, "Polyglotta");
}

TEST(InputBoxTest, ParentDestroyedWhileOpenCountsAsCancel) {
  auto* parent = new QWidget;
  parent->show();
  // The parent dies inside the dialog's event loop, and InputBox must still return.
  WhenModal<QDialog>([parent](QDialog*) { delete parent; });
  EXPECT_EQ(InputBox(parent, "?", "t", "x"), std::nullopt);
}

}  // namespace
}  // namespace platform
