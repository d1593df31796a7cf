#include "platform/profile.h"

#include "text/codepage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace platform {
namespace {

// A settings file is a few hundred bytes; anything past this is not one, and
// is neither loaded into memory nor overwritten.
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;

// A carriage return counts as a blank too, so a lone one at the end of a file
// or before a CRLF does not become part of a name or value.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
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

enum class LineKind { Blank, Comment, Header, Entry };

struct Line {
  std::size_t start = 0;  // offset of the line in the text
  std::string_view body;  // without its line end
  std::string_view end;   // "\n", "\r\n" or "" (the last line without one)
  LineKind kind = LineKind::Blank;
  std::string_view name;                        // the section of a header, the key of an entry
  std::size_t equals = std::string_view::npos;  // where "=" stands in body, for entries
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    Line line;
    line.start = pos;
    const std::size_t nl = text.find('\n', pos);
    const std::size_t stop = nl == std::string_view::npos ? text.size() : nl;
    line.body = text.substr(pos, stop - pos);
    if (nl == std::string_view::npos) {
      line.end = {};
    } else if (!line.body.empty() && line.body.back() == '\r') {
      line.body.remove_suffix(1);
      line.end = text.substr(stop - 1, 2);
    } else {
      line.end = text.substr(stop, 1);
    }
    pos = nl == std::string_view::npos ? text.size() : nl + 1;

    const std::string_view trimmed = Trim(line.body);
    const std::size_t close = trimmed.find(']');
    if (trimmed.empty()) {
      line.kind = LineKind::Blank;
    } else if (trimmed.front() == ';') {
      line.kind = LineKind::Comment;
    } else if (trimmed.front() == '[' && close != std::string_view::npos) {
      line.kind = LineKind::Header;
      line.name = Trim(trimmed.substr(1, close - 1));
    } else {
      // A line without "=" is an entry without a value: it holds its place in
      // the section but never matches a key.
      line.kind = LineKind::Entry;
      line.equals = line.body.find('=');
      if (line.equals != std::string_view::npos) line.name = Trim(line.body.substr(0, line.equals));
    }
    lines.push_back(line);
  }
  return lines;
}

bool IsKeyLine(const Line& line, std::string_view key) {
  return line.kind == LineKind::Entry && line.equals != std::string_view::npos && SameName(line.name, key);
}

// The index of the first entry of key in a section called section.
std::optional<std::size_t> FindEntry(const std::vector<Line>& lines, std::string_view section,
                                     std::string_view key) {
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == LineKind::Header) {
      inSection = SameName(lines[i].name, section);
    } else if (inSection && IsKeyLine(lines[i], key)) {
      return i;
    }
  }
  return std::nullopt;
}

bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

// ---- Files ----

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const std::string& path, std::string& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileSize) {
    ::close(fd);
    return ReadResult::Failed;
  }
  out.clear();
  char chunk[8192];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || out.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(kMaxFileSize)) {
      ::close(fd);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    out.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ReadResult::Ok;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A settings file reached through a symbolic link is written where the link
// points, so the link stays.
std::string ResolveTarget(const std::string& path) {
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

// Writes data to a new file beside target and renames it over target.
bool ReplaceFile(const std::string& target, std::string_view data, const struct stat* old) {
  const std::size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);

  // O_EXCL with mode 0666 lets the umask decide the mode of a new file, as for
  // any file the user creates; an existing file keeps its own mode.
  std::string temp;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = dir + "/." + base + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp";
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  bool ok = true;
  if (old != nullptr) ok = ::fchmod(fd, old->st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, data) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; the file is in place either way.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

}  // namespace

std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key) {
  section = Trim(section);
  key = Trim(key);
  const std::vector<Line> lines = SplitLines(text);
  const std::optional<std::size_t> i = FindEntry(lines, section, key);
  if (!i) return std::nullopt;
  return Unquote(Trim(lines[*i].body.substr(lines[*i].equals + 1)));
}

std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section,
                                           std::string_view key, std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
      section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos ||
      key.front() == '[' || key.front() == ';')
    return std::nullopt;

  const std::vector<Line> lines = SplitLines(text);
  // New lines end the way the file's first line does.
  const std::string_view newline = !lines.empty() && !lines.front().end.empty() ? lines.front().end : "\n";
  std::string entry = std::string(key) + "=" + std::string(value) + std::string(newline);

  std::string out;
  out.reserve(text.size() + entry.size() + section.size() + 8);

  if (const std::optional<std::size_t> i = FindEntry(lines, section, key)) {
    // Keep the key as written and the blanks after "="; only the value
    // changes. Its own leading blanks would be dropped on reading anyway, and
    // would pile up on every rewrite.
    const Line& line = lines[*i];
    std::size_t valueStart = line.equals + 1;
    while (valueStart < line.body.size() && IsBlank(line.body[valueStart])) ++valueStart;
    while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
    out.append(text.substr(0, line.start + valueStart));
    out.append(value);
    out.append(text.substr(line.start + line.body.size()));
    return out;
  }

  // The last header or entry line of the first section of that name.
  std::optional<std::size_t> after;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == LineKind::Header) {
      if (after) break;
      inSection = SameName(lines[i].name, section);
      if (inSection) after = i;
    } else if (inSection && lines[i].kind == LineKind::Entry) {
      after = i;
    }
  }

  if (after) {
    const Line& line = lines[*after];
    const std::size_t stop = line.start + line.body.size() + line.end.size();
    out.append(text.substr(0, stop));
    if (line.end.empty()) out.append(newline);
    out.append(entry);
    out.append(text.substr(stop));
    return out;
  }

  out.append(text);
  if (!lines.empty()) {
    if (lines.back().end.empty()) out.append(newline);
    if (lines.back().kind != LineKind::Blank) out.append(newline);
  }
  out.append("[").append(section).append("]").append(newline);
  out.append(entry);
  return out;
}

std::size_t GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, char* buffer, std::size_t size,
                                    const std::string& path) {
  if (buffer == nullptr || size == 0) return 0;
  std::string content;
  std::optional<std::string_view> value;
  if (ReadWholeFile(path, content) == ReadResult::Ok) value = FindProfileValue(content, section, key);
  if (!value) {
    while (!defaultValue.empty() && IsBlank(defaultValue.back())) defaultValue.remove_suffix(1);
    value = defaultValue;
  }
  const std::size_t count = value->size() < size - 1 ? value->size() : size - 1;
  std::memcpy(buffer, value->data(), count);
  buffer[count] = '\0';
  return count;
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& path) {
  if (path.empty()) return false;
  const std::string target = ResolveTarget(path);
  std::string content;
  const ReadResult read = ReadWholeFile(target, content);
  if (read == ReadResult::Failed) return false;

  const std::optional<std::string> updated = SetProfileValue(content, section, key, value);
  if (!updated) return false;
  if (read == ReadResult::Ok && *updated == content) return true;

  struct stat st {};
  const bool exists = read == ReadResult::Ok && ::stat(target.c_str(), &st) == 0;
  return ReplaceFile(target, *updated, exists ? &st : nullptr);
}

}  // namespace platform
