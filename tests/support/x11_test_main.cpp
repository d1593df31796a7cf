// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the X11 tests on a display of their own (x11_session.h). Listing the
// tests needs no display.
#include <QApplication>

#include <stdlib.h>

#include <cstring>
#include <gtest/gtest.h>

#include "support/x11_session.h"

int main(int argc, char** argv) {
  bool listing = false;
  for (int i = 1; i < argc; ++i) listing |= std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
  ::testing::InitGoogleTest(&argc, argv);
  if (listing || !x11test::StartSession().empty()) return RUN_ALL_TESTS();

  int result;
  {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  x11test::StopSession();
  return result;
}
