// SPDX-License-Identifier: GPL-3.0-or-later
// Detection of a running copy of the program, per user.
//
// The copy that runs holds an exclusive flock on a file in the user's
// runtime folder (platform/runtime_dir.h). The lock is taken atomically, so
// of copies starting at the same moment exactly one gets it; the system
// drops it when the process ends in any way, so a crashed copy never blocks
// the next start. The file itself is never removed (removing it would let
// two copies lock two different files).
#pragma once

#include <string>

namespace platform {

class SingleInstance {
 public:
  enum class State {
    NotTried,
    Acquired,     // this process holds the lock
    HeldByOther,  // another process holds it: a copy is running
    Unavailable,  // no usable folder or file; detection is not possible
  };

  // `name` becomes the lock file's name; characters other than letters,
  // digits, '.', '-' and '_' are replaced by '_'.
  explicit SingleInstance(std::string name);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Takes the lock if it is free. True when this process may run: it holds
  // the lock, or detection is not possible here (see state()); false only
  // when another process holds it. Calling it again after success is a no-op.
  bool TryAcquire();
  // Drops the lock early (the destructor does it too).
  void Release();

  State state() const { return state_; }
  // The lock file's path once TryAcquire has found a folder, else empty.
  const std::string& lockPath() const { return path_; }

 private:
  std::string name_;
  std::string path_;
  int fd_ = -1;
  State state_ = State::NotTried;
};

}  // namespace platform
