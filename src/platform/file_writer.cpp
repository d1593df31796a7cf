// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <sys/file.h>
#include <sys/stat.h>
#include <utility>

namespace platform {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// The effective IDs, as the rename itself uses them; the system answers with
// everything an open for writing would check (mode, owner, access lists,
// read-only mounts, immutable files) but opens nothing, so no watcher of the
// file sees it touched.
bool MayWriteCheck(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

WriteAccessCheck gWriteAccessCheck = &MayWriteCheck;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file reached through a symbolic link is written where the link points,
// so the link stays.
std::string ResolveLink(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      std::string resolved(real);
      std::free(real);
      return resolved;
    }
  }
  return path;
}

// Makes a rename or a new file in dir durable; the file is in place either way.
void SyncFolder(const std::string& dir) {
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;  // EFBIG and ENOSPC among them
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Whether name is ".BASE.DIGITS.DIGITS.tmp".
bool IsTempName(std::string_view name, std::string_view base) {
  auto digits = [&name]() {
    std::size_t n = 0;
    while (n < name.size() && name[n] >= '0' && name[n] <= '9') ++n;
    name.remove_prefix(n);
    return n > 0;
  };
  auto take = [&name](std::string_view s) {
    if (name.substr(0, s.size()) != s) return false;
    name.remove_prefix(s.size());
    return true;
  };
  return take(".") && take(base) && take(".") && digits() && take(".") && digits() && take(".tmp") &&
         name.empty();
}

// Removes temporary files of ours that a crash left: of the exact name
// pattern, regular, older than kStaleTempSeconds and not locked by a save.
void RemoveStaleTemps(const std::string& dir, std::string_view base) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  const int dirFd = ::dirfd(d);
  const std::time_t now = std::time(nullptr);
  while (const dirent* e = ::readdir(d)) {
    if (!IsTempName(e->d_name, base)) continue;
    const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleTempSeconds &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::unlinkat(dirFd, e->d_name, 0);
    }
    ::close(fd);
  }
  ::closedir(d);
}

// Ignores SIGXFSZ while it lives, so a file-size limit makes a write fail
// with EFBIG instead of ending the process.
class IgnoreFileSizeSignal {
 public:
  IgnoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    active_ = ::sigaction(SIGXFSZ, &ignore, &saved_) == 0;
  }
  ~IgnoreFileSizeSignal() {
    if (active_) ::sigaction(SIGXFSZ, &saved_, nullptr);
  }
  IgnoreFileSizeSignal(const IgnoreFileSizeSignal&) = delete;
  IgnoreFileSizeSignal& operator=(const IgnoreFileSizeSignal&) = delete;

 private:
  struct sigaction saved_ {};
  bool active_ = false;
};

}  // namespace

WriteAccessCheck SetWriteAccessCheck(WriteAccessCheck check) {
  const WriteAccessCheck previous = gWriteAccessCheck;
  gWriteAccessCheck = check != nullptr ? check : &MayWriteCheck;
  return previous;
}

// ---- FileWriter ----

FileWriter::FileWriter(const std::string& path, Target target) : target_(ResolveLink(path)), expect_(target) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  signalSaved_ = ::sigaction(SIGXFSZ, &ignore, &savedSignal_) == 0;

  if (target_.empty()) {
    Fail(ENOENT);
    return;
  }
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) {
      Fail(S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
    } else if (expect_ == Target::New) {
      Fail(EEXIST);
    } else if (!gWriteAccessCheck(target_)) {
      Fail(EACCES);
    } else {
      replacing_ = true;
      Open(&old);
    }
  } else if (errno != ENOENT) {
    Fail(errno);
  } else if (expect_ == Target::Existing) {
    Fail(ENOENT);
  } else {
    Open(nullptr);
  }
}

void FileWriter::Open(const struct ::stat* old) {
  const std::string dir = FolderOf(target_);
  const std::string base = BaseOf(target_);
  RemoveStaleTemps(dir, base);
  // O_EXCL with mode 0666 lets the umask decide the mode of a new file, as for
  // any file the user creates; an existing file keeps its own mode and owner.
  const std::string stem = dir + "/." + base + "." + std::to_string(::getpid()) + ".";
  for (unsigned attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temp_ = stem + std::to_string(attempt) + ".tmp";
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    temp_.clear();
    Fail(errno);
    return;
  }
  // Marks the file as in use for RemoveStaleTemps of another process.
  ::flock(fd_, LOCK_EX | LOCK_NB);
  if (old != nullptr) {
    struct stat mine {};
    if (::fstat(fd_, &mine) != 0) {
      Fail(errno);
      return;
    }
    // Owner first: a change of owner clears the set-id bits that fchmod sets.
    if ((mine.st_uid != old->st_uid || mine.st_gid != old->st_gid) &&
        ::fchown(fd_, old->st_uid, old->st_gid) != 0) {
      Fail(errno);
      return;
    }
    if (::fchmod(fd_, old->st_mode & 07777) != 0) Fail(errno);
  }
  buffer_.reserve(kBufferSize);
}

FileWriter::~FileWriter() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
  if (signalSaved_) ::sigaction(SIGXFSZ, &savedSignal_, nullptr);
}

void FileWriter::Fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

void FileWriter::Write(std::string_view data) {
  if (!ok()) return;
  buffer_.append(data);
  if (buffer_.size() >= kBufferSize) Flush();
}

void FileWriter::Flush() {
  if (ok() && !WriteAll(fd_, buffer_)) Fail(errno);
  buffer_.clear();
}

bool FileWriter::Commit() {
  if (committed_) return true;
  Flush();
  if (ok() && ::fsync(fd_) != 0) Fail(errno);
  if (fd_ >= 0 && ::close(fd_) != 0) Fail(errno);
  fd_ = -1;
  if (!ok()) return false;
  if (replacing_) {
    if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
  } else if (::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) != 0) {
    // Some file systems have no RENAME_NOREPLACE: a hard link fails as well
    // when the name is taken.
    const bool noReplaceMissing = errno == EINVAL || errno == ENOSYS;
    if (!noReplaceMissing || ::link(temp_.c_str(), target_.c_str()) != 0)
      Fail(errno);
    else
      ::unlink(temp_.c_str());
  }
  if (!ok()) return false;
  committed_ = true;
  SyncFolder(FolderOf(target_));
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view data, Target target, int* error) {
  FileWriter file(path, target);
  file.Write(data);
  const bool done = file.Commit();
  if (error != nullptr) *error = file.error();
  return done;
}

// ---- AppendToFile ----

bool AppendToFile(const std::string& path, std::string_view headerWhenNew, std::string_view record,
                  int* error) {
  auto failed = [error](int code) {
    if (error != nullptr) *error = code != 0 ? code : EIO;
    return false;
  };
  const IgnoreFileSizeSignal ignoreSignal;
  // Whether the file is made here, for syncing the folder that now holds it.
  const bool existed = ::access(path.c_str(), F_OK) == 0;
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return failed(errno);
  struct stat st {};
  const bool statted = ::fstat(fd, &st) == 0;
  if (!statted || !S_ISREG(st.st_mode)) {
    const int code = statted ? EINVAL : errno;
    ::close(fd);
    return failed(code);
  }
  std::string text;
  if (st.st_size == 0) text.append(headerWhenNew);
  text.append(record);
  int code = 0;
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
    code = errno;
    // A record cut short would spoil the file for reading: back to the old length.
    if (::ftruncate(fd, st.st_size) == 0) ::fsync(fd);
  }
  if (::close(fd) != 0 && code == 0) code = errno;
  if (code != 0) return failed(code);
  if (!existed) SyncFolder(FolderOf(path));
  if (error != nullptr) *error = 0;
  return true;
}

}  // namespace platform
