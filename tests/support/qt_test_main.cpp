// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every widget test: Qt's offscreen platform unless the caller
// chose a platform itself, and a private runtime folder (mode 0700), so the
// running-copy lock of one test binary never meets another's.
#include <QApplication>

#include <stdlib.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string runtime = (std::filesystem::temp_directory_path() / "polyglotta-test-XXXXXX").string();
  if (mkdtemp(runtime.data()))  // made with mode 0700
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  else
    runtime.clear();
  int result;
  {
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  if (!runtime.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
  }
  return result;
}
