// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile.h"

#include "platform/profile_file.h"

namespace platform {

// Finds and sets profile entries, in a text through ProfileText or in a file through ProfileFile,
// parsing afresh on every call. The view returned here points into the caller's text, so it is
// valid only as long as that text is.
std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key) {
  // The index refers to its own copy of the text; map the value back.
  const ProfileText parsed{std::string(text)};
  const std::optional<std::string_view> value = parsed.Find(section, key);
  if (!value) return std::nullopt;
  // Both texts hold the same bytes, so an offset in one fits the other: with "[a]", LF, "k=v" the
  // value is at offset 6.
  return text.substr(static_cast<std::size_t>(value->data() - parsed.text().data()), value->size());
}

std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section,
                                           std::string_view key, std::string_view value) {
  ProfileText parsed{std::string(text)};
  if (!parsed.Set(section, key, value)) return std::nullopt;
  return parsed.text();
}

std::size_t GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, char* buffer, std::size_t size,
                                    const std::string& path) {
  if (buffer == nullptr || size == 0) return 0;
  return ProfileFile(path).GetString(section, key, defaultValue, buffer, size);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& path) {
  ProfileFile file(path);
  // A refused name or value stops before Save; setting the value already there returns true
  // without replacing the file.
  return file.SetString(section, key, value) && file.Save();
}

}  // namespace platform
