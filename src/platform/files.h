// SPDX-License-Identifier: GPL-3.0-or-later
// The program's files as the system holds them: where a file of the working
// folder is, whether something is there, reading one whole, removing one.
// Writing goes through platform/file_writer.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The full path of name in the current working folder, for opening the file
// and for the messages that name it; the bare name when the folder cannot be
// determined.
std::string WorkingFolderPath(std::string_view name);

enum class ReadResult { Ok, Missing, Failed };

// Reads the regular file at path (following a symbolic link) into out.
// Missing when nothing is there; Failed when it cannot be read, is larger
// than maxSize, or is not a regular file (a folder, a FIFO, a device: none is
// opened in a way that could block or act on it). out is only set on Ok.
ReadResult ReadWholeFile(const std::string& path, std::size_t maxSize, std::string& out);

// Whether anything is at path (a dangling symbolic link counts).
bool FileExists(const std::string& path);

// Removes the file at path (a symbolic link itself, not where it points).
bool RemoveFile(const std::string& path);

}  // namespace platform
