// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a real X server with openbox: the menu's shortcut keys
// typed with xdotool, and the result lists after a lookup.
#include "forms/pro/form1.h"
#include "platform/fake_clipboard.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/recording_messages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "support/dictionary_files.h"
#include "support/x11_session.h"

namespace {

class Form1X11Test : public testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_X11();
    std::vector<fixture::Entry> words = {
        {1,
         {"talo", "house, a building for people to live in, with walls and a roof", "hus", "Haus", "maja",
          "-"}}};
    // More rows than a list shows, all after "talo" in the word order.
    for (int n = 2; n <= 14; ++n) {
      const std::string s = std::to_string(n + 10);
      words.push_back({n, {"talo" + s, "house" + s, "hus" + s, "Haus" + s, "maja" + s, "-"}});
    }
    fixture::MakeDictionary(dir.File("PRO.MDB"), words, {});
    ASSERT_TRUE(data::OpenDictionary(state.dbs));
    state.ListLength = 14;
    form = std::make_unique<forms::Form1>(state, messages, dialogs, clipboard);
    for (int i = 1; i <= 4; ++i) form->Sana(i)->clear();
    form->move(200, 150);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  // Keys typed through the X server into the focused window, as a user would.
  static bool Type(const char* keys) {
    QProcess xdotool;
    xdotool.start("xdotool", {"key", "--clearmodifiers", keys});
    return xdotool.waitForFinished(5000) && xdotool.exitCode() == 0;
  }

  fixture::TempCurrentDir dir;
  program::State state;
  platform::RecordingMessages messages;
  platform::RecordingDialogs dialogs;
  platform::FakeClipboard clipboard;
  std::unique_ptr<forms::Form1> form;
};

TEST_F(Form1X11Test, CtrlVAndCtrlCInAWordBoxRunTheMenusPasteAndCopy) {
  if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
  QLineEdit* sana1 = form->Sana(1);
  sana1->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sana1->hasFocus(); }));

  // Paste looks the word up: the other boxes show its translations.
  clipboard.text = "talo";
  ASSERT_TRUE(Type("ctrl+v"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Lista(1)->count() > 0; })) << "no lookup ran";
  EXPECT_EQ(sana1->text(), "talo");
  EXPECT_EQ(form->Sana(3)->text(), "hus");

  // 40 characters are too many: nothing happens.
  clipboard.text = std::string(40, 'k');
  ASSERT_TRUE(Type("ctrl+v"));
  QTest::qWait(300);
  EXPECT_EQ(sana1->text(), "talo");

  // Copy takes the whole box with nothing selected.
  sana1->deselect();
  clipboard.text = "before";
  ASSERT_TRUE(Type("ctrl+c"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return clipboard.Text() == "talo"; })) << clipboard.Text();
}

TEST_F(Form1X11Test, TheExplanationBoxKeepsItsOwnPaste) {
  if (QStandardPaths::findExecutable("xdotool").isEmpty()) GTEST_SKIP() << "xdotool is not installed";
  form->Sana(1)->setText("talo");
  form->LookUpWord(1);
  // The menu's Paste would look "talo" up again and fill the box with its
  // explanation; the box's own paste inserts the system clipboard's text.
  clipboard.text = "taloyhtiö";
  QGuiApplication::clipboard()->setText("omin sanoin");
  QPlainTextEdit* box = form->selitysruutu();
  box->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }));
  ASSERT_TRUE(Type("ctrl+v"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return box->toPlainText() == "omin sanoin"; }))
      << box->toPlainText().toStdString();
  EXPECT_EQ(form->Sana(1)->text(), "talo");
}

TEST_F(Form1X11Test, AFilledListStartsAtItsTopWithoutAHorizontalScrollBar) {
  form->Sana(1)->setText("talo");
  form->LookUpWord(1);
  QListWidget* lista1 = form->Lista(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return lista1->verticalScrollBar()->maximum() > 0; }));
  lista1->verticalScrollBar()->setValue(lista1->verticalScrollBar()->maximum());
  ASSERT_GT(lista1->indexAt(QPoint(2, 2)).row(), 0);

  form->Sana(1)->setText("talo");
  form->LookUpWord(1);
  QTest::qWait(100);  // the lists' delayed layout
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    QListWidget* list = form->Lista(i);
    EXPECT_EQ(list->indexAt(QPoint(2, 2)).row(), 0);
    // The long English row is cut at the edge, and no row is lost to a scroll bar.
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    EXPECT_EQ(list->viewport()->height(), list->height() - 2 * list->frameWidth());
  }
}

}  // namespace
