// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_messages.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <string>

#include "modal.h"

namespace platform {
namespace {

// What a message box showed, copied while it was open, since the box is closed before ShowMessage
// or AskYesNo returns. Tests arm Answer first, make the blocking call, and compare afterwards.
struct Seen {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Records the box that comes up and closes it by `close` (a button, or the
// Escape key when `close` is NoButton).
void Answer(Seen& seen, QMessageBox::StandardButton close) {
  // `seen` is captured by reference and must live until the blocking call returns. A `close` other
  // than NoButton has to be a button the box really shows, because button() gives null for one it
  // lacks.
  WhenModal<QMessageBox>([&seen, close](QMessageBox* box) {
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.buttons = box->standardButtons();
    // Without a default button the field keeps NoButton.
    if (QAbstractButton* def = box->defaultButton()) seen.defaultButton = box->standardButton(def);
    if (close == QMessageBox::NoButton)
      QTest::keyClick(box, Qt::Key_Escape);
    else
      box->button(close)->click();
  });
}

TEST(QtMessagesTest, OkBoxShowsTextCaptionAndIcon) {
  // The second row has an empty caption and expects the program title instead; the third sends
  // non-ASCII text through both caption and body.
  struct Case {
    std::string text, caption;
    MessageIcon icon;
    QString wantTitle;
    QMessageBox::Icon wantIcon;
  } cases[] = {
      {"Glance är deaktiverad.", "Polyglotta", MessageIcon::None, "Polyglotta", QMessageBox::NoIcon},
      {"No font!", "", MessageIcon::None, "Polyglotta", QMessageBox::NoIcon},
      {"Sökord saknas", "Fel – åäö", MessageIcon::Information, "Fel – åäö", QMessageBox::Information},
  };
  QtMessages messages;
  for (const Case& c : cases) {
    Seen seen;
    Answer(seen, QMessageBox::Ok);
    messages.ShowMessage(c.text, c.caption, c.icon);
    EXPECT_EQ(seen.text.toStdString(), c.text) << c.text;
    EXPECT_EQ(seen.title, c.wantTitle) << c.text;
    EXPECT_EQ(seen.icon, c.wantIcon) << c.text;
    EXPECT_EQ(seen.buttons, QMessageBox::Ok) << c.text;
  }
}

TEST(QtMessagesTest, DefaultCaptionIsProgramTitle) {
  QtMessages messages;
  Seen seen;
  Answer(seen, QMessageBox::Ok);
  messages.ShowMessage("x");
  EXPECT_EQ(seen.title, "Polyglotta");
}

TEST(QtMessagesTest, YesNoAnswers) {
  // The NoButton row makes Answer press Escape, which must count as No.
  struct Case {
    QMessageBox::StandardButton close;
    bool want;
  } cases[] = {{QMessageBox::Yes, true}, {QMessageBox::No, false}, {QMessageBox::NoButton, false}};
  QtMessages messages;
  for (const Case& c : cases) {
    Seen seen;
    Answer(seen, c.close);
    EXPECT_EQ(messages.AskYesNo("Aktivera Glance?"), c.want) << int(c.close);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(seen.defaultButton, QMessageBox::Yes);
    EXPECT_EQ(seen.title, "Polyglotta");
  }
}

TEST(QtMessagesTest, InvalidUtf8DoesNotBreakTheBox) {
  QtMessages messages;
  Seen seen;
  Answer(seen, QMessageBox::Ok);
  // The bytes ff and fe never occur in UTF-8, and c3 is a lead byte with nothing after it. The
  // literal is split because "\xfeb" would take the b as a further hex digit.
  messages.ShowMessage(std::string("a\xff\xfe"
                                   "b"),
                       std::string("\xc3"));
  // Just the valid ends are compared, so the test does not fix what stands in for the bad bytes.
  EXPECT_TRUE(seen.text.startsWith('a'));
  EXPECT_TRUE(seen.text.endsWith('b'));
}

TEST(QtMessagesTest, ParentDestroyedWhileOpenAnswersNo) {
  auto* parent = new QWidget;
  parent->show();
  QtMessages messages(parent);
  WhenModal<QMessageBox>([parent](QMessageBox*) { delete parent; });
  EXPECT_FALSE(messages.AskYesNo("?"));
  // The same QtMessages object is used again after its parent is gone: the next box must come up
  // with no parent instead of using the dead pointer.
  bool orphan = false;
  WhenModal<QMessageBox>([&orphan](QMessageBox* box) {
    orphan = box->parentWidget() == nullptr;
    box->accept();
  });
  messages.ShowMessage("parent gone");
  EXPECT_TRUE(orphan);
}

}  // namespace
}  // namespace platform
