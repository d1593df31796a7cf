// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/runtime_dir.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace platform {
namespace {

// Our own fallback folder: a real folder (no symlink), owned by the user,
// mode 0700. Wider rights on a folder of ours are narrowed, since nobody
// else could have made it ours.
bool IsOwnPrivateDir(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
  if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

// $TMPDIR when set, else the system's temporary folder; empty when neither
// is usable.
std::string TempRoot() {
  std::error_code error;
  const std::filesystem::path root = std::filesystem::temp_directory_path(error);
  return error || !root.is_absolute() ? std::string() : root.string();
}

}  // namespace

// The session's folder: its rights are the session's business, so they are
// not changed here.
bool IsUsersRuntimeDir(const std::string& path) {
  struct stat st {};
  if (path.empty() || path[0] != '/' || stat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 022) == 0;
}

std::string PrivateRuntimeDir() {
  const std::string root = TempRoot();
  if (root.empty()) return {};
  std::string dir = root + "/polyglotta-" + std::to_string(geteuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  if (!IsOwnPrivateDir(dir)) return {};
  return dir;
}

std::string UserRuntimeDir() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && IsUsersRuntimeDir(xdg)) return xdg;
  return PrivateRuntimeDir();
}

}  // namespace platform
