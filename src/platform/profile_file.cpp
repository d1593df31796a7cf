// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile_file.h"

#include "platform/file_writer.h"
#include "platform/files.h"
#include "text/codepage.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// A settings file is a few hundred bytes; anything past this is not one, and
// is neither loaded into memory nor overwritten.
constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;

constexpr std::size_t npos = std::string_view::npos;

// Blank, tab and ^Z (the old end-of-file mark, left in files written on DOS):
// trimmed around names and values, as the system's own reader does. A
// carriage return ends a line, and other control codes belong to the names
// and values they stand in.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\x1A';
}

bool IsLineBreak(char c) {
  return c == '\n' || c == '\r';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (text::ToLowerCode(static_cast<std::uint8_t>(a[i])) !=
        text::ToLowerCode(static_cast<std::uint8_t>(b[i])))
      return false;
  }
  return true;
}

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
    return value.substr(1, value.size() - 2);
  return value;
}

// Offset just past the line end that starts at bodyEnd ("\r\n", "\n", "\r",
// or nothing at the end of the text).
std::size_t PastLineEnd(std::string_view text, std::size_t bodyEnd) {
  if (bodyEnd >= text.size()) return text.size();
  if (text[bodyEnd] == '\r' && bodyEnd + 1 < text.size() && text[bodyEnd + 1] == '\n') return bodyEnd + 2;
  return bodyEnd + 1;
}

// New lines end the way the file's first line does.
std::string_view NewlineOf(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') return "\n";
    if (text[i] == '\r') return i + 1 < text.size() && text[i + 1] == '\n' ? "\r\n" : "\r";
  }
  return "\n";
}

bool Refused(std::string_view section, std::string_view key, std::string_view value) {
  auto breaksLine = [](std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != npos; };
  return section.empty() || key.empty() || breaksLine(section) || breaksLine(key) || breaksLine(value) ||
         section.find(']') != npos || key.find('=') != npos || key.front() == '[' || key.front() == ';';
}

}  // namespace

// ---- ProfileText ----

ProfileText::ProfileText(std::string text) : text_(std::move(text)) {
  const std::string_view t = text_;
  std::size_t pos = 0;
  while (pos < t.size()) {
    const std::size_t end = BodyEnd(pos);
    const std::string_view body = t.substr(pos, end - pos);
    const std::string_view trimmed = Trim(body);
    if (!trimmed.empty() && trimmed.front() != ';') {
      Line line;
      line.start = pos;
      if (trimmed.front() == '[' && trimmed.find(']') != npos) {
        line.header = true;
      } else {
        // A line without "=" is an entry without a value: it holds its place
        // in the section but never matches a key.
        const std::size_t equals = body.find('=');
        if (equals != npos) line.equals = pos + equals;
      }
      lines_.push_back(line);
    }
    pos = PastLineEnd(t, end);
  }
}

std::size_t ProfileText::BodyEnd(std::size_t from) const {
  const char* p = text_.data();
  const std::size_t n = text_.size();
  while (from < n && !IsLineBreak(p[from])) ++from;
  return from;
}

std::string_view ProfileText::Name(const Line& line) const {
  const std::string_view t = text_;
  if (line.header) {
    const std::string_view trimmed = Trim(t.substr(line.start, BodyEnd(line.start) - line.start));
    return Trim(trimmed.substr(1, trimmed.find(']') - 1));
  }
  if (line.equals == npos) return {};
  return Trim(t.substr(line.start, line.equals - line.start));
}

std::optional<std::size_t> ProfileText::FindEntry(std::string_view section, std::string_view key) const {
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    if (line.header) {
      inSection = SameName(Name(line), section);
    } else if (inSection && line.equals != npos && SameName(Name(line), key)) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> ProfileText::Find(std::string_view section, std::string_view key) const {
  const std::optional<std::size_t> i = FindEntry(Trim(section), Trim(key));
  if (!i) return std::nullopt;
  const std::size_t from = lines_[*i].equals + 1;
  std::string_view value = std::string_view(text_).substr(from, BodyEnd(from) - from);
  // The value ends at a NUL, as a text of the system's profile calls does.
  value = value.substr(0, value.find('\0'));
  return Unquote(Trim(value));
}

void ProfileText::Shift(std::size_t firstLine, std::size_t by, bool grow) {
  for (std::size_t j = firstLine; j < lines_.size(); ++j) {
    Line& line = lines_[j];
    line.start = grow ? line.start + by : line.start - by;
    if (line.equals != npos) line.equals = grow ? line.equals + by : line.equals - by;
  }
}

bool ProfileText::Set(std::string_view section, std::string_view key, std::string_view value, bool* changed) {
  if (changed != nullptr) *changed = false;
  section = Trim(section);
  key = Trim(key);
  if (Refused(section, key, value)) return false;

  const std::string_view newline = NewlineOf(text_);

  if (const std::optional<std::size_t> i = FindEntry(section, key)) {
    // Keep the key as written and the blanks after "="; only the value
    // changes. Its own leading blanks would be dropped on reading anyway, and
    // would pile up on every rewrite.
    std::size_t valueStart = lines_[*i].equals + 1;
    const std::size_t bodyEnd = BodyEnd(valueStart);
    while (valueStart < bodyEnd && IsBlank(text_[valueStart])) ++valueStart;
    while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
    const std::size_t oldSize = bodyEnd - valueStart;
    if (std::string_view(text_).substr(valueStart, oldSize) == value) return true;
    text_.replace(valueStart, oldSize, value);
    if (value.size() >= oldSize) {
      Shift(*i + 1, value.size() - oldSize, true);
    } else {
      Shift(*i + 1, oldSize - value.size(), false);
    }
    if (changed != nullptr) *changed = true;
    return true;
  }

  std::string entry;
  entry.reserve(key.size() + value.size() + 3);
  entry.append(key).append("=").append(value).append(newline);

  // The last header or entry line of the first section of that name.
  std::optional<std::size_t> after;
  bool inSection = false;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].header) {
      if (after) break;
      inSection = SameName(Name(lines_[i]), section);
      if (inSection) after = i;
    } else if (inSection) {
      after = i;
    }
  }

  if (after) {
    const std::size_t bodyEnd = BodyEnd(lines_[*after].start);
    const std::size_t stop = PastLineEnd(text_, bodyEnd);
    std::string insert;
    if (stop == bodyEnd) insert.append(newline);  // the last line of the text, without a line end
    insert.append(entry);
    text_.insert(stop, insert);
    Line line;
    line.start = stop + insert.size() - entry.size();
    line.equals = line.start + key.size();
    Shift(*after + 1, insert.size(), true);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*after + 1), line);
    if (changed != nullptr) *changed = true;
    return true;
  }

  if (!text_.empty()) {
    // The last line: its line end, if any, and whether it is blank.
    std::size_t end = text_.size();
    if (text_[end - 1] == '\n') {
      --end;
      if (end > 0 && text_[end - 1] == '\r') --end;
    } else if (text_[end - 1] == '\r') {
      --end;
    }
    const bool hasEnd = end != text_.size();
    std::size_t begin = end;
    while (begin > 0 && !IsLineBreak(text_[begin - 1])) --begin;
    if (!hasEnd) text_.append(newline);
    if (!Trim(std::string_view(text_).substr(begin, end - begin)).empty()) text_.append(newline);
  }
  Line header;
  header.start = text_.size();
  header.header = true;
  lines_.push_back(header);
  text_.append("[").append(section).append("]").append(newline);
  Line line;
  line.start = text_.size();
  line.equals = line.start + key.size();
  lines_.push_back(line);
  text_.append(entry);
  if (changed != nullptr) *changed = true;
  return true;
}

// ---- ProfileFile ----

ProfileFile::ProfileFile(const std::string& path) : target_(path) {
  if (path.empty()) return;
  std::string content;
  switch (ReadWholeFile(target_, kMaxFileSize, content)) {
    case ReadResult::Ok:
      state_ = State::Loaded;
      text_ = ProfileText(std::move(content));
      break;
    case ReadResult::Missing:
      state_ = State::Missing;
      break;
    case ReadResult::Failed:
      state_ = State::Unreadable;
      break;
  }
}

std::size_t ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue, char* buffer, std::size_t size) const {
  if (buffer == nullptr || size == 0) return 0;
  std::optional<std::string_view> value = text_.Find(section, key);
  if (!value) {
    while (!defaultValue.empty() && IsBlank(defaultValue.back())) defaultValue.remove_suffix(1);
    value = defaultValue;
  }
  const std::size_t count = value->size() < size - 1 ? value->size() : size - 1;
  std::memcpy(buffer, value->data(), count);
  buffer[count] = '\0';
  return count;
}

bool ProfileFile::SetString(std::string_view section, std::string_view key, std::string_view value) {
  if (state_ == State::Unreadable) return false;
  bool changed = false;
  if (!text_.Set(section, key, value, &changed)) return false;
  changed_ = changed_ || changed;
  return true;
}

bool ProfileFile::Save() {
  if (state_ == State::Unreadable) return false;
  if (!changed_) return true;
  // A file that was missing when read is not put in place of one that
  // appeared since; one that was read is not made anew when it has gone.
  if (!ReplaceFile(target_, text_.text(), state_ == State::Missing ? Target::New : Target::Existing))
    return false;
  // The file now holds this text.
  state_ = State::Loaded;
  changed_ = false;
  return true;
}

}  // namespace platform
