// Runs the widget tests under the offscreen platform unless told otherwise,
// with a private runtime folder when the environment has none.
#include <QApplication>

#include <stdlib.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  std::string runtimeDir;
  if (!getenv("XDG_RUNTIME_DIR")) {
    std::string templ = (std::filesystem::temp_directory_path() / "polyglotta-test-XXXXXX").string();
    if (mkdtemp(templ.data())) {  // mkdtemp makes the folder with mode 0700
      runtimeDir = templ;
      setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    }
  }
  int result;
  {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    result = RUN_ALL_TESTS();
  }
  if (!runtimeDir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir, ignored);
  }
  return result;
}
