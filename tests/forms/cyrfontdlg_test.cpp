// SPDX-License-Identifier: GPL-3.0-or-later
// The Cyrillic font dialog under the offscreen platform, with the font
// dialog answered by RecordingDialogs and the main window's side recorded by
// the host: the pending name, the setting, and the hand-over back.
#include "forms/cyrfont/cyrfontdlg.h"

#include "platform/qt/modal.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_pos.h"

#include <QFontDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using forms::CyrFontDlg;

// Each value is converted on its own, so the rounding of a width does not depend on the position
// beside it.
QRect Twips(int left, int top, int width, int height) {
  return {platform::TwipsToPixelsX(left), platform::TwipsToPixelsY(top), platform::TwipsToPixelsX(width),
          platform::TwipsToPixelsY(height)};
}

// Holds what the dialog reaches outside itself: the setting, the always-on-top flag, the panel
// languages and a main window. Tests change these members between steps and read back what the
// dialog did to them.
class CyrFontDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    main.setGeometry(20, 20, 200, 100);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    CyrFontDlg::Host host;
    host.alwaysOnTop = [this] { return always; };
    host.mainWindow = [this] { return &main; };
    host.focusMainWindow = [this] { ++focusCalls; };
    host.panelLanguage = [this](int panel) { return languages[panel]; };
    // Records the setting as it is during the call, which proves that Ok writes the new name
    // before it applies it to a panel.
    host.applyCyrillicFont = [this](int panel) { applied.push_back({panel, cyrFontName}); };
    // The dialog works on cyrFontName itself: it reads the setting from it and Ok writes to it, so
    // the tests check this member after a click.
    dialog = std::make_unique<CyrFontDlg>(dialogs, cyrFontName, host);
  }

  void Open() {
    // As the main window does it: a normal window while the dialog is open.
    platform::SetWindowPos(&main, platform::HWND_NOTOPMOST, 0, 0, 0, 0, 3);
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  }
  void Click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  std::string Pending() const { return dialog->PendingFontName(); }

  QWidget main;
  platform::RecordingDialogs dialogs;
  std::string cyrFontName = "Cyr Sans";
  bool always = false;
  int focusCalls = 0;
  // Indexed by panel number. The tests expect the font for panels 1 to 4 whose language is 6, and
  // none of these starting values is.
  std::array<int, 5> languages{0, 1, 2, 3, 4};
  struct Applied {
    int panel;
    std::string nameThen;
    bool operator==(const Applied&) const = default;
  };
  // In call order, so comparing it with a list also checks that the panels are served from the
  // lowest number up.
  std::vector<Applied> applied;
  std::unique_ptr<CyrFontDlg> dialog;
};

TEST_F(CyrFontDlgTest, FirstLoadGivesTheCaptionsAndTheSettingAtThatTime) {
  EXPECT_EQ(dialog->Command1()->text(), "&Select...");
  // Changed after the dialog was made but before it is first shown, to prove that the name is read
  // on loading and not on construction.
  cyrFontName = "Read From Settings";
  Open();
  EXPECT_EQ(dialog->objectName(), "cyrfontdlg");
  EXPECT_EQ(dialog->windowTitle(), "Cyrillic Font");
  EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
  EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(192, 192, 192));
  EXPECT_EQ(Pending(), "Read From Settings");
  EXPECT_EQ(dialog->Label1()->text(),
            QString::fromUtf8("En förutsatt cyrillisk font, 'Zarya', är levererad med programmet. Om Du vill "
                              "använda en annan rysk font, tryck på 'Välj'"));
  EXPECT_TRUE(dialog->Label1()->wordWrap());
  EXPECT_EQ(dialog->Command1()->text(), QString::fromUtf8("&Välj..."));
  EXPECT_EQ(dialog->Command2()->text(), QString::fromUtf8("&Grundvärde"));
  EXPECT_EQ(dialog->Command3()->text(), "&Ok");
  EXPECT_EQ(dialog->Command4()->text(), "&Avbryt");
  EXPECT_TRUE(dialog->Command3()->isDefault());

  struct Place {
    QWidget* w;
    QRect at;
  } places[] = {
      {dialog->Label1(), Twips(540, 180, 5955, 675)},     {dialog->labFname(), Twips(1440, 1200, 3075, 255)},
      {dialog->Command1(), Twips(5220, 960, 1455, 315)},  {dialog->Command2(), Twips(5220, 1500, 1455, 315)},
      {dialog->Command3(), Twips(2040, 2160, 1035, 435)}, {dialog->Command4(), Twips(3780, 2160, 1035, 435)},
  };
  for (const Place& p : places) EXPECT_EQ(p.w->geometry(), p.at) << p.w->objectName().toStdString();
  // The frame is known only once the window system has answered, so the check is repeated until it
  // holds. The expected size includes the frame.
  QTRY_COMPARE(dialog->frameGeometry().size(), Twips(0, 0, CyrFontDlg::kWidth, CyrFontDlg::kHeight).size());
  // Equal limits mean that the user cannot resize the dialog.
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());

  QLabel* name = dialog->labFname();
  EXPECT_EQ(name->palette().color(QPalette::Window), QColor(128, 128, 128));
  EXPECT_EQ(name->palette().color(QPalette::WindowText), QColor(255, 255, 255));
  EXPECT_TRUE(name->autoFillBackground());
  EXPECT_EQ(name->alignment(), Qt::AlignCenter);
  EXPECT_EQ(name->frameShape(), QFrame::Box);
  EXPECT_DOUBLE_EQ(name->font().pointSizeF(), 9.75);
  EXPECT_TRUE(name->font().bold());

  // The setting changing later does not reach a loaded dialog.
  dialog->hide();
  // Hiding does not unload the dialog, so showing it again must not read the setting a second
  // time.
  cyrFontName = "Later";
  dialog->show();
  EXPECT_EQ(Pending(), "Read From Settings");
}

TEST_F(CyrFontDlgTest, SelectPresetsTheSettingAndShowsTheChoiceOrThePresetAgain) {
  Open();
  // Puts the default name in the pending field only; the setting stays "Cyr Sans", which the next
  // steps rely on.
  Click(dialog->Command2());
  EXPECT_EQ(Pending(), "Zarya");
  // Cancelled: the setting comes back, not the name shown before.
  Click(dialog->Command1());
  ASSERT_EQ(dialogs.fontRequests.size(), 1u);
  EXPECT_EQ(dialogs.fontRequests[0].face, "Cyr Sans");
  EXPECT_EQ(dialogs.fontRequests[0].parent, dialog.get());
  EXPECT_EQ(Pending(), "Cyr Sans");

  // Answers are used up in order: the first click gets "Times Cyr", the second the empty name.
  dialogs.fontAnswers = {"Times Cyr", ""};
  Click(dialog->Command1());
  EXPECT_EQ(Pending(), "Times Cyr");
  // The next preset is still the setting; a dialog that names no face counts as cancelled.
  Click(dialog->Command1());
  ASSERT_EQ(dialogs.fontRequests.size(), 3u);
  EXPECT_EQ(dialogs.fontRequests[2].face, "Cyr Sans");
  EXPECT_EQ(Pending(), "Cyr Sans");
  // Choosing a font changes only the pending name; the setting waits for Ok.
  EXPECT_EQ(cyrFontName, "Cyr Sans");
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(applied.empty());
}

TEST_F(CyrFontDlgTest, SelectOpensThePlatformsFontDialogTitledCyrillicFont) {
  platform::QtDialogs real;
  // An empty host will do, because the test only selects a font and never uses Ok or Cancel.
  CyrFontDlg withRealDialogs(real, cyrFontName, {});
  withRealDialogs.show();
  QString title;
  // Has to be set up before the click, since the click does not return until the modal font dialog
  // is closed.
  WhenModal<QFontDialog>([&title](QFontDialog* fonts) {
    title = fonts->windowTitle();
    fonts->reject();
  });
  QTest::mouseClick(withRealDialogs.Command1(), Qt::LeftButton);
  EXPECT_EQ(title, "Cyrillic Font");
  EXPECT_EQ(withRealDialogs.PendingFontName(), "Cyr Sans");
}

TEST_F(CyrFontDlgTest, FaceNamesTravelAsTheProgramsCodes) {
  cyrFontName = "Cyr \xC4lt";  // Ä in code page 1252
  Open();
  EXPECT_EQ(dialog->labFname()->text(), QString::fromUtf8("Cyr Ält"));
  dialogs.fontAnswers = {"K\xC3\xB6nig Cyr"};  // UTF-8 from the platform
  Click(dialog->Command1());
  // The setting holds one byte per letter in code page 1252, while the font dialog speaks UTF-8. Ä
  // goes out as C3 84 instead of C4, and the ö that comes back as C3 B6 is stored as F6.
  EXPECT_EQ(dialogs.fontRequests.at(0).face, "Cyr \xC3\x84lt");
  Click(dialog->Command3());
  EXPECT_EQ(cyrFontName, "K\xF6nig Cyr");
}

TEST_F(CyrFontDlgTest, CancelKeepsTheSettingAndThePendingNameForNextTime) {
  // The same dialog serves both rounds, with always-on-top off and then on. Cancel must give the
  // main window back the state the host reports.
  for (bool tick : {false, true}) {
    always = tick;
    focusCalls = 0;
    Open();
    dialogs.fontAnswers = {"Times Cyr"};
    Click(dialog->Command1());
    Click(dialog->Command4());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(focusCalls, 1);
    EXPECT_EQ(platform::IsTopmost(&main), tick);
    EXPECT_EQ(cyrFontName, "Cyr Sans");
    EXPECT_TRUE(applied.empty());
  }
  // The name chosen before the cancels is still pending, so Ok alone now writes it to the setting.
  Open();
  EXPECT_EQ(Pending(), "Times Cyr");
  Click(dialog->Command3());
  EXPECT_EQ(cyrFontName, "Times Cyr");
}

TEST_F(CyrFontDlgTest, OkSetsTheSettingThenAppliesItToEachRussianPanel) {
  // In the third case no panel has language 6: nothing is applied, yet the setting is still
  // written and the main window gets the focus back.
  struct Case {
    std::array<int, 5> languages;
    bool always;
    std::vector<int> panels;
  } cases[] = {
      {{0, 6, 2, 6, 1}, false, {1, 3}},
      {{0, 1, 2, 3, 6}, true, {4}},
      {{0, 1, 2, 3, 4}, true, {}},
      {{0, 6, 6, 6, 6}, false, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    languages = c.languages;
    always = c.always;
    applied.clear();
    focusCalls = 0;
    // The round before left "Zarya" here; without the reset a later round would pass even if Ok
    // wrote nothing.
    cyrFontName = "Cyr Sans";
    Open();
    Click(dialog->Command2());
    Click(dialog->Command3());
    std::vector<Applied> want;
    for (int p : c.panels) want.push_back({p, "Zarya"});
    EXPECT_EQ(applied, want) << c.panels.size();
    EXPECT_EQ(cyrFontName, "Zarya");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(focusCalls, 1);
    EXPECT_EQ(platform::IsTopmost(&main), c.always);
  }
}

TEST_F(CyrFontDlgTest, OkWhileTheMainWindowIsMinimizedLeavesItMinimized) {
  always = true;
  languages = {0, 6, 1, 1, 1};
  Open();
  main.showMinimized();
  // Minimizing the main window can take the activation from the dialog, so it is asked for again
  // before the clicks.
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  dialogs.fontAnswers = {"Times Cyr"};
  Click(dialog->Command1());
  Click(dialog->Command3());
  EXPECT_EQ(applied, (std::vector<Applied>{{1, "Times Cyr"}}));
  // Making the window topmost again and handing the focus back must not restore it from its
  // minimized state.
  EXPECT_TRUE(main.isMinimized());
  EXPECT_TRUE(platform::IsTopmost(&main));
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(CyrFontDlgTest, CentresItselfOnEveryActivation) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Halves the screen and the frame separately, as the dialog has to: 800 and 301 pixels give 400
  // - 150 = 250, while halving the difference would give 249.
  auto centred = [&] {
    const QRect f = dialog->frameGeometry();
    return f.topLeft() == QPoint(screen.width() / 2 - f.width() / 2, screen.height() / 2 - f.height() / 2) +
                              screen.topLeft();
  };
  Open();
  // The move may reach the window only after some events have been handled, so the check is
  // retried.
  QTRY_VERIFY(centred());
  dialog->move(3, 4);
  EXPECT_FALSE(centred());
  // Gives the activation away while the dialog stays open, so that the next activation comes
  // without showing it again.
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  EXPECT_TRUE(dialog->isVisible());
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  QTRY_VERIFY(centred());
}

TEST_F(CyrFontDlgTest, EscapeDoesNothingAndAWindowManagerCloseCountsAsCancel) {
  always = true;
  Open();
  Click(dialog->Command2());
  // A plain QDialog closes on Escape; this one must stay open and hand nothing over.
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(focusCalls, 0);

  // Takes the same way out as Cancel: the focus goes back, the main window is topmost again, and
  // the pending "Zarya" does not reach the setting.
  dialog->close();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(focusCalls, 1);
  EXPECT_TRUE(platform::IsTopmost(&main));
  EXPECT_EQ(cyrFontName, "Cyr Sans");
  // Closing it while it is hidden hands nothing over.
  dialog->close();
  EXPECT_EQ(focusCalls, 1);
}

}  // namespace
