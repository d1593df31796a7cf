#include "settings/settings.h"

#include "platform/profile.h"
#include "text/leadingnumber.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

namespace settings {
namespace {

constexpr std::size_t kBufferSize = 128;

// One read as the program has always made it: a blank-filled buffer of 128
// characters, the stored value or the default copied in with its NUL.
std::string ReadKey(const char* key, const char* defaultText) {
  char buffer[kBufferSize];
  std::memset(buffer, ' ', sizeof buffer);
  platform::GetPrivateProfileString(kSection, key, defaultText, buffer, sizeof buffer, SettingsPath());
  // Text before the first NUL; the whole buffer if there is none.
  return std::string(buffer, ::strnlen(buffer, sizeof buffer));
}

std::int16_t ReadNumberKey(const char* key, std::int16_t defaultValue) {
  const std::string defaultText = std::to_string(defaultValue);
  return ReadSettingNumber(ReadKey(key, defaultText.c_str()), defaultValue);
}

void WriteKey(const char* key, std::string_view value) {
  platform::WritePrivateProfileString(kSection, key, value, SettingsPath());
}

void WriteNumberKey(const char* key, std::int16_t value) {
  WriteKey(key, std::to_string(value));
}

}  // namespace

std::string SettingsPath() {
  std::vector<char> dir(256);
  while (::getcwd(dir.data(), dir.size()) == nullptr) {
    if (errno != ERANGE || dir.size() > (1u << 20)) return kFileName;
    dir.resize(dir.size() * 2);
  }
  std::string path(dir.data());
  if (path.empty() || path.back() != '/') path += '/';
  return path + kFileName;
}

std::int16_t ReadSettingNumber(std::string_view bufferText, std::int16_t fallback) {
  const std::int64_t value = text::RoundHalfEven(text::ReadLeadingNumber(bufferText));
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
    return fallback;
  return static_cast<std::int16_t>(value);
}

Settings ReadSettings() {
  const Settings defaults;
  Settings s;
  s.CyrFontName = ReadKey("CyrFontName", defaults.CyrFontName.c_str());
  s.Language1 = ReadNumberKey("Language1", defaults.Language1);
  s.ListLength = ReadNumberKey("ListLength", defaults.ListLength);
  s.Language2 = ReadNumberKey("Language2", defaults.Language2);
  s.Language3 = ReadNumberKey("Language3", defaults.Language3);
  s.Language4 = ReadNumberKey("Language4", defaults.Language4);
  s.qtSource = ReadNumberKey("qtSource", defaults.qtSource);
  s.qtDest = ReadNumberKey("qtDest", defaults.qtDest);
  s.OnTop = ReadNumberKey("OnTop", defaults.OnTop);
  return s;
}

void WriteSettings(const Settings& values) {
  WriteKey("CyrFontName", values.CyrFontName);
  WriteNumberKey("ListLength", values.ListLength);
  WriteNumberKey("Language1", values.Language1);
  WriteNumberKey("Language2", values.Language2);
  WriteNumberKey("Language3", values.Language3);
  WriteNumberKey("Language4", values.Language4);
  WriteNumberKey("OnTop", values.OnTop);
  WriteNumberKey("qtSource", values.qtSource);
  WriteNumberKey("qtDest", values.qtDest);
}

}  // namespace settings
