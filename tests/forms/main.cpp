// Widget tests run under Qt's offscreen platform with a private runtime
// folder, unless the caller chose a platform itself.
#include <QApplication>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string runtime = (std::filesystem::temp_directory_path() / "polyglotta-test-XXXXXX").string();
  if (mkdtemp(runtime.data())) {
    chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  const int rc = RUN_ALL_TESTS();
  // The lock file of the running-copy check may be left in the folder.
  if (!runtime.empty()) {
    const std::string lock = runtime + "/polyglotta-test.lock";
    unlink(lock.c_str());
    rmdir(runtime.c_str());
  }
  return rc;
}
