// A file replaced whole or not at all: the text goes to a new file beside the
// target, which is flushed to the disk and renamed over the target only when
// every write went well. A failure on the way (a full disk, a file-size
// limit) leaves the old file as it was and removes the new one.
#pragma once

#include <signal.h>

#include <string>
#include <string_view>

namespace data {

class AtomicFile {
 public:
  // Creates the temporary file ".NAME.PID.N.tmp" beside target (a symbolic
  // link at target is replaced, not followed). An existing target keeps its
  // mode. While the object lives SIGXFSZ is ignored, so a file-size limit
  // makes a write fail instead of ending the process.
  explicit AtomicFile(std::string target);
  // Removes the temporary file unless Commit succeeded.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // False once anything failed; error() is then the system's errno.
  bool ok() const { return error_ == 0; }
  int error() const { return error_; }

  // Buffered; a failure shows in ok() now or at Commit.
  void Write(std::string_view data);
  // Writes what is buffered, flushes the file and renames it over the
  // target. True when the target now holds exactly the text written.
  bool Commit();

 private:
  void Flush();
  void Fail(int error);

  std::string target_, temp_;
  std::string buffer_;
  int fd_ = -1;
  int error_ = 0;
  bool committed_ = false;
  bool signalSaved_ = false;
  struct sigaction savedSignal_ {};  // in force before
};

}  // namespace data
