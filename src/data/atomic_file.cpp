/*
 * Text collects in a memory buffer and goes to the temporary file in blocks, with the remainder
 * written by Commit. The methods share one sticky error: once it is set, later writes and the
 * rename are skipped, so callers may check just the result of Commit.
 */
#include "data/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <utility>

namespace data {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/", where the plain cut would leave
// an empty string.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  signalSaved_ = ::sigaction(SIGXFSZ, &ignore, &savedSignal_) == 0;

  const std::string dir = FolderOf(target_);
  const std::size_t slash = target_.rfind('/');
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  struct stat old {};
  const bool exists = ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // O_EXCL refuses a name already taken, so only EEXIST moves on to the next number.
  for (unsigned attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temp_ = dir + "/." + base + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp";
    // 0666: the umask decides the mode of a new file, as for any file the user makes.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    // The last name tried may be another's file; an empty temp_ keeps the destructor from
    // unlinking it.
    temp_.clear();
    Fail(errno ? errno : EEXIST);
    return;
  }
  if (exists && ::fchmod(fd_, old.st_mode & 07777) != 0) Fail(errno);
  buffer_.reserve(kBufferSize);
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
  if (signalSaved_) ::sigaction(SIGXFSZ, &savedSignal_, nullptr);
}

// Keeps the first error, the cause of those after it.
void AtomicFile::Fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

void AtomicFile::Write(std::string_view data) {
  if (!ok()) return;
  buffer_.append(data);
  if (buffer_.size() >= kBufferSize) Flush();
}

void AtomicFile::Flush() {
  std::string_view rest = buffer_;
  while (ok() && !rest.empty()) {
    const ssize_t n = ::write(fd_, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(n < 0 ? errno : ENOSPC);  // EFBIG and ENOSPC among them
      break;
    }
    // A write may take only part: 65536 bytes with 4096 taken leaves 61440 for the next round.
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  buffer_.clear();
}

bool AtomicFile::Commit() {
  if (committed_) return true;
  Flush();
  // Synced before the rename, so the target's name does not reach the disk ahead of its contents.
  if (ok() && ::fsync(fd_) != 0) Fail(errno);
  if (fd_ >= 0 && ::close(fd_) != 0) Fail(errno);
  // Keeps the destructor from closing the descriptor again.
  fd_ = -1;
  if (ok() && ::rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
  if (!ok()) return false;
  committed_ = true;
  // Make the rename itself durable; the file is in place either way.
  const int dirFd = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace data
