// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop chosen outside X11, and the Qt clipboard of the offscreen
// platform, against the shared contract.
#include "platform/contract.h"
#include "platform/qt/make_desktop.h"
#include "platform/qt/noop_desktop.h"
#include "platform/qt/qt_clipboard.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(DesktopChoiceTest, OutsideXcbTheDesktopIsTheNoopOne) {
  ASSERT_NE(QGuiApplication::platformName(), QLatin1String("xcb"));
  const std::unique_ptr<Desktop> desktop = MakeDesktop();
  ASSERT_NE(desktop, nullptr);
  EXPECT_NE(dynamic_cast<NoopDesktop*>(desktop.get()), nullptr);
  contract::CheckUnsupportedDesktop(*desktop);
}

TEST(QtClipboardTest, OffscreenClipboardKeepsTheContract) {
  QtClipboard clipboard;
  contract::CheckClipboard(clipboard, [] { QCoreApplication::processEvents(); });
}

}  // namespace
}  // namespace platform
