// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands: a flag dropped on a panel, the language dialog's
// placement, the Cyrillic font command.
#include "forms/langsel/langsel.h"
#include "forms/pictures.h"
#include "forms/pro/form1.h"
#include "platform/fake_clipboard.h"
#include "platform/qt/outer_geometry.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_pos.h"
#include "platform/recording_messages.h"
#include "text/codepage.h"
#include "text/uitexts.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

#include "support/dictionary_files.h"
#include "support/faulty_files.h"

namespace {

// Gives Russian words as the 1251 codes that Entry and FromWidgetText work with, so expected and
// actual values compare byte for byte.
std::string Ru(std::string_view utf8) {
  return text::Utf8ToCodes(utf8, text::CodePage::Cyrillic1251);
}

// A form over a two-entry dictionary without own words. Plain widgets stand in for the two
// dialogs, so the tests see only how the form shows and places them.
class Form1CommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    fixture::MakeDictionary(dir.File("PRO.MDB"),
                            {{1, {"talo", "house", "hus", "Haus n", "maja", Ru("дом")}},
                             {2, {"vesi", "water", "vatten", "Wasser n", "vesi", Ru("вода")}}},
                            {});
    ASSERT_TRUE(data::OpenDictionary(state.dbs));
    form = std::make_unique<forms::Form1>(state, messages, dialogs, clipboard);
    // The tests begin with empty word boxes, whatever the constructor put there.
    for (int i = 1; i <= 4; ++i) form->Sana(i)->clear();
    // The form places this widget by the dialog's nominal size, so it must really have that size
    // for the edges and the centre to agree.
    dialog.resize(platform::TwipsToPixelsX(forms::Langsel::kWidth),
                  platform::TwipsToPixelsY(forms::Langsel::kHeight));
    // Without a frame, x() and y() are the outer corner itself and can be compared with the main
    // window's outer geometry.
    dialog.setWindowFlags(Qt::FramelessWindowHint);
    form->SetLanguageDialog([this] { return &dialog; });
    form->SetCyrFontDialog([this] { return &fontDialog; });
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  // Sends a drag of mime over Flag(i) and drops it there.
  bool Drop(int i, QMimeData* mime) {
    QLabel* flag = form->Flag(i);
    const QPoint at = flag->rect().center();
    // sendEvent delivers at once, so the frame can be read between the two events. The drop is
    // sent even when the enter was refused, so a bad tag is tried on both handlers.
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(flag, &enter);
    const bool bordered = flag->frameShape() == QFrame::Box;
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(flag, &drop);
    return bordered;
  }
  // The caller owns the result; the tests put it in a unique_ptr that outlives the drop.
  static QMimeData* FlagMime(const char* tag) {
    auto* m = new QMimeData;
    m->setData(QString::fromLatin1(forms::kFlagMimeType), tag);
    return m;
  }

  // Members are destroyed in reverse order: dir comes first so that the folder outlasts everything
  // else, and form comes after the objects handed to its constructor.
  fixture::TempCurrentDir dir;
  program::State state;
  platform::RecordingMessages messages;
  platform::RecordingDialogs dialogs;
  platform::FakeClipboard clipboard;
  std::unique_ptr<forms::Form1> form;
  QWidget dialog;
  QWidget fontDialog;
};

TEST_F(Form1CommandsTest, EachFlagDroppedOnEachPanelSetsItsLanguagePictureAndFont) {
  // With the face reported as installed, language 6 switches to 1251 and no message appears, which
  // the last check of the test relies on.
  dialogs.installedFonts = {"DejaVu Sans"};
  state.CyrFontName = "DejaVu Sans";
  for (int panel = 1; panel <= 4; ++panel) {
    for (int language = 1; language <= 6; ++language) {
      SCOPED_TRACE("panel " + std::to_string(panel) + ", language " + std::to_string(language));
      const std::string tag = "sel" + std::to_string(language);
      std::unique_ptr<QMimeData> mime(FlagMime(tag.c_str()));
      EXPECT_TRUE(Drop(panel, mime.get()));  // the border while over the flag
      EXPECT_EQ(form->Flag(panel)->frameShape(), QFrame::NoFrame);
      EXPECT_EQ(state.PanelLang[panel], language);
      EXPECT_EQ(form->Flag(panel)->pixmap().toImage(), forms::FlagPicture(language).toImage());
      const bool russian = language == 6;
      EXPECT_EQ(form->PanelPage(panel), russian ? text::CodePage::Cyrillic1251 : text::CodePage::Western1252);
      EXPECT_EQ(form->Sana(panel)->font().pointSizeF(), russian ? 11.0 : 8.25);
      EXPECT_TRUE(form->Lista(panel)->font().bold());
      // The focus goes to the active panel's box, which need not be the panel that got the flag.
      EXPECT_EQ(QApplication::focusWidget(), form->Sana(state.ActivePanel));
    }
  }
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Form1CommandsTest, ADropLooksTheActivePanelUpAgainOnlyAfterAFirstLookup) {
  std::unique_ptr<QMimeData> ru(FlagMime("sel6"));
  Drop(2, ru.get());  // before any lookup: no rows
  // Panel 1 stays empty because nothing has been looked up yet, though the language of panel 2 has
  // changed.
  EXPECT_EQ(form->Lista(1)->count(), 0);
  form->Sana(1)->setText("talo");
  form->LookUpWord(1);
  std::unique_ptr<QMimeData> de(FlagMime("sel4"));
  Drop(3, de.get());
  // Nobody called LookUpWord after this drop, so the German word can only come from the form
  // repeating the lookup in panel 1.
  EXPECT_EQ(form->Sana(3)->text(), "Haus n");
  // The Cyrillic face is not installed: the "Font" message, the panel keeps
  // 1252 and still takes part in the lookup run again.
  EXPECT_EQ(messages.boxes.size(), 1u);
  // The one message belongs to the earlier drop of "sel6" on panel 2; dialogs has no installed
  // fonts in this test.
  EXPECT_EQ(messages.boxes[0].caption, "Font");
  EXPECT_EQ(messages.boxes[0].text,
            "Zaryafonten är inte installerad. Var vänlig och läs LÄSMIG filen om hur man installerar den "
            "cyrilliska fonten.");
  EXPECT_EQ(form->PanelPage(2), text::CodePage::Western1252);
  // The box holds the word's codes whatever page the panel shows them in, so converting back still
  // gives the 1251 bytes.
  EXPECT_EQ(forms::Form1::FromWidgetText(form->Sana(2)->text()), Ru("дом"));
}

TEST_F(Form1CommandsTest, AnythingElseDroppedOnAFlagChangesNothing) {
  // The digits just outside 1 to 6, a tag with something before it, one without its digit, and an
  // empty one.
  for (const char* tag : {"sel0", "sel7", "xsel1", "sel", ""}) {
    std::unique_ptr<QMimeData> mime(FlagMime(tag));
    EXPECT_FALSE(Drop(1, mime.get())) << tag;
    EXPECT_EQ(state.PanelLang[1], 1) << tag;
  }
  auto* plain = new QMimeData;
  // "sel3" would be a valid tag, but here it is plain text and not data of the flag's own type.
  plain->setText("sel3");
  std::unique_ptr<QMimeData> owned(plain);
  EXPECT_FALSE(Drop(1, plain));
  EXPECT_EQ(state.PanelLang[1], 1);
  EXPECT_EQ(form->Flag(1)->pixmap().toImage(), forms::FlagPicture(1).toImage());
}

TEST_F(Form1CommandsTest, LanguagesAndARightClickPlaceTheDialogByShowAt) {
  const QRect main = platform::OuterGeometry(form.get());
  form->MenuItem("lang")->trigger();
  ASSERT_TRUE(dialog.isVisible());
  // Languages: ShowAt(W \ 2, H): left edges line up, the top H - H \ 2 below.
  EXPECT_NEAR(dialog.x(), main.left(), 1);
  // Halving is done in whole twips, so an odd height leaves the larger half: for H = 2001 the
  // offset is 2001 - 1000 = 1001. The one pixel allowed covers rounding to pixels.
  EXPECT_NEAR(dialog.y(),
              main.top() + platform::TwipsToPixelsY(forms::Langsel::kHeight - forms::Langsel::kHeight / 2),
              1);
  // Hidden again so that the next isVisible() tells of the next click and not of this one.
  dialog.hide();

  // A right click on the background centres it on the pointer; a left click does nothing.
  QWidget* background = form->centralWidget();
  const QPoint at(256, 150);  // between the two columns of panels
  QTest::mouseClick(background, Qt::LeftButton, {}, at);
  EXPECT_FALSE(dialog.isVisible());
  QTest::mouseClick(background, Qt::RightButton, {}, at);
  ASSERT_TRUE(dialog.isVisible());
  const QPoint pointer = background->mapToGlobal(at);
  // Two pixels are allowed because halving the size and converting twips each round.
  EXPECT_NEAR(dialog.x() + dialog.width() / 2.0, pointer.x(), 2);
  EXPECT_NEAR(dialog.y() + dialog.height() / 2.0, pointer.y(), 2);
  dialog.hide();

  // A right click on a control is the control's own.
  for (QWidget* control :
       std::initializer_list<QWidget*>{form->Flag(2), form->Lista(1)->viewport(), form->Sana(3)}) {
    QTest::mouseClick(control, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(dialog.isVisible()) << control->objectName().toStdString();
  }
}

TEST_F(Form1CommandsTest, DialogsTakeTheTopmostStateWhileOpenAndTheTickStays) {
  form->MenuItem("always")->trigger();
  // The tick, the window's real state and state.OnTop are three separate things; the rest of the
  // test shows which of them a dialog changes.
  ASSERT_TRUE(form->MenuItem("always")->isChecked());
  EXPECT_TRUE(platform::IsTopmost(form.get()));
  // True is kept as -1 and false as 0.
  EXPECT_EQ(state.OnTop, -1) << "the state follows the tick";
  form->MenuItem("cyrfont")->trigger();
  EXPECT_TRUE(fontDialog.isVisible());
  // Opening the dialog takes the main window out of the topmost state, while the menu's tick keeps
  // the user's choice.
  EXPECT_FALSE(platform::IsTopmost(form.get()));
  EXPECT_TRUE(form->MenuItem("always")->isChecked());
  fontDialog.hide();
  // The font dialog has already taken the state away, and it must be there again for the language
  // command to have something to remove. The two flags make the zero position and size count for
  // nothing.
  platform::SetWindowPos(form.get(), platform::HWND_TOPMOST, 0, 0, 0, 0,
                         platform::SWP_NOMOVE | platform::SWP_NOSIZE);
  form->MenuItem("lang")->trigger();
  EXPECT_FALSE(platform::IsTopmost(form.get()));
  EXPECT_TRUE(form->MenuItem("always")->isChecked());
  // Unticking puts the window back among the others.
  form->MenuItem("always")->trigger();
  EXPECT_FALSE(form->MenuItem("always")->isChecked());
  EXPECT_EQ(state.OnTop, 0);
}

TEST_F(Form1CommandsTest, CopyAndPasteTheActivePanelsWord) {
  form->Sana(2)->setFocus();
  // Copy and Paste work on the active panel, which follows the focus; without this check a wrong
  // panel could pass unnoticed.
  ASSERT_EQ(state.ActivePanel, 2);
  clipboard.SetText("old");
  // Forgets the change made by the test itself, so the count below is the command's own: one clear
  // and one set.
  clipboard.changes.clear();
  form->MenuItem("Kopioi")->trigger();  // an empty box leaves an empty text
  ASSERT_EQ(clipboard.changes.size(), 2u);
  EXPECT_TRUE(clipboard.changes[0].cleared);
  EXPECT_FALSE(clipboard.changes[1].cleared);
  // An empty text on the clipboard is not the same as no text: HasText() is true though Text() is
  // "".
  EXPECT_TRUE(clipboard.HasText());
  EXPECT_EQ(clipboard.Text(), "");

  form->Sana(2)->setText("water");
  form->MenuItem("Kopioi")->trigger();
  EXPECT_EQ(clipboard.Text(), "water");

  struct Case {
    // The length limit lies between the second and third case: 39 characters are pasted, 40 are
    // refused whole and not cut. An empty text is refused too.
    std::string text;
    bool taken;
  } cases[] = {{"vesi", true}, {std::string(39, 'x'), true}, {std::string(40, 'y'), false}, {"", false}};
  for (const Case& c : cases) {
    form->Sana(1)->setFocus();
    // A known text in the box first, so a refused paste shows as "before" left in place.
    form->Sana(1)->setText("before");
    clipboard.SetText(c.text);
    form->MenuItem("Liitä")->trigger();
    EXPECT_EQ(form->Sana(1)->text().toStdString(), c.taken ? c.text : "before") << c.text.size();
  }
  // A paste is looked up at once.
  clipboard.SetText("Talo");
  form->MenuItem("Liitä")->trigger();
  // The pasted word is put in small letters on its way through the lookup.
  EXPECT_EQ(form->Sana(1)->text(), "talo");
  EXPECT_EQ(form->Sana(2)->text(), "house");
  clipboard.Clear();
  form->MenuItem("Liitä")->trigger();
  // With nothing on the clipboard, Paste leaves both the box and its earlier lookup alone.
  EXPECT_EQ(form->Sana(1)->text(), "talo");
}

TEST_F(Form1CommandsTest, AnEngineErrorIsToldOnceAndTheRowsReadBeforeItStay) {
  form->Sana(1)->setText("talo");
  form->LookUpWord(1);
  // Rows must exist before the file is locked, since the click further down needs one to hit.
  ASSERT_GT(form->Lista(1)->count(), 0);
  {
    // Another program holds the file: the lookup and a row click each tell it once.
    fixture::ExclusiveLock lock(dir.File("PRO.MDB"));
    form->Sana(1)->setText("vesi");
    // The lock lasts to the end of this block, so the read fails here and the same lookup works
    // again right after it.
    form->LookUpWord(1);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Polyglotta");
    // rfind(text, 0) == 0 asks whether the message begins with the text; the engine's own words
    // follow it.
    EXPECT_EQ(messages.boxes[0].text.rfind(text::ui::kDictionaryReadError, 0), 0u) << messages.boxes[0].text;
    EXPECT_NE(messages.boxes[0].text.find("(5)"), std::string::npos)
        << messages.boxes[0].text;  // SQLITE_BUSY
    // A failed read leaves the other boxes as a word that was not found does.
    EXPECT_EQ(form->Sana(2)->text(), "?");
  }
  form->Sana(1)->setText("talo");
  form->LookUpWord(1);
  // Still the one box from before: the lookup after the lock was released reported nothing.
  EXPECT_EQ(messages.boxes.size(), 1u);
  {
    fixture::ExclusiveLock lock(dir.File("PRO.MDB"));
    QListWidget* l = form->Lista(2);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(0)).center());
    // Selecting a row in one list selects it in the other three as well, and each of these
    // searches; the error is still told once for the whole click.
    EXPECT_EQ(messages.boxes.size(), 2u);  // one box for the four nested selections
  }
}

}  // namespace
