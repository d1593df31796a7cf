// SPDX-License-Identifier: GPL-3.0-or-later
// The Cyrillic font dialog framed by openbox: its outer size is the frame
// the server has, it cannot be resized, and it sits centred on the screen.
#include "forms/cyrfont/cyrfontdlg.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/qt/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "support/x11_session.h"

namespace {

// Runs the event loop while polling done, and gives up after five seconds. Exposure, activation
// and framing come from the server and the window manager some time after the call that asks for
// them, so a plain check right after show() would be too early.
bool WaitFor(const std::function<bool()>& done) {
  return QTest::qWaitFor(done, 5000);
}

TEST(CyrFontDlgX11Test, FramedAtItsOuterSizeCentredAndFixed) {
  SKIP_WITHOUT_X11();
  x11test::View x;
  ASSERT_TRUE(x.ok());
  platform::RecordingDialogs dialogs;
  std::string name = "Zarya";
  forms::CyrFontDlg dialog(dialogs, name, {});
  dialog.show();
  // windowHandle() is null until the native window exists, so it is tested before isExposed() is
  // called on it.
  ASSERT_TRUE(WaitFor([&] { return dialog.windowHandle() && dialog.windowHandle()->isExposed(); }));
  dialog.activateWindow();
  ASSERT_TRUE(WaitFor([&] { return dialog.isActiveWindow(); }));

  const QSize outer(platform::TwipsToPixelsX(forms::CyrFontDlg::kWidth),
                    platform::TwipsToPixelsY(forms::CyrFontDlg::kHeight));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The two halves are cut to whole pixels separately: a 401 pixel wide dialog on a 1024 pixel
  // screen starts at 512 - 200 = 312, where (1024 - 401) / 2 would give 311.
  const QRect want(QPoint(screen.width() / 2 - outer.width() / 2, screen.height() / 2 - outer.height() / 2),
                   outer);
  const unsigned long id = static_cast<unsigned long>(dialog.windowHandle()->winId());
  EXPECT_TRUE(WaitFor([&] { return x.FrameRect(id) == want; }))
      << x.FrameRect(id).x() << "," << x.FrameRect(id).y() << " " << x.FrameRect(id).width() << "x"
      << x.FrameRect(id).height();
  // height() leaves the frame out, so it is smaller than the outer height only if a frame was
  // added above or below.
  EXPECT_LT(dialog.height(), outer.height()) << "the window manager drew no title bar";
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

}  // namespace
