#include "platform/qt/single_instance.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <utility>

namespace platform {
namespace {

// The runtime folder the session gives us: the user's own and writable by
// nobody else. Its rights are the session's business, so it is not changed.
bool IsUsersRuntimeDir(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 022) == 0;
}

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

std::string SafeName(std::string name) {
  for (char& c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    if (!plain) c = '_';
  }
  // "." and ".." are names of folders, not of a lock file.
  if (name.empty() || name.find_first_not_of('.') == std::string::npos) name = "_" + name;
  return name;
}

}  // namespace

std::string UserRuntimeDir() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && xdg[0] == '/' && IsUsersRuntimeDir(xdg)) return xdg;

  const std::string root = TempRoot();
  if (root.empty()) return {};
  std::string dir = root + "/polyglotta-" + std::to_string(geteuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  if (!IsOwnPrivateDir(dir)) return {};
  return dir;
}

SingleInstance::SingleInstance(std::string name) : name_(SafeName(std::move(name))) {}

SingleInstance::~SingleInstance() {
  Release();
}

bool SingleInstance::TryAcquire() {
  if (state_ == State::Acquired) return true;

  const std::string dir = UserRuntimeDir();
  if (dir.empty()) {
    state_ = State::Unavailable;
    return true;
  }
  path_ = dir + "/" + name_ + ".lock";

  const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd < 0) {
    state_ = State::Unavailable;
    return true;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    state_ = State::Unavailable;
    return true;
  }

  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    state_ = held ? State::HeldByOther : State::Unavailable;
    return !held;
  }
  fd_ = fd;
  state_ = State::Acquired;
  return true;
}

void SingleInstance::Release() {
  if (fd_ >= 0) {
    close(fd_);  // closing the only descriptor drops the flock
    fd_ = -1;
  }
  if (state_ == State::Acquired) state_ = State::NotTried;
}

}  // namespace platform
