// SPDX-License-Identifier: GPL-3.0-or-later
// The two profile functions the settings are read and written through, with
// the behaviour the program has always relied on:
//
// - A file is lines of "[section]" headers, "key=value" entries, ";" comments
//   and anything else; lines before the first header belong to no section.
//   A line ends in LF, CRLF or a CR alone, or at the end of the file.
// - Section and key names match without regard to case (the case pairs of
//   code page 1252); blanks, tabs and ^Z around a name and around a value
//   are ignored (a line of them is a blank line), and a value enclosed in a
//   pair of matching quotes (' or ") loses them. A value ends at a NUL. The
//   first matching entry counts.
// - Text is 8-bit codes, bytes as they stand in the file; control codes other
//   than tab, ^Z and the line ends are part of names and values.
// - Only a regular file is read or written; anything else at the path (a
//   folder, a FIFO, a device) reads as missing and is never written.
//
// A write changes one line, or adds one, and keeps every other byte of the
// file. It replaces the file atomically: the new text goes to a temporary file
// in the same folder with the old file's mode and owner, is flushed to the
// disk, and is renamed over the old one, so the file is always either the old
// or the new one in full. A file the user may not write is not replaced,
// though the folder would allow it. Several keys are set in one replacement
// through ProfileFile (platform/profile_file.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Copies the value of key in section of the file at path into buffer, or
// defaultValue (without its trailing blanks) when the file, the section or the
// key is missing or the file cannot be read. At most size - 1 bytes are
// copied, followed by a NUL. Returns the number of bytes copied, NUL not
// counted; with size 0 nothing is written.
std::size_t GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, char* buffer, std::size_t size,
                                    const std::string& path);

// Sets key in section of the file at path to value, creating the file, the
// section or the key when missing: an existing entry is rewritten where it
// stands, a new key goes after the last entry of its section, a new section
// at the end of the file. False when nothing was written: the file could not
// be read, may not be written or could not be replaced (the old file is then
// left as it was), or the names or the value would not survive as one line (a
// line break or a NUL in any of them, an empty section or key, "]" in the
// section, "=" in the key, a key that would read as a header or a comment).
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& path);

// The same two operations on the text of a file, for tests and fuzzing.
// Nothing when the entry is missing.
std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key);
// The text with the entry set; nothing when the names or the value are refused
// as above.
std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section,
                                           std::string_view key, std::string_view value);

}  // namespace platform
