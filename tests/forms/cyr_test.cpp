// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/cyr/cyr.h"

#include "forms/widget_text.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/qt/twips.h"
#include "platform/recording_messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using text::CodePage;

// Counts the Enter presses that reach the word box, as its own key handling
// would see them, and notes whether the box was its window's focus widget
// then (the window's activation itself arrives later from the window system).
class EnterRecorder : public QObject {
 public:
  // Returning true keeps Enter from the word box, so nothing but the recorder reacts to it; other
  // events pass through. The recorder may be installed only on widgets, because watched is cast
  // without a check.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ++enters;
        focusedAtEnter = static_cast<QWidget*>(watched)->window()->focusWidget() == watched;
        return true;
      }
    }
    return false;
  }
  int enters = 0;
  bool focusedAtEnter = false;
};

class CyrTest : public testing::Test {
 protected:
  void SetUp() override {
    // A stand-in for the main window: one word box that has the focus.
    main.setObjectName("main");
    box = new QLineEdit(&main);
    box->installEventFilter(&recorder);
    main.resize(300, 100);
    main.show();
    // The box can take the keyboard focus fully only in an active window, so the activation comes
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    box->setFocus();
    // The set-up asks these dialogs whether the face is installed, so the list must hold the name
    // in face for the grid to be completed.
    dialogs.installedFonts = {"DejaVu Sans"};
    forms::CyrHost host;
    host.wordBox = [this] { return forms::CyrTarget{box, page}; };
    host.cyrFontName = [this] { return face; };
    host.focusMainWindow = [this] {
      ++mainFocused;
      main.activateWindow();
    };
    cyr = std::make_unique<forms::Cyr>(messages, dialogs, std::move(host));
  }

  // Waits until the table is on screen but not until it is active; a test that needs it active has
  // to activate it itself.
  void Open() {
    cyr->ShowTable();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cyr.get()));
  }
  QPoint CentreOf(int cell) const { return cyr->ch(cell)->rect().center(); }
  void ClickCell(int cell) { QTest::mouseClick(cyr->ch(cell), Qt::LeftButton, {}, CentreOf(cell)); }
  // Reads the cell's one byte through the given code page. Cell 30 has code 0xC0, which is А in
  // 1251 but À in 1252, so the text expected in the box depends on its page and not on what the
  // cell shows.
  static QString Shown(int cell, CodePage p) {
    const char c = static_cast<char>(forms::Cyr::CellCode(cell));
    return forms::ToWidgetText(std::string_view(&c, 1), p);
  }
  // A pressed cell is white on dark blue. The fill flag is checked too, because without it the
  // label would not paint its background colour.
  bool Highlighted(int cell) const {
    const QLabel* l = cyr->ch(cell);
    return l->autoFillBackground() && l->palette().color(QPalette::Window) == QColor(0, 0, 128) &&
           l->palette().color(QPalette::WindowText) == QColor(255, 255, 255);
  }

  QWidget main;
  // Owned by main as its child. Setting the pointer to null, as one test does, only makes the host
  // report that there is no word box.
  QLineEdit* box = nullptr;
  EnterRecorder recorder;
  CodePage page = CodePage::Cyrillic1251;
  std::string face = "DejaVu Sans";
  int mainFocused = 0;
  platform::RecordingMessages messages;
  platform::RecordingDialogs dialogs;
  // Declared last and so destroyed first, while the messages, the dialogs and the members its host
  // callbacks use still exist.
  std::unique_ptr<forms::Cyr> cyr;
};

TEST_F(CyrTest, SetUpMakes94CellsIn21ColumnsShownThroughTheCyrillicTable) {
  Open();
  EXPECT_TRUE(messages.boxes.empty());
  // One cell for the plain letter c, then one for each of the 93 codes.
  ASSERT_EQ(cyr->CellCount(), 94);
  EXPECT_EQ(cyr->ch(0)->text(), "c");
  // The 93 codes: 80-84, 8E-90, 96, A1-A3, A5-A6, A8, AA, AF, B3-BA, BC-FF.
  const std::pair<int, int> codes[] = {{1, 0x80},  {5, 0x84},  {6, 0x8E},  {8, 0x90},  {9, 0x96},
                                       {10, 0xA1}, {13, 0xA5}, {15, 0xA8}, {16, 0xAA}, {17, 0xAF},
                                       {18, 0xB3}, {25, 0xBA}, {26, 0xBC}, {93, 0xFF}};
  for (const auto& [cell, code] : codes) EXPECT_EQ(forms::Cyr::CellCode(cell), code) << "cell " << cell;
  // Together with the fixed points above, the rising order pins down the cells between them: cells
  // 1 and 5 hold 0x80 and 0x84, which leaves only 0x81 to 0x83 for cells 2 to 4.
  for (int i = 2; i < 94; ++i)
    EXPECT_LT(forms::Cyr::CellCode(i - 1), forms::Cyr::CellCode(i)) << "cell " << i;
  EXPECT_EQ(cyr->ch(15)->text(), QString::fromUtf8("Ё"));
  EXPECT_EQ(cyr->ch(26)->text(), QString::fromUtf8("ј"));
  EXPECT_EQ(cyr->ch(30)->text(), QString::fromUtf8("А"));
  EXPECT_EQ(cyr->ch(93)->text(), QString::fromUtf8("я"));

  const int w = platform::TwipsToPixelsX(390), h = platform::TwipsToPixelsY(375);
  // Cells run row by row, 21 to a row: cell 93 is in column 93 % 21 = 9 of row 93 / 21 = 4, at
  // 3510 by 1500 twips.
  for (int i = 0; i < 94; ++i) {
    const QLabel* c = cyr->ch(i);
    EXPECT_EQ(c->objectName(), QString("ch%1").arg(i));
    EXPECT_EQ(c->geometry(),
              QRect(platform::TwipsToPixelsX(i % 21 * 390), platform::TwipsToPixelsY(i / 21 * 375), w, h))
        << "cell " << i;
    EXPECT_EQ(c->font().family(), "DejaVu Sans") << "cell " << i;
    EXPECT_TRUE(c->font().bold());
    EXPECT_DOUBLE_EQ(c->font().pointSizeF(), 9.75);
    EXPECT_TRUE(c->isVisible()) << "cell " << i;
    // A cell that took the focus on a click would take it from the word box.
    EXPECT_EQ(c->focusPolicy(), Qt::NoFocus);
  }
  // Row 4 holds cells 84..93 left of the buttons.
  EXPECT_LE(cyr->ch(93)->geometry().right(), cyr->Command1()->geometry().left());
  EXPECT_EQ(cyr->Command3()->text(), "&Avbryt");
  EXPECT_EQ(cyr->pos(), QPoint(0, 0));
  EXPECT_EQ(cyr->size(), QSize(platform::TwipsToPixelsX(8220), platform::TwipsToPixelsY(1875)));
}

TEST_F(CyrTest, ClicksAppendInClickOrderThroughTheBoxCodePageAndLeaveTheFocusInTheWordBox) {
  Open();
  struct Case {
    CodePage page;
    QString before;
  };
  const Case cases[] = {{CodePage::Cyrillic1251, QString::fromUtf8("до")},
                        {CodePage::Western1252, QString::fromUtf8("ä")}};
  for (const Case& c : cases) {
    // Changed while the table is open: the page is asked for at each click, not kept from the
    // set-up.
    page = c.page;
    box->setText(c.before);
    ClickCell(30);
    ClickCell(0);
    ClickCell(93);
    EXPECT_EQ(box->text(), c.before + Shown(30, page) + "c" + Shown(93, page));
  }
  // Asks for the focus widget within main, which does not depend on which window is active at the
  // moment.
  EXPECT_EQ(main.focusWidget(), box);
  for (int i = 0; i < 94; ++i) EXPECT_FALSE(cyr->ch(i)->hasFocus()) << "cell " << i;
  EXPECT_EQ(mainFocused, 0);
  EXPECT_TRUE(cyr->isVisible());

  // No word box to write to: the click does nothing.
  box = nullptr;
  // Passes if nothing crashes; with no box there is no text to compare.
  ClickCell(30);
}

TEST_F(CyrTest, AClickCountsOnlyWhenPressAndReleaseMeetOnTheSameCell) {
  Open();
  // The centre of cell 4 in the coordinates of cell 3, by way of the screen. It lies outside cell
  // 3, so a release there must not count even though cell 3 receives it.
  const QPoint onCell4 = cyr->ch(3)->mapFromGlobal(cyr->ch(4)->mapToGlobal(CentreOf(4)));
  struct Case {
    const char* name;
    Qt::MouseButton button;
    int releasedTo;  // the cell the release is delivered to
    QPoint at;       // in that cell's coordinates
    bool appends;
  };
  const Case cases[] = {
      {"left on the same cell", Qt::LeftButton, 3, CentreOf(3), true},
      // As the window system delivers it: the pressed cell keeps the mouse.
      {"released over the next cell", Qt::LeftButton, 3, onCell4, false},
      {"release delivered to the next cell", Qt::LeftButton, 4, CentreOf(4), false},
      {"right button", Qt::RightButton, 3, CentreOf(3), false},
  };
  for (const Case& c : cases) {
    box->clear();
    QTest::mousePress(cyr->ch(3), c.button, {}, CentreOf(3));
    // Any of the tried buttons highlights the cell on press, the right one included, although only
    // the left one can write a letter.
    EXPECT_TRUE(Highlighted(3)) << c.name;
    QTest::mouseRelease(cyr->ch(c.releasedTo), c.button, {}, c.at);
    // The highlight of cell 3 ends even when the release goes to cell 4, which must not light up
    // in its place.
    EXPECT_FALSE(cyr->ch(3)->autoFillBackground()) << c.name;
    EXPECT_EQ(cyr->ch(3)->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::WindowText))
        << c.name;
    EXPECT_FALSE(Highlighted(4)) << c.name;
    EXPECT_EQ(box->text(), c.appends ? Shown(3, page) : QString()) << c.name;
  }
}

TEST_F(CyrTest, DelRemovesTheLastCharacterAndClearEmptiesTheBox) {
  Open();
  struct Case {
    QPushButton* button;
    const char* before;
    const char* after;
  };
  // Both buttons are tried on an empty box too, where they must do nothing. The emoji takes two
  // QChar units, and removing just one would leave half a character behind.
  const Case cases[] = {
      {cyr->Command2(), "", ""},
      {cyr->Command2(), "дом", "до"},
      {cyr->Command2(), "a\xF0\x9F\x98\x80", "a"},  // a surrogate pair is one character
      {cyr->Command4(), "", ""},
      {cyr->Command4(), "дом", ""},
  };
  for (const Case& c : cases) {
    box->setText(QString::fromUtf8(c.before));
    QTest::mouseClick(c.button, Qt::LeftButton);
    EXPECT_EQ(box->text(), QString::fromUtf8(c.after))
        << c.button->text().toStdString() << " on " << c.before;
  }
  EXPECT_EQ(mainFocused, 0);
}

TEST_F(CyrTest, EnterActivatesTheMainWindowAndDeliversEnterToTheFocusedWordBox) {
  Open();
  // Gives the table the activation, so that Enter has to hand it back to the main window before
  // the key is sent.
  cyr->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(cyr.get()));
  box->setText(QString::fromUtf8("дом"));
  QTest::mouseClick(cyr->Command1(), Qt::LeftButton);
  EXPECT_EQ(mainFocused, 1);
  // Exactly one press may arrive. The recorder swallows it, so a change in the text could come
  // only from the table.
  EXPECT_EQ(recorder.enters, 1);
  EXPECT_TRUE(recorder.focusedAtEnter);
  EXPECT_EQ(box->text(), QString::fromUtf8("дом"));
  EXPECT_TRUE(cyr->isVisible());
}

TEST_F(CyrTest, CloseHidesAndReopeningShowsTheTableAsItWasLeftWithoutASecondSetUp) {
  Open();
  cyr->move(40, 30);
  QTest::mouseClick(cyr->Command3(), Qt::LeftButton);
  EXPECT_FALSE(cyr->isVisible());
  EXPECT_EQ(mainFocused, 1);

  // Changed after the set-up has run: the cells must keep the old face, and the single font query
  // shows that the second opening asked for nothing.
  face = "Another Face";
  Open();
  EXPECT_EQ(cyr->pos(), QPoint(40, 30));
  EXPECT_EQ(cyr->CellCount(), 94);
  EXPECT_EQ(cyr->ch(93)->font().family(), "DejaVu Sans");
  EXPECT_EQ(dialogs.fontQueries.size(), 1u);
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(CyrTest, AFaceThatIsNotInstalledStopsTheSetUpOnceWithTheFinnishMessage) {
  // Emptied before the first Open, because the set-up runs only then.
  dialogs.installedFonts.clear();
  Open();
  ASSERT_EQ(messages.boxes.size(), 1u);
  const platform::RecordingMessages::Box& b = messages.boxes[0];
  EXPECT_EQ(b.kind, platform::RecordingMessages::Kind::Message);
  EXPECT_EQ(b.text,
            "Kyrillinen merkistö ei ole asennettu. Katso ohjeet 'LUEMINUT'-tiedostosta. Jos haluat käyttää "
            "jotain muuta (esim. TrueType) fonttia, valitse 'Edit'-valikosta toiminto 'Cyrillic font'");
  EXPECT_EQ(b.caption, "");
  EXPECT_EQ(b.icon, platform::MessageIcon::Information);
  // The grid stays as far as it got: cell 0 only, and the window is not
  // moved to the corner.
  EXPECT_EQ(cyr->CellCount(), 1);
  EXPECT_EQ(cyr->ch(1), nullptr);
  EXPECT_EQ(cyr->findChildren<QLabel*>().size(), 1);
  EXPECT_EQ(cyr->Command3()->text(), "&Avbryt");
  // Qt sets this attribute when a widget is moved by code, so it shows that the set-up stopped
  // before placing the window, which a position alone could not prove.
  EXPECT_FALSE(cyr->testAttribute(Qt::WA_Moved));
  // The one cell that was made still works.
  ClickCell(0);
  EXPECT_EQ(box->text(), "c");

  QTest::mouseClick(cyr->Command3(), Qt::LeftButton);
  // Installing the face now changes nothing. The failed set-up counts as done, so there is no
  // second query, no second message and no further cell.
  dialogs.installedFonts = {"DejaVu Sans"};
  Open();
  EXPECT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(cyr->CellCount(), 1);
  EXPECT_EQ(dialogs.fontQueries.size(), 1u);
}

}  // namespace
