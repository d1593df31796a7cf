// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/single_instance.h"

#include "platform/runtime_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>
#include <utility>

namespace platform {
namespace {

// Turns a name into a lock file in the user's runtime folder and holds an flock on it through an
// open descriptor. The constructor only cleans the name; TryAcquire opens, checks and locks the
// file, then keeps the descriptor in fd_, which must stay open for as long as the lock is wanted.
// A failure other than a lock held elsewhere sets state_ to Unavailable and still lets the program
// run.
std::string SafeName(std::string name) {
  for (char& c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    // A slash is replaced as well, so "a/b" becomes "a_b" and stays one file name; both names then
    // share one lock.
    if (!plain) c = '_';
  }
  // "." and ".." are names of folders, not of a lock file.
  if (name.empty() || name.find_first_not_of('.') == std::string::npos) name = "_" + name;
  return name;
}

}  // namespace

SingleInstance::SingleInstance(std::string name) : name_(SafeName(std::move(name))) {}

SingleInstance::~SingleInstance() {
  Release();
}

bool SingleInstance::TryAcquire() {
  // A second open would get its own file description, and its flock would clash with the one fd_
  // already holds.
  if (state_ == State::Acquired) return true;

  const std::string dir = UserRuntimeDir();
  if (dir.empty()) {
    state_ = State::Unavailable;
    return true;
  }
  path_ = dir + "/" + name_ + ".lock";

  // O_CLOEXEC keeps a started child program from inheriting the descriptor and holding the lock
  // after this process ends.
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
    // errno is read before close, which may overwrite it.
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
