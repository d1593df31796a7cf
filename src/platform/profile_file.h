// SPDX-License-Identifier: GPL-3.0-or-later
// A profile file loaded once: many keys read and set in memory with the
// semantics of the two profile functions (platform/profile.h), then saved in
// one atomic replacement, so a run that sets several keys reads the file once,
// writes it once, and leaves either all old or all new values.
//
// Invariant of ProfileText: lines_ holds, in file order, one record for every
// header line and every entry line of text_ (blank and comment lines have
// none), with offsets into text_ as it stands after the last Set.
#pragma once

#include "platform/file_writer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ProfileText {
 public:
  ProfileText() = default;
  explicit ProfileText(std::string text);

  const std::string& text() const { return text_; }

  // The value of the first entry of key in a section called section: the text
  // after "=" up to a NUL or the line end, without the blanks around it and a
  // pair of enclosing quotes. Nothing when the section or the key is missing.
  // The view lasts until the next Set.
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

  // Sets the entry as a write does (platform/profile.h); false when the names
  // or the value are refused, the text then unchanged. *changed tells whether
  // the text differs from before.
  bool Set(std::string_view section, std::string_view key, std::string_view value, bool* changed = nullptr);

 private:
  struct Line {
    std::size_t start = 0;                        // offset of the line
    std::size_t equals = std::string_view::npos;  // offset of the first "=" of an entry
    bool header = false;
  };

  std::string_view Name(const Line& line) const;
  std::size_t BodyEnd(std::size_t from) const;
  std::optional<std::size_t> FindEntry(std::string_view section, std::string_view key) const;
  void Shift(std::size_t firstLine, std::size_t by, bool grow);

  std::string text_;
  std::vector<Line> lines_;
};

class ProfileFile {
 public:
  // Reads the file at path, or the file a symbolic link at path points to.
  // A missing file reads as empty. A file that cannot be read, one larger
  // than a settings file can be, and anything that is not a regular file (a
  // folder, a FIFO, a device: none is opened in a way that could block) read
  // as empty too, and can not be saved.
  explicit ProfileFile(const std::string& path);

  // As GetPrivateProfileString, on the text as loaded and set since.
  std::size_t GetString(std::string_view section, std::string_view key, std::string_view defaultValue,
                        char* buffer, std::size_t size) const;
  // As WritePrivateProfileString, in memory until Save: false when the names
  // or the value are refused or the file could not be read.
  bool SetString(std::string_view section, std::string_view key, std::string_view value);

  // Replaces the file with the text, once, through FileWriter
  // (platform/file_writer.h), with its rules. True when nothing was changed
  // since loading. False when the file could not be read, may not be written,
  // or anything on the way fails (a full disk, a file-size limit): the old
  // file is then left as it was and no temporary file stays.
  bool Save();

  const ProfileText& text() const { return text_; }

 private:
  enum class State { Loaded, Missing, Unreadable };

  std::string target_;
  State state_ = State::Unreadable;
  ProfileText text_;
  bool changed_ = false;
};

}  // namespace platform
