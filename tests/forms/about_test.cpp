// SPDX-License-Identifier: GPL-3.0-or-later
// The About box and the credits window.
#include "forms/crewlogo/crewlogo.h"
#include "forms/logo/logo.h"
#include "platform/qt/twips.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The top-left corner, in pixels, of a window of the given outer size in
// twips centred on the primary screen.
QPoint Centred(int widthTwips, int heightTwips) {
  // The halving is done in whole twips and only the finished corner is turned into pixels. With 15
  // twips to a pixel, an 800 pixel wide screen and a width of 7185 give 12000 / 2 - 3592 = 2408
  // twips. Halving pixel sizes instead could round to a different corner.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  return {platform::TwipsToPixelsX(platform::PixelsToTwipsX(screen.width()) / 2 - widthTwips / 2),
          platform::TwipsToPixelsY(platform::PixelsToTwipsY(screen.height()) / 2 - heightTwips / 2)};
}

// Makes a fresh About box for each test, with host callbacks that only count, so that a test can
// tell whether the box was left for the credits or simply closed.
class LogoTest : public testing::Test {
 protected:
  void SetUp() override {
    forms::LogoHost host;
    host.showCredits = [this] { ++creditsShown; };
    host.closed = [this] { ++closed; };
    logo = std::make_unique<forms::Logo>(std::move(host));
  }

  // A failed assertion here ends only Open, not the test that called it.
  void Open() {
    logo->ShowAbout();
    ASSERT_TRUE(QTest::qWaitForWindowActive(logo.get()));
  }
  // Character keys typed into the focused button.
  void Type(const std::string& keys) {
    for (char c : keys) QTest::keyClick(logo->Command1(), c);
  }
  // The set's letters, by position, in the case asked for.
  static char Key(int i, bool lower = false) {
    // The shift to lower case works only for plain capitals A to Z, which the set must therefore
    // hold.
    const char c = forms::Logo::kCreditsKeys[i];
    return lower ? static_cast<char>(c - 'A' + 'a') : c;
  }

  int creditsShown = 0;
  int closed = 0;
  // Declared after the counters, so the box is destroyed first and its callbacks, which hold this,
  // never outlive what they count.
  std::unique_ptr<forms::Logo> logo;
};

TEST_F(LogoTest, IsCentredWhenMadeAndShowsProOnceTheDictionaryOpened) {
  // The box is already placed and sized on construction, before it is first shown.
  EXPECT_EQ(logo->pos(), Centred(forms::kLogoWidth, forms::kLogoHeight));
  EXPECT_EQ(logo->size(), QSize(platform::TwipsToPixelsX(7185), platform::TwipsToPixelsY(4665)));
  EXPECT_FALSE(logo->isVisible());
  EXPECT_EQ(logo->Title()->text(), "Polyglotta");
  EXPECT_EQ(logo->Label2()->text(), "v3.1");
  EXPECT_EQ(logo->versionName()->text(), "");
  // The version name is empty until this call, so "Pro" depends on the dictionary having been
  // opened.
  logo->SetDictionaryOpened();
  EXPECT_EQ(logo->versionName()->text(), "Pro");
  EXPECT_FALSE(logo->windowIcon().isNull());
}

TEST_F(LogoTest, FourLettersOfTheSetInARowOpenTheCredits) {
  const std::string letters(forms::Logo::kCreditsKeys);
  ASSERT_EQ(letters.size(), 4u);
  // Compares each pair once. With a double letter in the set, the mixed case below would not prove
  // that four different letters work.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < i; ++j) ASSERT_NE(letters[i], letters[j]) << "four different letters";
  const std::string mixed = {Key(2, true), Key(0), Key(3, true), Key(1)};
  // One letter typed four times is enough: the box counts letters of the set and does not ask that
  // they differ.
  const std::string repeated(4, Key(1, true));
  // The 1 throws away the three letters before it, so the last one makes the count 1.
  const std::string reset = {Key(0), Key(1), Key(2), '1', Key(3)};
  // Keys without a character neither count nor reset the count.
  const std::string arrows = {Key(0), Key(1), Key(2)};
  struct Case {
    const char* name;
    std::string keys;
    bool opensAfterArrow;  // one more letter after an arrow key opens the credits
    int shown;
    // KeyCount() at the end of the case. It is 0 when the credits opened, since the fourth letter
    // starts the count afresh.
    int count;
  };
  const Case cases[] = {
      {"any order and case", mixed, false, 1, 0},
      {"one letter four times", repeated, false, 1, 0},
      {"three, another character, one", reset, false, 0, 1},
      {"three, an arrow key, one", arrows, true, 1, 0},
      {"two only", std::string{Key(3), Key(3, true)}, false, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    creditsShown = 0;
    // One box serves all the cases. The reset case leaves it open with a count of 1, so Open may
    // also be called on a box that is already visible.
    Open();
    Type("1");  // starts each case from 0
    Type(c.keys);
    if (c.opensAfterArrow) {
      QTest::keyClick(logo->Command1(), Qt::Key_Left);
      QTest::keyClick(logo->Command1(), Qt::Key_F2);
      Type(std::string{Key(3, true)});
    }
    EXPECT_EQ(creditsShown, c.shown);
    // Opening the credits hides the box, and it does so without calling closed, as the last check
    // of the loop shows.
    EXPECT_EQ(logo->isVisible(), c.shown == 0);
    EXPECT_EQ(logo->KeyCount(), c.count);
    EXPECT_EQ(closed, 0);
  }
}

TEST_F(LogoTest, ThreeLettersThenAClickOnOkAndOneMoreLetterAfterReopeningOpenTheCredits) {
  Open();
  Type({Key(0), Key(1), Key(2)});
  // A mouse click closes the box but leaves the count at 3, so a single letter after reopening
  // makes four.
  QTest::mouseClick(logo->Command1(), Qt::LeftButton);
  EXPECT_FALSE(logo->isVisible());
  EXPECT_EQ(closed, 1);
  Open();
  Type({Key(3)});
  EXPECT_EQ(creditsShown, 1);
  EXPECT_FALSE(logo->isVisible());
}

TEST_F(LogoTest, EnterClosesTheBoxAndResetsTheCount) {
  Open();
  Type({Key(0), Key(1), Key(2)});
  // Unlike the click in the test above, Enter on the button clears the count as it closes the box.
  // The next letter therefore makes 1, not 4.
  QTest::keyClick(logo->Command1(), Qt::Key_Return);
  EXPECT_FALSE(logo->isVisible());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(logo->KeyCount(), 0);
  Open();
  Type({Key(3)});
  EXPECT_EQ(creditsShown, 0);
  EXPECT_EQ(logo->KeyCount(), 1);
}

// Runs the credits window beside a plain widget that plays the main window, so that the credits
// can lose and regain the activation as they do in the program.
class CrewLogoTest : public testing::Test {
 protected:
  void SetUp() override {
    // A stand-in for the main window, which takes the activation back when
    // the credits close.
    main.resize(200, 100);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    forms::CrewLogoHost host;
    host.closed = [this] {
      ++closed;
      main.activateWindow();
    };
    crew = std::make_unique<forms::CrewLogo>(std::move(host));
  }
  void Open() {
    crew->ShowCredits();
    ASSERT_TRUE(QTest::qWaitForWindowActive(crew.get()));
  }
  // In pixels, while ButtonLeft() counts in twips; the sliding test checks that the two agree
  // after each step.
  int BatLeftPixels() const { return crew->bat()->x(); }

  QWidget main;
  int closed = 0;
  std::unique_ptr<forms::CrewLogo> crew;
};

TEST_F(CrewLogoTest, EachActivationCentresTheWindowAndSetsTheButtonSliding) {
  // The step stays 0 until the first activation, which sets it to -15: the button starts by
  // sliding left.
  EXPECT_EQ(crew->Step(), 0);
  Open();
  EXPECT_EQ(crew->pos(), Centred(forms::kCrewLogoWidth, forms::kCrewLogoHeight));
  EXPECT_EQ(crew->size(), QSize(platform::TwipsToPixelsX(5775), platform::TwipsToPixelsY(3180)));
  EXPECT_EQ(crew->Step(), -15);
  EXPECT_EQ(crew->ButtonLeft(), 2280);
  EXPECT_TRUE(crew->slideTimer()->isActive());
  EXPECT_EQ(crew->slideTimer()->interval(), forms::kBatIntervalMs);
  // The timer moves it.
  EXPECT_TRUE(QTest::qWaitFor([&] { return crew->ButtonLeft() < 2280 - 30; }, 2000));

  QTest::mouseClick(crew->bat(), Qt::LeftButton);
  EXPECT_FALSE(crew->isVisible());
  EXPECT_FALSE(crew->slideTimer()->isActive());
  EXPECT_EQ(closed, 1);
  // The main window must really have the activation, or the second Open would bring no new
  // activation to test.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

  // Moved off centre while hidden, so that the next check can pass only if the activation centres
  // it again.
  crew->move(5, 5);
  Open();
  EXPECT_EQ(crew->pos(), Centred(forms::kCrewLogoWidth, forms::kCrewLogoHeight));
  EXPECT_TRUE(crew->slideTimer()->isActive());
}

TEST_F(CrewLogoTest, TheButtonTurnsRoundOncePastEitherEdgeAndKeepsItsDirectionAcrossVisits) {
  Open();
  crew->slideTimer()->stop();  // stepped by hand from here
  std::vector<int> turns;      // left edges at which the step changed sign
  int steps = 0;
  // The three turns take 153 + 314 + 314 = 781 steps of 15 twips from 2280, so the bound of 2000
  // only stops a button that never turns.
  while (turns.size() < 3 && steps++ < 2000) {
    const int before = crew->Step();
    crew->SlideStep();
    if (crew->Step() != before) turns.push_back(crew->ButtonLeft());
    EXPECT_EQ(BatLeftPixels(), platform::TwipsToPixelsX(crew->ButtonLeft()));
  }
  // 5775 - 1092 = 4683 is the right limit; the edge is set just outside
  // the range before the next step brings it back.
  EXPECT_EQ(turns, (std::vector<int>{-15, 4695, -15}));
  // The step that passes the edge only changes the sign; this one moves the button back into the
  // range, from -15 to 0.
  crew->SlideStep();
  EXPECT_EQ(crew->ButtonLeft(), 0);
  EXPECT_EQ(crew->Step(), 15);

  QTest::keyClick(crew->bat(), Qt::Key_Return);
  EXPECT_FALSE(crew->isVisible());
  Open();
  // Only a step of 0 is set to -15 on activation. A direction already chosen is kept, and so is
  // the button's place.
  EXPECT_EQ(crew->Step(), 15);
  EXPECT_EQ(crew->ButtonLeft(), 0);
}

TEST_F(CrewLogoTest, EnterOrABackgroundClickClosesItHoweverFarTheButtonHasSlid) {
  for (const bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "click");
    closed = 0;
    Open();
    // Moves the button 1500 twips or more, as the timer may add steps of its own. The direction
    // carries over into the second round, so no exact place is checked.
    for (int i = 0; i < 100; ++i) crew->SlideStep();
    if (enter)
      QTest::keyClick(crew.get(), Qt::Key_Return);
    else
      QTest::mouseClick(crew.get(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(crew->isVisible());
    EXPECT_EQ(closed, 1);
  }
}

}  // namespace
