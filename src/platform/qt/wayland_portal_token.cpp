// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wayland_portal_token.h"

#include "platform/file_writer.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace platform::wayland {
namespace {

// A token is an opaque printable string; longer files are not ours.
constexpr std::size_t kMaxTokenBytes = 4096;

bool IsBlank(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

}  // namespace

std::filesystem::path RestoreTokenPath() {
  std::filesystem::path base;
  // A relative XDG_STATE_HOME is passed over and HOME used instead.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
    base = state;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".local" / "state";
  else
    return {};
  return base / "polyglotta" / "portal-restore-token";
}

std::string ReadRestoreToken(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string token;
  // One byte over the limit, so a file that fills all 4097 is known to be too long without reading
  // the rest.
  token.resize(kMaxTokenBytes + 1);
  in.read(token.data(), static_cast<std::streamsize>(token.size()));
  // A file shorter than the buffer sets the stream's fail state, so the count read decides, not
  // the stream.
  token.resize(static_cast<std::size_t>(in.gcount()));
  // Measured before trimming: the newline WriteRestoreToken() adds counts, which leaves 4095 bytes
  // for the token itself.
  if (token.size() > kMaxTokenBytes) return {};
  while (!token.empty() && IsBlank(token.back())) token.pop_back();
  std::size_t lead = 0;
  while (lead < token.size() && IsBlank(token[lead])) ++lead;
  // A file of blanks alone was emptied from the back, so lead is 0 and the result is empty.
  return token.substr(lead);
}

bool WriteRestoreToken(const std::filesystem::path& file, const std::string& token) {
  std::error_code error;
  if (token.empty()) {
    // A file that is already gone is no error, so removing it twice succeeds both times.
    std::filesystem::remove(file, error);
    return !error;
  }
  std::filesystem::create_directories(file.parent_path(), error);
  return !error && ReplaceFile(file.string(), token + "\n");
}

}  // namespace platform::wayland
