// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"

#include "platform/files.h"
#include "platform/profile_file.h"
#include "text/leadingnumber.h"

#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace settings {
namespace {

// Carries the settings between the profile file and a Settings value. Reading passes each key
// through a fixed-size text buffer, and numbers go on to ReadSettingNumber, which rounds them and
// checks that they fit 16 bits. Writing turns numbers back into decimal text, sets every key on
// one profile object and saves it once at the end.
constexpr std::size_t kBufferSize = 128;

// One read as the program has always made it: a blank-filled buffer of 128
// characters, the stored value or the default copied in with its NUL.
std::string ReadKey(const platform::ProfileFile& file, const char* key, const char* defaultText) {
  char buffer[kBufferSize];
  std::memset(buffer, ' ', sizeof buffer);
  file.GetString(kSection, key, defaultText, buffer, sizeof buffer);
  // Text before the first NUL; the whole buffer if there is none.
  return std::string(buffer, ::strnlen(buffer, sizeof buffer));
}

// The default is handed over as text, so a missing key takes the same path as a stored one. It is
// passed on again as the fallback for a number that does not fit.
std::int16_t ReadNumberKey(const platform::ProfileFile& file, const char* key, std::int16_t defaultValue) {
  const std::string defaultText = std::to_string(defaultValue);
  return ReadSettingNumber(ReadKey(file, key, defaultText.c_str()), defaultValue);
}

void SetNumberKey(platform::ProfileFile& file, const char* key, std::int16_t value) {
  file.SetString(kSection, key, std::to_string(value));
}

}  // namespace

std::string SettingsPath() {
  return platform::WorkingFolderPath(kFileName);
}

std::int16_t ReadSettingNumber(std::string_view bufferText, std::int16_t fallback) {
  const std::int64_t value = text::RoundHalfEven(text::ReadLeadingNumber(bufferText));
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
    return fallback;
  return static_cast<std::int16_t>(value);
}

// Only the 16-bit limit is applied here: a Language1 of 9 comes back as 9, so the caller must
// check it against kMinLanguage and kMaxLanguage.
Settings ReadSettings() {
  const platform::ProfileFile file(SettingsPath());
  Settings s;
  s.CyrFontName = ReadKey(file, "CyrFontName", kDefaultCyrFontName);
  s.Language1 = ReadNumberKey(file, "Language1", kDefaultLanguage1);
  s.ListLength = ReadNumberKey(file, "ListLength", kDefaultListLength);
  s.Language2 = ReadNumberKey(file, "Language2", kDefaultLanguage2);
  s.Language3 = ReadNumberKey(file, "Language3", kDefaultLanguage3);
  s.Language4 = ReadNumberKey(file, "Language4", kDefaultLanguage4);
  s.qtSource = ReadNumberKey(file, "qtSource", kDefaultQtSource);
  s.qtDest = ReadNumberKey(file, "qtDest", kDefaultQtDest);
  s.OnTop = ReadNumberKey(file, "OnTop", kDefaultOnTop);
  s.BaseForms = ReadNumberKey(file, "BaseForms", kDefaultBaseForms);
  return s;
}

void WriteSettings(const Settings& values) {
  platform::ProfileFile file(SettingsPath());
  file.SetString(kSection, "CyrFontName", values.CyrFontName);
  SetNumberKey(file, "ListLength", values.ListLength);
  SetNumberKey(file, "Language1", values.Language1);
  SetNumberKey(file, "Language2", values.Language2);
  SetNumberKey(file, "Language3", values.Language3);
  SetNumberKey(file, "Language4", values.Language4);
  SetNumberKey(file, "OnTop", values.OnTop);
  SetNumberKey(file, "qtSource", values.qtSource);
  SetNumberKey(file, "qtDest", values.qtDest);
  SetNumberKey(file, "BaseForms", values.BaseForms);
  // Must come after the last key is set, as this one call writes them all out together.
  file.Save();
}

}  // namespace settings
