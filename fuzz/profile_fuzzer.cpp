// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary settings files and names to the profile functions.
//
// Input: section NUL key NUL value NUL second-key NUL file text; missing
// parts are empty. Each run reads the file text both in memory and through a
// real file, sets the value on a copy, and checks that the copy reads back the
// value, that a second identical write changes nothing, and that another key
// reads the same before and after unless it names the same entry. Then the
// profile-file object loads the file, sets both keys in memory and saves once:
// its text is that of the single writes in the same order, its index finds
// what a fresh reading finds, each key reads back what was written, and the
// file holds the text.
#include "platform/profile.h"
#include "platform/profile_file.h"
#include "text/codepage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

std::string_view Take(std::string_view& in) {
  const std::size_t nul = in.find('\0');
  const std::string_view part = in.substr(0, nul);
  in = nul == std::string_view::npos ? std::string_view() : in.substr(nul + 1);
  return part;
}

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string Folded(std::string_view name) {
  return text::ToLower(Trim(name));
}

std::string Expected(std::string_view value) {
  value = Trim(value);
  if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

const std::string& FilePath() {
  static const std::string path = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "profile_fuzz.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    static const std::string dir = pattern;
    std::atexit([] { std::filesystem::remove_all(dir); });
    return pattern + "/GLOSSA.INI";
  }();
  return path;
}

void CheckSingleWrite(std::string_view file, const std::string& updated, std::string_view section,
                      std::string_view key, std::string_view value, std::string_view otherKey) {
  const auto back = platform::FindProfileValue(updated, section, key);
  Check(back && *back == Expected(value), "written value reads back");
  const auto again = platform::SetProfileValue(updated, section, key, value);
  Check(again && *again == updated, "a second write changes nothing");

  if (Folded(otherKey) != Folded(key)) {
    Check(platform::FindProfileValue(file, section, otherKey) ==
              platform::FindProfileValue(updated, section, otherKey),
          "another key of the section is untouched");
  }
}

void CheckObject(const std::string& path, const std::string& onDisk, std::string_view section,
                 std::string_view key, std::string_view value, std::string_view otherKey) {
  platform::ProfileFile object(path);
  Check(object.text().text() == onDisk, "the object loads the file");
  std::string single = onDisk;
  const std::string otherValue = std::string(value) + "2";
  const std::pair<std::string_view, std::string_view> sets[] = {{key, value}, {otherKey, otherValue}};
  for (const auto& [k, v] : sets) {
    const auto next = platform::SetProfileValue(single, section, k, v);
    Check(object.SetString(section, k, v) == next.has_value(), "the object refuses what a write refuses");
    if (!next) continue;
    single = *next;
    Check(object.text().text() == single, "the object's text is that of single writes");
    char buffer[160];
    const std::size_t n = object.GetString(section, k, "", buffer, sizeof buffer);
    Check(std::string_view(buffer, n) == Expected(v).substr(0, sizeof buffer - 1), "a set key reads back");
  }
  for (const std::string_view k : {key, otherKey}) {
    Check(object.text().Find(section, k) == platform::FindProfileValue(single, section, k),
          "the index finds what a fresh reading finds");
  }
  Check(object.Save(), "the save succeeds");
  Check(Slurp(path) == single, "the file holds the object's text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string_view section = Take(in);
  const std::string_view key = Take(in);
  const std::string_view value = Take(in);
  const std::string_view otherKey = Take(in);
  const std::string_view file = in;
  const std::string& path = FilePath();

  { std::ofstream(path, std::ios::binary | std::ios::trunc) << file; }

  // The file reader agrees with the text reader, cut to the buffer.
  const auto found = platform::FindProfileValue(file, section, key);
  const std::size_t bufferSize = 1 + (size % 40);
  char buffer[48];
  std::memset(buffer, 'x', sizeof buffer);
  const std::size_t n = platform::GetPrivateProfileString(section, key, "", buffer, bufferSize, path);
  Check(n < bufferSize && buffer[n] == '\0' && buffer[bufferSize] == 'x', "buffer bounds");
  const std::string_view read = found ? *found : std::string_view();
  Check(std::string_view(buffer, n) == read.substr(0, bufferSize - 1), "file read matches text read");

  const auto updated = platform::SetProfileValue(file, section, key, value);
  Check(platform::WritePrivateProfileString(section, key, value, path) == updated.has_value(),
        "file write agrees with text write");
  if (!updated) {
    Check(Slurp(path) == file, "a refused write left the file");
  } else {
    Check(Slurp(path) == *updated, "file holds the written text");
    CheckSingleWrite(file, *updated, section, key, value, otherKey);
  }
  CheckObject(path, Slurp(path), section, key, value, otherKey);
  return 0;
}
