// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <sys/stat.h>
#include <vector>

namespace platform {

// Builds paths in the working folder, reads a regular file whole up to a size limit, and tests for
// or removes directory entries, with no state kept between calls. The reader follows a symbolic
// link, while the existence test and the removal act on the link itself.
std::string WorkingFolderPath(std::string_view name) {
  std::vector<char> dir(256);
  while (::getcwd(dir.data(), dir.size()) == nullptr) {
    // ERANGE means the path did not fit, so the buffer doubles from 256 bytes, with a last try at
    // 2 MiB.
    if (errno != ERANGE || dir.size() > (1u << 20)) return std::string(name);
    dir.resize(dir.size() * 2);
  }
  std::string path(dir.data());
  if (path.empty() || path.back() != '/') path += '/';
  return path.append(name);
}

ReadResult ReadWholeFile(const std::string& path, std::size_t maxSize, std::string& out) {
  // Look before opening: opening a FIFO or a device can block or act on it.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  if (!S_ISREG(st.st_mode)) return ReadResult::Failed;
  // O_NONBLOCK in case it was swapped for a FIFO since.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > maxSize) {
    ::close(fd);
    return ReadResult::Failed;
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    // The file may have grown since fstat, so the limit is checked again before each append;
    // testing n < 0 first keeps a negative count out of the cast.
    if (n < 0 || text.size() + static_cast<std::size_t>(n) > maxSize) {
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  out = std::move(text);
  return ReadResult::Ok;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

}  // namespace platform
