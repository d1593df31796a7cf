// SPDX-License-Identifier: GPL-3.0-or-later
// The frames openbox draws for the program's dialogs and pop-ups, read back
// from the server: which actions the window manager allows (it draws a
// button only for an allowed action), what the window's Motif hints ask for,
// and the outer size of the two Glance windows.
#include "forms/cyrfont/cyrfontdlg.h"
#include "forms/qlistfor/qlistform.h"
#include "forms/quickfor/quickform.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/qt_messages.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/qt/twips.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/x11_session.h"

namespace {

constexpr unsigned long kMwmFunctionsFlag = 1, kMwmDecorationsFlag = 2;
constexpr unsigned long kMwmFuncAll = 1, kMwmFuncMinimize = 8, kMwmFuncMaximize = 16;
constexpr unsigned long kMwmDecorAll = 1, kMwmDecorMenu = 16, kMwmDecorMinimize = 32, kMwmDecorMaximize = 64;

QRect Twips(int left, int top, int width, int height) {
  return {platform::TwipsToPixelsX(left), platform::TwipsToPixelsY(top), platform::TwipsToPixelsX(width),
          platform::TwipsToPixelsY(height)};
}

// The frame of a window that has a caption bar and nothing else on it.
void ExpectCaptionOnly(x11test::View& x, const std::string& title) {
  SCOPED_TRACE(title);
  const unsigned long id = x.WaitForWindow(title);
  ASSERT_NE(id, 0u) << "never mapped";
  std::vector<std::string> actions;
  // openbox sets the allowed actions as it manages the window.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    actions = x.AtomNames(id, "_NET_WM_ALLOWED_ACTIONS");
    return !actions.empty();
  }));
  const auto allowed = [&](const char* action) {
    return std::find(actions.begin(), actions.end(), std::string("_NET_WM_ACTION_") + action) !=
           actions.end();
  };
  EXPECT_TRUE(allowed("MOVE"));
  for (const char* action : {"MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"})
    EXPECT_FALSE(allowed(action)) << action;

  // Window managers that follow the Motif hints get no window menu and no
  // minimise or maximise button either.
  const std::vector<unsigned long> mwm = x.Values(id, "_MOTIF_WM_HINTS");
  ASSERT_GE(mwm.size(), 3u);
  if (mwm[0] & kMwmFunctionsFlag) {
    EXPECT_FALSE(mwm[1] & (kMwmFuncAll | kMwmFuncMinimize | kMwmFuncMaximize)) << std::hex << mwm[1];
  }
  if (mwm[0] & kMwmDecorationsFlag) {
    EXPECT_FALSE(mwm[2] & (kMwmDecorAll | kMwmDecorMenu | kMwmDecorMinimize | kMwmDecorMaximize))
        << std::hex << mwm[2];
  }
  EXPECT_TRUE((mwm[0] & kMwmFunctionsFlag) || (mwm[0] & kMwmDecorationsFlag)) << "no Motif hints";
}

// Runs check on the modal box that `open` opens, then closes it with Enter.
void WhileModal(const std::function<void()>& open, const std::function<void()>& check) {
  QTimer::singleShot(0, [check] {
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
    check();
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal))
      box->defaultButton() ? box->defaultButton()->click() : box->buttons().front()->click();
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
  });
  open();
}

TEST(FramesX11Test, DialogsAndMessageBoxesShowOnlyACaptionBar) {
  SKIP_WITHOUT_X11();
  x11test::View x;
  ASSERT_TRUE(x.ok());

  platform::RecordingDialogs dialogs;
  std::string name = "Zarya";
  forms::CyrFontDlg dialog(dialogs, name, {});
  dialog.show();
  ExpectCaptionOnly(x, "Cyrillic Font");
  dialog.hide();

  std::int16_t source = 1, dest = 2;
  forms::QlistForm quickList(source, dest, name, dialogs);
  quickList.ShowPopup();
  ExpectCaptionOnly(x, "QuickList");
  quickList.hide();
  // Made topmost and normal again, which makes Qt map a new native window.
  quickList.ShowPopup();
  ExpectCaptionOnly(x, "QuickList");
  quickList.hide();

  platform::QtMessages messages;
  WhileModal([&] { messages.ShowMessage("Font Zarya not installed.", "No font!"); },
             [&] { ExpectCaptionOnly(x, "No font!"); });
  bool answer = false;
  WhileModal([&] { answer = messages.AskYesNo("Leave?", "Question"); },
             [&] { ExpectCaptionOnly(x, "Question"); });
  EXPECT_TRUE(answer);
  WhileModal([] { platform::InputBox(nullptr, "List length", "Length", "10"); },
             [&] { ExpectCaptionOnly(x, "Length"); });
}

TEST(FramesX11Test, TheGlanceWindowsHaveThePartsSizesAsTheirOuterSizes) {
  SKIP_WITHOUT_X11();
  x11test::View x;
  ASSERT_TRUE(x.ok());
  const auto frame = [&](QWidget& w) {
    return x.FrameRect(static_cast<unsigned long>(w.windowHandle()->winId()));
  };

  std::int16_t source = 1, dest = 2;
  forms::QuickForm pair(source, dest);
  pair.Open();
  const QRect pairWanted = Twips(630, 1845, 6615, 4200);
  // Until the window manager frames it, the bare window alone can match the wanted rectangle.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return frame(pair) == pairWanted && pair.height() < pairWanted.height();
  })) << frame(pair).width()
      << "x" << frame(pair).height() << ", inside " << pair.height();

  platform::RecordingDialogs dialogs;
  std::string face = "Zarya";
  forms::QlistForm quickList(source, dest, face, dialogs);
  quickList.ShowPopup();
  const QRect listWanted = Twips(780, 1185, 5055, 2445);
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame(quickList) == listWanted; }))
      << frame(quickList).x() << "," << frame(quickList).y() << " " << frame(quickList).width() << "x"
      << frame(quickList).height();
  EXPECT_EQ(quickList.minimumSize(), quickList.maximumSize()) << "still not resizable";
  // Cancel stays whole inside the smaller client area, under the lists.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return quickList.Command1()->geometry().bottom() == quickList.height() - 1; }));
  EXPECT_EQ(quickList.Command1()->width(), quickList.width());
  EXPECT_EQ(quickList.dlang()->geometry().bottom() + 1, quickList.Command1()->y());
}

}  // namespace
