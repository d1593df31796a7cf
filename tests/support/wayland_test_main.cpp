// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the Wayland tests in a compositor of their own (wayland_session.h),
// their Qt windows on the Wayland platform. Listing the tests needs none;
// without sway the tests skip, on the offscreen platform.
#include <QApplication>

#include <stdlib.h>

#include <cstring>
#include <gtest/gtest.h>

#include "support/wayland_session.h"

int main(int argc, char** argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i) listing |= std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
  ::testing::InitGoogleTest(&argc, argv);
  if (listing) return RUN_ALL_TESTS();
  const bool running = wltest::StartSession().empty();
  setenv("QT_QPA_PLATFORM", running ? "wayland" : "offscreen", 1);
  int result;
  {
    QApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  wltest::StopSession();
  return result;
}
