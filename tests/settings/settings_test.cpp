// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"

#include "platform/profile_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace settings {
namespace {

namespace fs = std::filesystem;

// Checks how settings are read from and written to kFileName in the current directory, by
// comparing the file's exact bytes and the values read back. A fixture test runs in its own
// temporary directory, puts down a starting file with Put where it needs one, calls ReadSettings
// or WriteSettings, and looks at the outcome with Slurp. The current directory belongs to the
// whole process, so these tests must not run side by side in threads. The last test touches no
// file and checks the number conversion alone.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs each test in a fresh temporary directory and restores the current
// directory afterwards.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    dir_ = MakeDir();
    fs::current_path(dir_);
  }
  // Leaves the temporary directory before deleting it. made_ holds each directory MakeDir gave
  // out, so a second one made inside a test goes too.
  void TearDown() override {
    fs::current_path(saved_);
    for (const fs::path& d : made_) fs::remove_all(d);
  }
  fs::path MakeDir() {
    std::string pattern = (fs::temp_directory_path() / "settings_test.XXXXXX").string();
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    // mkdtemp has filled in the XXXXXX of pattern in place by now. The canonical form has its
    // symbolic links resolved, as the system reports the current directory, so paths built from
    // dir_ compare equal as strings.
    made_.push_back(fs::canonical(pattern));
    return made_.back();
  }
  // The temporary stream closes at the end of the statement, so the content is in the file before
  // the next read. Binary mode keeps \r\n and \n as given.
  void Put(const std::string& content) { std::ofstream(dir_ / kFileName, std::ios::binary) << content; }

  fs::path saved_;
  fs::path dir_;
  std::vector<fs::path> made_;
};

TEST_F(SettingsFile, NoFileGivesDefaultsAndWritingCreatesAllTenKeysInWriteOrder) {
  const Settings s = ReadSettings();
  EXPECT_EQ(s.CyrFontName, "Zarya");
  EXPECT_EQ(s.Language1, 1);
  EXPECT_EQ(s.Language2, 2);
  EXPECT_EQ(s.Language3, 3);
  EXPECT_EQ(s.Language4, 4);
  EXPECT_EQ(s.ListLength, 10);
  EXPECT_EQ(s.qtSource, 1);
  EXPECT_EQ(s.qtDest, 2);
  EXPECT_EQ(s.OnTop, 0);
  EXPECT_EQ(s.BaseForms, 1);
  EXPECT_FALSE(fs::exists(dir_ / kFileName)) << "reading must not create the file";

  Settings changed = s;
  changed.OnTop = -1;
  changed.Language3 = 6;
  WriteSettings(changed);
  EXPECT_EQ(Slurp(dir_ / kFileName),
            "[Settings]\nCyrFontName=Zarya\nListLength=10\nLanguage1=1\nLanguage2=2\nLanguage3=6\n"
            "Language4=4\nOnTop=-1\nqtSource=1\nqtDest=2\nBaseForms=1\n");
  const Settings back = ReadSettings();
  EXPECT_EQ(back.OnTop, -1);
  EXPECT_EQ(back.Language3, 6);
}

TEST_F(SettingsFile, ReadsValuesAsANumericConversionDoes) {
  const std::string longName(130, 'N');
  Put("[settings]\r\n"
      "ListLength=   25\r\n"
      "Language1=abc\r\n"
      "Language2=3.5\r\n"
      "Language3=2.5\r\n"
      "Language4=40000\r\n"
      "qtSource=\r\n"
      "qtDest=-32768.5 rest\r\n"
      "ONTOP=-1\r\n"
      "CyrFontName=" +
      longName + "\r\n");
  const Settings s = ReadSettings();
  EXPECT_EQ(s.ListLength, 25);
  EXPECT_EQ(s.Language1, 0);
  // Halves go to the even neighbour: 3.5 becomes 4, while 2.5 below becomes 2.
  EXPECT_EQ(s.Language2, 4);
  EXPECT_EQ(s.Language3, 2);
  EXPECT_EQ(s.Language4, 4) << "beyond 16 bits reads as the default";
  // A key with an empty value reads as 0; only an absent key gives the default, which is 1 here.
  EXPECT_EQ(s.qtSource, 0);
  // The text after the number is ignored, and -32768.5 rounds to the even -32768, which still fits
  // 16 bits.
  EXPECT_EQ(s.qtDest, -32768);
  EXPECT_EQ(s.OnTop, -1);
  EXPECT_EQ(s.CyrFontName, longName.substr(0, 127));

  Put("[Settings]\nBaseForms=0\n");
  EXPECT_EQ(ReadSettings().BaseForms, 0);
  Settings off;
  off.BaseForms = 0;
  WriteSettings(off);
  EXPECT_EQ(ReadSettings().BaseForms, 0) << "0 survives a write";

  Put("[Settings]\nCyrFontName=\nOnTop=1\n");
  EXPECT_EQ(ReadSettings().CyrFontName, "");
  EXPECT_EQ(ReadSettings().OnTop, 1) << "no range check while reading";
}

TEST_F(SettingsFile, WritingKeepsTheRestOfAnExistingFile) {
  Put("; mine\n[Settings]\nOnTop=0\nExtra=keep\n\n[Other]\nx=1\n");
  Settings s;
  s.OnTop = -1;
  s.CyrFontName = "bad\nname";  // refused by the file layer; the other keys still go in
  WriteSettings(s);
  // OnTop changes in its place, and the keys the section lacked follow its last entry, ahead of
  // the blank line and [Other]. CyrFontName had no old line, so its refusal leaves no trace.
  EXPECT_EQ(Slurp(dir_ / kFileName),
            "; mine\n[Settings]\nOnTop=-1\nExtra=keep\nListLength=10\nLanguage1=1\nLanguage2=2\n"
            "Language3=3\nLanguage4=4\nqtSource=1\nqtDest=2\nBaseForms=1\n\n[Other]\nx=1\n");
}

// All ten keys go into the file in one replacement, so the file holds
// either every old value or every new one.
TEST_F(SettingsFile, WritingReplacesTheFileOnceWithAllTenKeys) {
  Put("[Settings]\r\nListLength=30\r\nOnTop=0\r\n");
  // Static, so that the lambda below can use both without capturing anything.
  static int replacements;
  static platform::WriteAccessCheck real;
  replacements = 0;
  real = platform::SetWriteAccessCheck([](const std::string& p) { return ++replacements, real(p); });
  Settings s;
  s.OnTop = -1;
  WriteSettings(s);
  EXPECT_EQ(replacements, 1);
  const std::string written =
      "[Settings]\r\nListLength=10\r\nOnTop=-1\r\nCyrFontName=Zarya\r\nLanguage1=1\r\nLanguage2=2\r\n"
      "Language3=3\r\nLanguage4=4\r\nqtSource=1\r\nqtDest=2\r\nBaseForms=1\r\n";
  EXPECT_EQ(Slurp(dir_ / kFileName), written);

  // A save that fails changes no key at all.
  platform::SetWriteAccessCheck([](const std::string&) { return false; });
  // Two keys from different places in the file, so a save that got only part of the way would
  // show.
  s.ListLength = 99;
  s.Language1 = 6;
  WriteSettings(s);
  platform::SetWriteAccessCheck(nullptr);
  EXPECT_EQ(Slurp(dir_ / kFileName), written);
}

TEST_F(SettingsFile, PathFollowsTheCurrentDirectory) {
  EXPECT_EQ(SettingsPath(), (dir_ / kFileName).string());
  const fs::path other = MakeDir();
  fs::current_path(other);
  Settings s;
  s.ListLength = 50;
  WriteSettings(s);
  EXPECT_TRUE(fs::exists(other / kFileName));
  EXPECT_FALSE(fs::exists(dir_ / kFileName));
  EXPECT_EQ(ReadSettings().ListLength, 50);

  fs::current_path("/");
  EXPECT_EQ(SettingsPath(), "/GLOSSA.INI");
}

TEST(ReadSettingNumber, OutsideSixteenBitsGivesTheFallback) {
  EXPECT_EQ(ReadSettingNumber("32767", 9), 32767);
  // 32767.5 rounds to 32768, one past the top, so the fallback 9 comes back. Text without a number
  // is not out of range and gives 0, as the last line checks.
  EXPECT_EQ(ReadSettingNumber("32767.5", 9), 9);
  EXPECT_EQ(ReadSettingNumber("-32768", 9), -32768);
  EXPECT_EQ(ReadSettingNumber("-32769", 9), 9);
  EXPECT_EQ(ReadSettingNumber("40000", 9), 9);
  EXPECT_EQ(ReadSettingNumber("nothing", 9), 0);
}

}  // namespace
}  // namespace settings
