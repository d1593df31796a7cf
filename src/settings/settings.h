// SPDX-License-Identifier: GPL-3.0-or-later
// The ten user settings and their file, GLOSSA.INI in the current working
// directory, section "Settings". The file is read once at start and written
// once when the main window closes through its frame; in between the values
// live in the program-wide state. Only the profile functions touch the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace settings {

inline constexpr const char* kFileName = "GLOSSA.INI";
inline constexpr const char* kSection = "Settings";

// The default of each key, used when the file, the section or the key is
// missing.
inline constexpr const char* kDefaultCyrFontName = "Zarya";
inline constexpr std::int16_t kDefaultLanguage1 = 1;
inline constexpr std::int16_t kDefaultListLength = 10;
inline constexpr std::int16_t kDefaultLanguage2 = 2;
inline constexpr std::int16_t kDefaultLanguage3 = 3;
inline constexpr std::int16_t kDefaultLanguage4 = 4;
inline constexpr std::int16_t kDefaultQtSource = 1;
inline constexpr std::int16_t kDefaultQtDest = 2;
inline constexpr std::int16_t kDefaultOnTop = 0;
// 0: every lookup is the word alone; any other value: a word that is no
// entry is looked up through its base forms.
inline constexpr std::int16_t kDefaultBaseForms = 1;

// The valid ranges, which the reading does not check: language numbers (of
// the panels and of the Glance pair) and the list length, both ends included;
// the list-length command accepts the same range. OnTop is kOnTop or 0.
inline constexpr std::int16_t kMinLanguage = 1;
inline constexpr std::int16_t kMaxLanguage = 6;
inline constexpr std::int16_t kMinListLength = 10;
inline constexpr std::int16_t kMaxListLength = 200;
inline constexpr std::int16_t kOnTop = -1;

// The values as read, without range checks (the start-up applies those).
// Language1..Language4 carry PanelLang(1..4) in and out of the file; OnTop is
// -1 when the main window stays on top.
struct Settings {
  std::string CyrFontName = kDefaultCyrFontName;
  std::int16_t Language1 = kDefaultLanguage1;
  std::int16_t ListLength = kDefaultListLength;
  std::int16_t Language2 = kDefaultLanguage2;
  std::int16_t Language3 = kDefaultLanguage3;
  std::int16_t Language4 = kDefaultLanguage4;
  std::int16_t qtSource = kDefaultQtSource;
  std::int16_t qtDest = kDefaultQtDest;
  std::int16_t OnTop = kDefaultOnTop;
  std::int16_t BaseForms = kDefaultBaseForms;
};

// The current working directory at this moment, "/" and the file name. When
// the directory cannot be determined, the bare file name (relative to it).
std::string SettingsPath();

// Reads the keys in the order CyrFontName, Language1, ListLength, Language2,
// Language3, Language4, qtSource, qtDest, OnTop, BaseForms, from one reading of the
// file. A missing file, section or key gives the key's default; a number is
// rounded, a half to the even neighbour; text without a number is 0; a number
// beyond the 16-bit range gives the key's default.
Settings ReadSettings();

// Sets the keys in the order CyrFontName, ListLength, Language1, Language2,
// Language3, Language4, OnTop, qtSource, qtDest, BaseForms, integers as plain decimal,
// and replaces the file once with the result: the same text as ten single
// writes in that order would leave, but never a mix of old and new values.
// A key the file layer refuses is skipped. A failed write is ignored, as the
// program always has.
void WriteSettings(const Settings& values);

// The value of one numeric key read from its buffer text: the leading
// number, rounded, or fallback when it lies beyond the 16-bit range.
std::int16_t ReadSettingNumber(std::string_view bufferText, std::int16_t fallback);

}  // namespace settings
