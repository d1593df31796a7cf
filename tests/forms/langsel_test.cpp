// SPDX-License-Identifier: GPL-3.0-or-later
// The language dialog under the offscreen platform: its controls, the name
// under the pointer, the drag a pressed flag starts (through a runner that
// stands in for the drag's own event loop), and the hand-over on deactivation.
#include "forms/langsel/langsel.h"

#include "forms/pictures.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_pos.h"

#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using forms::Langsel;

// Each component is converted on its own, so an expected width comes from the twips width alone
// and not from two rounded edges.
QRect Twips(int left, int top, int width, int height) {
  return {platform::TwipsToPixelsX(left), platform::TwipsToPixelsY(top), platform::TwipsToPixelsX(width),
          platform::TwipsToPixelsY(height)};
}

// The host callbacks capture this and reach into the fixture, so the members they use are declared
// before the dialog. Members are destroyed in reverse order, which means the dialog goes first,
// while main, always and focusCalls still exist.
class LangselTest : public testing::Test {
 protected:
  void SetUp() override {
    main.setObjectName("main");
    main.setGeometry(400, 300, 200, 100);
    Langsel::Host host;
    // Reads the member at the time of the call, so a test can change it after SetUp has already
    // built the dialog.
    host.alwaysOnTop = [this] { return always; };
    host.mainWindow = [this] { return &main; };
    // Counts the call and also really activates main, so the dialog loses activation as it would
    // in the program.
    host.focusMainWindow = [this] {
      ++focusCalls;
      main.activateWindow();
    };
    dialog = std::make_unique<Langsel>(host);
    dialog->move(50, 50);
  }

  // The order matters: main is on screen before the dialog is activated, so the dialog ends up as
  // the active window. The deactivation tests need that, since a window that was never active has
  // no activation to lose.
  void ShowBoth() {
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  }

  void MoveOver(QWidget* w) { QTest::mouseMove(w, QPoint(5, 5)); }
  QString Label() const { return dialog->Label1()->text(); }

  QWidget main;
  bool always = false;
  int focusCalls = 0;
  std::unique_ptr<Langsel> dialog;
};

TEST_F(LangselTest, ControlsAtTheirTwipsGeometry) {
  EXPECT_EQ(dialog->objectName(), "langsel");
  EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(dialog->size(), Twips(0, 0, Langsel::kWidth, Langsel::kHeight).size());
  // Equal minimum and maximum sizes mean the dialog can't be resized.
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor(0, 0, 255));
  EXPECT_TRUE(dialog->autoFillBackground());

  // The flags overlap slightly: the first spans 360 to 360 + 975 = 1335 twips, while the second
  // already starts at 1260. The last step is 840 instead of 900, so the positions are listed
  // rather than computed.
  const int lefts[] = {360, 1260, 2160, 3060, 3960, 4800};
  for (int k = 0; k < Langsel::kFlagCount; ++k) {
    QLabel* flag = dialog->selflag(k);
    ASSERT_NE(flag, nullptr) << k;
    EXPECT_EQ(flag->objectName(), "selflag" + QString::number(k));
    EXPECT_EQ(flag->geometry(), Twips(lefts[k], 240, 975, 540)) << k;
    // Indexes count from 0 but tags and languages from 1: selflag(0) carries "sel1" and shows
    // FlagPicture(1).
    EXPECT_EQ(flag->property("Tag").toString(), "sel" + QString::number(k + 1));
    EXPECT_EQ(flag->pixmap().toImage(), forms::FlagPicture(k + 1).toImage()) << k;
    EXPECT_EQ(dialog->Picture(k).toImage(), forms::FlagPicture(k + 1).toImage()) << k;
    EXPECT_EQ(flag->alignment(), Qt::AlignLeft | Qt::AlignTop);
  }
  // Indexes outside 0 to 5 give a null pointer or a null picture at both ends.
  EXPECT_EQ(dialog->selflag(-1), nullptr);
  EXPECT_EQ(dialog->selflag(6), nullptr);
  EXPECT_TRUE(dialog->Picture(6).isNull());
  EXPECT_TRUE(dialog->Picture(-1).isNull());

  QLabel* label = dialog->Label1();
  EXPECT_EQ(label->objectName(), "Label1");
  EXPECT_EQ(label->geometry(), Twips(2040, 840, 1692, 252));
  EXPECT_TRUE(label->alignment().testFlag(Qt::AlignHCenter));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 255, 255));
  EXPECT_FALSE(label->autoFillBackground());
  EXPECT_EQ(Label(), "");
}

TEST_F(LangselTest, LabelNamesTheFlagUnderThePointer) {
  ShowBoth();
  const char* names[] = {"Finska", "Engelska", "Svenska", "Tyska", "Estniska", "Ryska"};
  for (int k = 0; k < Langsel::kFlagCount; ++k) {
    MoveOver(dialog->selflag(k));
    EXPECT_EQ(Label(), QString::fromUtf8(names[k])) << k;
    // Going back to the background between flags empties the label, so the next name can't be a
    // leftover.
    QTest::mouseMove(dialog.get(), QPoint(2, 2));
    EXPECT_EQ(Label(), "") << "background after flag " << k;
  }

  // Over the label itself nothing changes.
  MoveOver(dialog->selflag(3));
  MoveOver(dialog->Label1());
  EXPECT_EQ(Label(), "Tyska");

  // Leaving over the edge keeps the name; so do hiding and showing again.
  MoveOver(dialog->selflag(5));
  // The leave events are sent directly, to the flag and then to the dialog, so no pointer move
  // over the background comes in between and clears the name.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(dialog->selflag(5), &leave);
  QCoreApplication::sendEvent(dialog.get(), &leave);
  EXPECT_EQ(Label(), "Ryska");
  dialog->hide();
  dialog->show();
  EXPECT_EQ(Label(), "Ryska");
}

TEST_F(LangselTest, FlagDropLanguageReadsOnlyTheProgramsOwnFlags) {
  struct Case {
    const char* format;
    QByteArray data;
    std::optional<int> language;
  } cases[] = {
      {forms::kFlagMimeType, "sel1", 1},
      {forms::kFlagMimeType, "sel2", 2},
      {forms::kFlagMimeType, "sel3", 3},
      {forms::kFlagMimeType, "sel4", 4},
      {forms::kFlagMimeType, "sel5", 5},
      {forms::kFlagMimeType, "sel6", 6},
      {forms::kFlagMimeType, "sel12", 2},
      {forms::kFlagMimeType, "sel0", std::nullopt},
      {forms::kFlagMimeType, "sel7", std::nullopt},
      {forms::kFlagMimeType, "selx", std::nullopt},
      {forms::kFlagMimeType, "sel", std::nullopt},
      {forms::kFlagMimeType, "", std::nullopt},
      {forms::kFlagMimeType, "xsel1", std::nullopt},
      {forms::kFlagMimeType, "SEL1", std::nullopt},
      {"text/plain", "sel1", std::nullopt},
      {"application/x-other-flag", "sel3", std::nullopt},
  };
  // The text must start with lower-case "sel" and its last character must be a digit from 1 to 6:
  // "sel12" gives 2, while "sel0" and "sel7" give nothing. The format has to match as well, and a
  // picture comes back exactly when a language does.
  for (const Case& c : cases) {
    QMimeData data;
    data.setData(c.format, c.data);
    EXPECT_EQ(Langsel::FlagDropLanguage(&data), c.language) << c.format << " " << c.data.toStdString();
    EXPECT_EQ(Langsel::FlagDropPicture(&data).isNull(), !c.language) << c.data.toStdString();
  }
  EXPECT_EQ(Langsel::FlagDropLanguage(nullptr), std::nullopt);
  EXPECT_TRUE(Langsel::FlagDropPicture(nullptr).isNull());

  // The picture travels with the tag; without one the language's own is taken.
  QMimeData withPicture;
  withPicture.setData(forms::kFlagMimeType, "sel4");
  // Plain red differs from the flag of language 4, so the comparison shows which of the two
  // sources was used.
  QImage red(10, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  withPicture.setImageData(red);
  EXPECT_EQ(Langsel::FlagDropPicture(&withPicture).toImage(), red);
  QMimeData tagOnly;
  tagOnly.setData(forms::kFlagMimeType, "sel4");
  EXPECT_EQ(Langsel::FlagDropPicture(&tagOnly).toImage(), forms::FlagPicture(4).toImage());
}

TEST_F(LangselTest, PressingAFlagDragsItAfterHidingTheDialog) {
  // A snapshot taken as the drag starts. The defaults for dialogVisible and focusCalls are the
  // opposite of what is expected, so an unfilled value can't pass.
  struct Seen {
    std::optional<int> language;
    QImage picture;
    bool dialogVisible = true;
    int focusCalls = 0;
    QObject* source = nullptr;
  };
  std::vector<Seen> seen;
  // Runs inside the mouse press. Language and picture are copied out here, so the checks
  // afterwards don't touch the drag or its data.
  dialog->SetDragRunner([&](QDrag& drag) {
    seen.push_back({Langsel::FlagDropLanguage(drag.mimeData()),
                    Langsel::FlagDropPicture(drag.mimeData()).toImage(), dialog->isVisible(), focusCalls,
                    drag.source()});
  });
  const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
  for (int k = 0; k < Langsel::kFlagCount; ++k) {
    // Each press hides the dialog, so it has to be shown again for every flag.
    ShowBoth();
    seen.clear();
    focusCalls = 0;
    // The buttons take turns: k = 4 gives 4 % 3 = 1, the right button. Over six flags each button
    // is tried twice.
    QTest::mousePress(dialog->selflag(k), buttons[k % 3], {}, QPoint(10, 8));
    ASSERT_EQ(seen.size(), 1u) << k;
    EXPECT_EQ(seen[0].language, k + 1);
    EXPECT_EQ(seen[0].picture, forms::FlagPicture(k + 1).toImage()) << k;
    EXPECT_FALSE(seen[0].dialogVisible) << k;
    EXPECT_EQ(seen[0].focusCalls, 1) << k;
    EXPECT_EQ(seen[0].source, dialog->selflag(k));
    EXPECT_FALSE(dialog->isVisible());
    QTest::mouseRelease(dialog->selflag(k), buttons[k % 3], {}, QPoint(10, 8));
  }
}

TEST_F(LangselTest, DeactivationHidesAndHandsTheTopmostStateBack) {
  for (bool tick : {false, true}) {
    always = tick;
    ShowBoth();
    // Main starts each pass as not topmost, so a topmost result in the second pass must come from
    // the hand-over and not from an earlier state.
    platform::SetWindowPos(&main, platform::HWND_NOTOPMOST, 0, 0, 0, 0, 3);
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTRY_VERIFY(!dialog->isVisible());
    EXPECT_EQ(platform::IsTopmost(&main), tick) << tick;
  }
}

TEST_F(LangselTest, APressedFlagHandsTheTopmostStateBack) {
  always = true;
  // An empty runner returns at once, so the press finishes without a drag loop.
  dialog->SetDragRunner([](QDrag&) {});
  ShowBoth();
  platform::SetWindowPos(&main, platform::HWND_NOTOPMOST, 0, 0, 0, 0, 3);
  // Unlike the test above, main isn't activated here; the press alone has to set off the
  // hand-over.
  QTest::mousePress(dialog->selflag(0), Qt::LeftButton, {}, QPoint(10, 8));
  QTRY_VERIFY(platform::IsTopmost(&main));
  EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
