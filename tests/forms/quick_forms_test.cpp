// SPDX-License-Identifier: GPL-3.0-or-later
// The two windows of Glance, built for real under the offscreen platform and
// driven with the mouse and the keyboard.
#include "forms/qlistfor/qlistform.h"
#include "forms/quickfor/quickform.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_pos.h"
#include "text/codepage.h"

#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Two fixtures build one window each around language numbers that the fixture owns. QuickForm
// writes the chosen numbers back into them, while QlistForm looks at them when its fonts are
// applied and reports a pick or a cancel through handlers that the fixture records. Expected
// places are given in twips and go through the platform's own conversion, so the tests compare
// pixels without fixing a screen resolution.
QRect Twips(int left, int top, int width, int height) {
  return QRect(platform::TwipsToPixelsX(left), platform::TwipsToPixelsY(top), platform::TwipsToPixelsX(width),
               platform::TwipsToPixelsY(height));
}

// Reads the palette, not painted pixels. A list paints its rows on Base, so its colour is asked
// for with that role.
QColor Background(const QWidget* w, QPalette::ColorRole role = QPalette::Window) {
  return w->palette().color(role);
}

// The forms take list rows as single-byte codes, not UTF-8, so Russian test words are converted
// first.
std::string Ru(std::string_view utf8) {
  return text::Utf8ToCodes(utf8, text::CodePage::Cyrillic1251);
}

class QuickFormTest : public testing::Test {
 protected:
  // Declared before the form, which is built on them and writes the user's choice back into them,
  // so they must outlive it.
  std::int16_t qtSource = 1;
  std::int16_t qtDest = 2;
  forms::QuickForm form{qtSource, qtDest};
};

TEST_F(QuickFormTest, ControlsStandAtTheirTwipsPlacesWithTheirCaptionsAndColours) {
  EXPECT_EQ(form.objectName(), "QuickForm");
  EXPECT_EQ(form.windowTitle(), "Glance");
  EXPECT_EQ(form.geometry(), Twips(630, 1845, 6615, 4200));
  EXPECT_EQ(Background(&form), QColor(192, 192, 192));
  EXPECT_EQ(form.sFrame()->objectName(), "sFrame");
  EXPECT_EQ(form.sFrame()->geometry(), Twips(720, 480, 2295, 2775));
  EXPECT_EQ(form.dFrame()->geometry(), Twips(3600, 480, 2295, 2775));
  EXPECT_EQ(Background(form.dFrame()), QColor(192, 192, 192));
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(form.SrcLang(i)->objectName(), QStringLiteral("SrcLang%1").arg(i));
    EXPECT_EQ(form.SrcLang(i)->parentWidget(), form.sFrame());
    // Options stand 360 twips apart inside their frame: option 5 starts at 480 + 1800 = 2280 and
    // ends at 2535, within the frame's height of 2775.
    EXPECT_EQ(form.SrcLang(i)->geometry(), Twips(240, 480 + 360 * i, 1815, 255));
    EXPECT_EQ(form.DestLang(i)->objectName(), QStringLiteral("DestLang%1").arg(i));
    EXPECT_EQ(form.DestLang(i)->parentWidget(), form.dFrame());
    EXPECT_EQ(form.DestLang(i)->geometry(), Twips(360, 480 + 360 * i, 1455, 255));
    EXPECT_EQ(Background(form.DestLang(i)), QColor(192, 192, 192));
  }
  EXPECT_EQ(form.Command2()->geometry(), Twips(2640, 3480, 1335, 375));
  EXPECT_EQ(form.Command2()->text(), "&Ok");
  EXPECT_TRUE(form.Command2()->isDefault());

  // Design captions until the start-up sets the Swedish ones.
  EXPECT_EQ(form.sFrame()->title(), "Source language");
  EXPECT_EQ(form.DestLang(4)->text(), "Estonia");
  EXPECT_TRUE(form.SrcLang(0)->isChecked());
  EXPECT_TRUE(form.DestLang(1)->isChecked());
  // The design's line is not on the grid of the computed ones: a choice of options 0 and 1 gives
  // 1087 and 1447 instead of 1080 and 1440.
  EXPECT_EQ(form.dline(), QLine(3000, 1080, 3600, 1440));
  form.SetCaptions();
  EXPECT_EQ(form.sFrame()->title(), "Utgångsspråk");
  EXPECT_EQ(form.dFrame()->title(), "Mål språk");
  EXPECT_EQ(form.SrcLang(0)->text(), "Finska");
  EXPECT_EQ(form.DestLang(5)->text(), "Ryska");
}

TEST_F(QuickFormTest, AClickChoosesTheLanguageAndTheRedLineJoinsEachPair) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      SCOPED_TRACE(testing::Message() << "source option " << i << ", destination option " << j);
      QTest::mouseClick(form.SrcLang(i), Qt::LeftButton);
      QTest::mouseClick(form.DestLang(j), Qt::LeftButton);
      EXPECT_EQ(qtSource, i + 1);
      EXPECT_EQ(qtDest, j + 1);
      // An end's height is the middle of its option: frame top 480, option top 480 and half of
      // 255, rounded down to 127, make 1087. Each further option adds 360.
      const QLine line(3000, 1087 + 360 * i, 3600, 1087 + 360 * j);
      EXPECT_EQ(form.dline(), line);
      // Red where the line crosses the gap between the frames, grey just off it.
      const QImage image = form.grab().toImage();
      // Halfway between the line's ends at 3000 and 3600, where its height is the mean of the two
      // end heights.
      const int x = platform::TwipsToPixelsX(3300);
      const int y = platform::TwipsToPixelsY((line.y1() + line.y2()) / 2);
      bool red = false;
      // One pixel either way allows for rounding in the twips conversion and in drawing the line.
      for (int dy = -1; dy <= 1; ++dy) red |= image.pixelColor(x, y + dy) == QColor(255, 0, 0);
      EXPECT_TRUE(red);
      // The steepest line falls 1800 twips over 600, so six pixels below it is still about two
      // pixels away from it, clear of a thin line.
      EXPECT_EQ(image.pixelColor(x, y + 6), QColor(192, 192, 192));
    }
  }
}

TEST_F(QuickFormTest, SelectingAnOptionFromCodeHasTheEffectsOfAClick) {
  // A value no option stands for, so the 1 expected below can only come from SelectSource, even
  // though option 0 was checked all along.
  qtSource = 0;
  form.SelectSource(0);  // already selected in the design
  form.SelectDest(5);
  EXPECT_EQ(qtSource, 1);
  EXPECT_EQ(qtDest, 6);
  EXPECT_TRUE(form.DestLang(5)->isChecked());
  EXPECT_EQ(form.dline(), QLine(3000, 1087, 3600, 1087 + 360 * 5));
  // Options run from 0 to 5; an index outside them must leave both numbers as they were.
  form.SelectSource(6);
  form.SelectDest(-1);
  EXPECT_EQ(qtSource, 1);
  EXPECT_EQ(qtDest, 6);
}

TEST_F(QuickFormTest, OkByClickOrEnterHidesTheWindowAndCallsTheOwner) {
  int oks = 0;
  form.SetOkHandler([&] {
    // Checked inside the handler, because the owner must be called after the window is hidden, not
    // before.
    EXPECT_FALSE(form.isVisible());
    ++oks;
  });
  form.Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::mouseClick(form.Command2(), Qt::LeftButton);
  EXPECT_EQ(oks, 1);

  form.Open();
  form.SrcLang(2)->setFocus();
  // The key goes to an option, not to the button, and must still count as Ok.
  QTest::keyClick(form.SrcLang(2), Qt::Key_Return);
  EXPECT_EQ(oks, 2);
  EXPECT_FALSE(form.isVisible());
}

class QlistFormTest : public testing::Test {
 protected:
  QlistFormTest() {
    // The checks run at the moment of the call: by then the window must be hidden and no longer
    // topmost, as the translation is typed into another program.
    form.SetPickHandler([this](int row) {
      EXPECT_FALSE(form.isVisible()) << "hidden before the translation is typed";
      EXPECT_FALSE(platform::IsTopmost(&form));
      picks.push_back(row);
    });
    form.SetCancelHandler([this] {
      EXPECT_FALSE(form.isVisible());
      ++cancels;
    });
    form.SetLists({"kuusi 1", "kuusi 2", "talo"}, {"six", "spruce", "house"});
  }

  // Waits for the window to be active, not just exposed, since the key tests need the keyboard
  // focus.
  void Show() {
    form.ShowPopup();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_TRUE(platform::IsTopmost(&form));
  }

  std::int16_t qtSource = 1;
  std::int16_t qtDest = 2;
  std::string cyrFontName = "Zarya";
  platform::RecordingDialogs dialogs;
  // Keeps hold of the values above it rather than of their first state: tests change qtDest and
  // the installed fonts later, and ApplyQuickFonts must see the change.
  forms::QlistForm form{qtSource, qtDest, cyrFontName, dialogs};
  std::vector<int> picks;
  int cancels = 0;
};

TEST_F(QlistFormTest, ControlsStandAtTheirTwipsPlacesWithTheirColours) {
  EXPECT_EQ(form.objectName(), "QlistForm");
  EXPECT_EQ(form.windowTitle(), "QuickList");
  EXPECT_EQ(form.geometry(), Twips(780, 1185, 5055, 2445));
  EXPECT_EQ(form.minimumSize(), form.maximumSize()) << "not resizable";
  EXPECT_FALSE(form.windowFlags() & Qt::WindowSystemMenuHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMinMaxButtonsHint);
  EXPECT_EQ(Background(&form), QColor(128, 128, 128));
  EXPECT_EQ(form.slang()->geometry(), Twips(0, 0, 2535, 2175));
  // Starts 15 twips before the source list ends at 2535, so the two lists overlap by a narrow
  // strip.
  EXPECT_EQ(form.dlang()->geometry(), Twips(2520, 0, 2535, 2175));
  EXPECT_EQ(Background(form.dlang(), QPalette::Base), QColor(255, 255, 255));
  EXPECT_EQ(form.Command1()->geometry(), Twips(0, 2160, 5055, 285));
  EXPECT_EQ(form.Command1()->text(), "Cancel");

  // Shown at the same place every time.
  Show();
  // Moved away first, so that the check below fails if ShowPopup merely shows the window where it
  // was left.
  form.move(form.pos() + QPoint(40, 40));
  form.hide();
  form.ShowPopup();
  EXPECT_EQ(form.frameGeometry().topLeft(), Twips(780, 1185, 0, 0).topLeft());
  EXPECT_EQ(form.focusWidget(), form.dlang());
}

// One language pair with what ApplyQuickFonts must leave behind. Language 6 is Russian, and a
// Russian source, not a Russian destination, gives both lists the larger size.
struct FontCase {
  const char* name;
  int source, dest;
  bool cyrillicInstalled;
  const char* slangFace;
  const char* dlangFace;
  double slangSize, dlangSize;
  // The design's 2175 stays only where the fonts step stops early; otherwise both lists become
  // 2160 high.
  int listHeight;  // twips
  text::CodePage slangPage, dlangPage;
};

TEST_F(QlistFormTest, ApplyQuickFontsGivesRussianListsTheCyrillicFace) {
  constexpr auto W = text::CodePage::Western1252;
  constexpr auto C = text::CodePage::Cyrillic1251;
  const std::vector<FontCase> cases = {
      {"Finnish to English", 1, 2, true, "MS Sans Serif", "MS Sans Serif", 8.75, 8.75, 2160, W, W},
      {"Finnish to Russian", 1, 6, true, "MS Sans Serif", "Zarya", 8.75, 8.75, 2160, W, C},
      {"Russian to Finnish", 6, 1, true, "Zarya", "MS Sans Serif", 11, 11, 2160, C, W},
      {"Russian to Russian", 6, 6, true, "Zarya", "Zarya", 11, 11, 2160, C, C},
      {"Finnish to Russian without the face: stops at once", 1, 6, false, "MS Sans Serif", "MS Sans Serif",
       8.75, 8.75, 2175, W, W},
      {"Russian to Finnish without the face: the destination is set", 6, 1, false, "MS Sans Serif",
       "MS Sans Serif", 8.75, 8.75, 2160, W, W},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::RecordingDialogs d;
    // Spelled in lower case on purpose of the comparison: the face must be found whatever the
    // case, and the family set is still the spelling of cyrFontName.
    if (c.cyrillicInstalled) d.installedFonts = {"zarya"};
    std::int16_t source = static_cast<std::int16_t>(c.source), dest = static_cast<std::int16_t>(c.dest);
    // A new form for each case, since faces, sizes and heights set by one case would carry over
    // into the next.
    forms::QlistForm f(source, dest, cyrFontName, d);
    f.ApplyQuickFonts();
    EXPECT_EQ(f.slang()->font().family(), c.slangFace);
    EXPECT_EQ(f.dlang()->font().family(), c.dlangFace);
    EXPECT_DOUBLE_EQ(f.slang()->font().pointSizeF(), c.slangSize);
    EXPECT_DOUBLE_EQ(f.dlang()->font().pointSizeF(), c.dlangSize);
    EXPECT_EQ(f.slang()->height(), platform::TwipsToPixelsY(c.listHeight));
    EXPECT_EQ(f.dlang()->height(), platform::TwipsToPixelsY(c.listHeight));
    EXPECT_EQ(f.slangPage(), c.slangPage);
    EXPECT_EQ(f.dlangPage(), c.dlangPage);
  }
}

TEST_F(QlistFormTest, RussianRowsAreShownThroughTheCyrillicTableOnceTheFaceIsApplied) {
  qtDest = 6;
  form.SetLists({"kuusi 2"}, {Ru("ель")});
  // The codes E5 EB FC read as Western letters until the face is applied; Latin-1 and 1252 agree
  // on these three.
  EXPECT_EQ(form.dlang()->item(0)->text(), QString::fromLatin1("\xE5\xEB\xFC")) << "1252 before the face";
  dialogs.installedFonts = {"Zarya"};
  // Must redraw the rows already in the list, as SetLists is not called again.
  form.ApplyQuickFonts();
  EXPECT_EQ(form.dlang()->item(0)->text(), "ель");
  EXPECT_EQ(form.slang()->item(0)->text(), "kuusi 2");
}

TEST_F(QlistFormTest, AClickOnATranslationPicksItsRow) {
  Show();
  QListWidget* dlang = form.dlang();
  // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
  // list itself.
  QTest::mouseClick(dlang->viewport(), Qt::LeftButton, {}, dlang->visualItemRect(dlang->item(1)).center());
  EXPECT_EQ(picks, std::vector<int>{1});
  EXPECT_EQ(cancels, 0);
}

TEST_F(QlistFormTest, AClickOnASourceWordDoesNothing) {
  Show();
  QListWidget* slang = form.slang();
  QTest::mouseClick(slang->viewport(), Qt::LeftButton, {}, slang->visualItemRect(slang->item(1)).center());
  EXPECT_TRUE(picks.empty());
  EXPECT_TRUE(form.isVisible());
}

TEST_F(QlistFormTest, EnterAndTheArrowsPickAtOnce) {
  struct KeyCase {
    const char* name;
    Qt::Key key;
    int row;
  };
  const std::vector<KeyCase> cases = {
      {"Enter takes the first row", Qt::Key_Return, 0},
      {"an arrow selects the first row", Qt::Key_Down, 0},
      {"End moves the selection to the last row", Qt::Key_End, 2},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    picks.clear();
    // A pick hides the window, so each case fills and shows it afresh. Were row 0 still current
    // after the Enter case, Down would go on to row 1 instead of picking row 0.
    form.SetLists({"kuusi 1", "kuusi 2", "talo"}, {"six", "spruce", "house"});
    Show();
    QTest::keyClick(form.dlang(), c.key);
    EXPECT_EQ(picks, std::vector<int>{c.row});
  }
}

TEST_F(QlistFormTest, CancelAndClosingHideTheWindowAndPickNothing) {
  Show();
  QTest::mouseClick(form.Command1(), Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
  Show();
  // Closing the window counts as a cancel, so the count rises from 1 to 2.
  form.close();
  EXPECT_EQ(cancels, 2);
  EXPECT_TRUE(picks.empty());
}

TEST_F(QlistFormTest, ALongRowIsCutAtTheListsEdgeWithoutAHorizontalScrollBar) {
  form.SetLists({"talo"}, {"house, a building for people to live in, with walls and a roof"});
  Show();
  QTest::qWait(50);  // the lists' delayed layout
  for (QListWidget* list : {form.slang(), form.dlang()}) {
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible()) << list->objectName().toStdString();
    // The viewport fills all the height inside the frame, so no strip is kept back for a scroll
    // bar.
    EXPECT_EQ(list->viewport()->height(), list->height() - 2 * list->frameWidth());
  }
}

TEST_F(QlistFormTest, WithEmptyListsOnlyCancelCloses) {
  form.SetLists({}, {});
  Show();
  // With no row to take, neither key may call the pick handler or hide the window.
  QTest::keyClick(form.dlang(), Qt::Key_Return);
  QTest::keyClick(form.dlang(), Qt::Key_Down);
  EXPECT_TRUE(picks.empty());
  EXPECT_TRUE(form.isVisible());
  QTest::mouseClick(form.Command1(), Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
}

}  // namespace
