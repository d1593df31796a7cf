// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the program writes a file.
//
// FileWriter replaces a file whole or not at all: the text goes to a new file
// beside the target, which is flushed to the disk and renamed over the target
// only when every write went well, and the folder is then flushed too. On
// the way it keeps to the rules a user expects of a save:
// - an existing file the user may not write is refused, though the folder
//   would allow the rename (the check below);
// - the new file takes the old one's owner and mode; a file that did not
//   exist gets the mode the umask gives;
// - a file that did not exist is created without replacing one that another
//   program made meanwhile;
// - a symbolic link at the target stays: the file it points to is replaced;
// - anything but a regular file at the target (a folder, a FIFO, a device)
//   is refused;
// - a file-size limit fails the write (SIGXFSZ is ignored meanwhile) instead
//   of ending the process;
// - temporary files of earlier saves that a crash left are removed.
// A failure leaves the old file as it was and no temporary file.
//
// AppendToFile adds a record to a file that is only ever appended to.
#pragma once

#include <signal.h>

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace platform {

// Whether the user may write the existing file at path: a rename needs
// rights on the folder only, so without this a save would replace a file the
// user may not change. The default asks the system with the process's
// effective rights. Root may write any file, so tests running as root put
// their own check in place. Returns the previous check; nullptr restores the
// default.
using WriteAccessCheck = bool (*)(const std::string& path);
WriteAccessCheck SetWriteAccessCheck(WriteAccessCheck check);

// A temporary file of a save is ".NAME.PID.N.tmp" beside the file NAME; one
// left by a crash is removed by a later save once it is older than this and no
// save holds its lock.
inline constexpr int kStaleTempSeconds = 10;

// What a save may find at the target.
enum class Target {
  Any,       // a file to replace, or none
  Existing,  // the file read before: refused if it is gone
  New,       // none: refused if there is one, also when it appears meanwhile
};

class FileWriter {
 public:
  // Makes the temporary file for replacing the file at path (see above);
  // ok() tells whether that went well.
  explicit FileWriter(const std::string& path, Target target = Target::Any);
  // Removes the temporary file unless Commit succeeded.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // False once anything failed; error() is then the system's errno (EACCES
  // for a file the user may not write, EEXIST for a new file that another
  // program made, EISDIR or EINVAL for a folder or another kind of file).
  bool ok() const { return error_ == 0; }
  int error() const { return error_; }

  // Buffered; a failure shows in ok() now or at Commit.
  void Write(std::string_view data);
  // Writes what is buffered, flushes the file and renames it over the
  // target. True when the target now holds exactly the text written.
  bool Commit();

 private:
  // Creates the temporary file; old: the status of the file it replaces.
  void Open(const struct ::stat* old);
  void Flush();
  void Fail(int error);

  std::string target_, temp_;
  Target expect_;
  std::string buffer_;
  int fd_ = -1;
  int error_ = 0;
  bool replacing_ = false;  // an existing file is replaced
  bool committed_ = false;
  bool signalSaved_ = false;
  struct sigaction savedSignal_ {};  // in force before
};

// FileWriter in one call: true when the file at path now holds data. *error,
// when given, receives the errno of a failure.
bool ReplaceFile(const std::string& path, std::string_view data, Target target = Target::Any,
                 int* error = nullptr);

// Appends record to the regular file at path, with headerWhenNew first when
// the file is new or empty, and flushes it to the disk (and the folder, for
// a new file). A new file is readable by the user alone (0600); a symbolic
// link or anything but a regular file is refused. True when the record is
// safely there; on failure the file keeps the length it had.
bool AppendToFile(const std::string& path, std::string_view headerWhenNew, std::string_view record,
                  int* error = nullptr);

}  // namespace platform
