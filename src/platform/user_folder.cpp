// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user_folder.h"

#include <cstdlib>

namespace platform {

// Tests only the first character of each variable, so an empty or relative value falls through to
// the next choice. No folder is created.
std::filesystem::path UserDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "polyglotta";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::filesystem::path(home) / ".local/share/polyglotta";
  return {};
}

}  // namespace platform
