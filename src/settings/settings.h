// The nine user settings and their file, GLOSSA.INI in the current working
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

// The values as read, without range checks (the start-up applies those).
// Language1..Language4 carry PanelLang(1..4) in and out of the file; OnTop is
// -1 when the main window stays on top.
struct Settings {
  std::string CyrFontName = "Zarya";
  std::int16_t Language1 = 1;
  std::int16_t ListLength = 10;
  std::int16_t Language2 = 2;
  std::int16_t Language3 = 3;
  std::int16_t Language4 = 4;
  std::int16_t qtSource = 1;
  std::int16_t qtDest = 2;
  std::int16_t OnTop = 0;
};

// The current working directory at this moment, "/" and the file name. When
// the directory cannot be determined, the bare file name (relative to it).
std::string SettingsPath();

// Reads the keys in the order CyrFontName, Language1, ListLength, Language2,
// Language3, Language4, qtSource, qtDest, OnTop. A missing file, section or
// key gives the key's default; a number is rounded, a half to the even
// neighbour; text without a number is 0; a number beyond the 16-bit range
// gives the key's default.
Settings ReadSettings();

// Writes the keys in the order CyrFontName, ListLength, Language1, Language2,
// Language3, Language4, OnTop, qtSource, qtDest, integers as plain decimal.
// A failed write is ignored, as the program always has.
void WriteSettings(const Settings& values);

// The value of one numeric key read from its buffer text: the leading
// number, rounded, or fallback when it lies beyond the 16-bit range.
std::int16_t ReadSettingNumber(std::string_view bufferText, std::int16_t fallback);

}  // namespace settings
