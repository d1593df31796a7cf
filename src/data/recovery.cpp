#include "data/recovery.h"

#include "text/codepage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace data {
namespace {

std::string Quoted(std::string_view s) {
  std::string q = "\"";
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + '"';
}

bool WriteAll(int fd, const std::string& s) {
  std::size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// One quoted field starting at s[i] (after the opening quote is checked);
// advances i past the closing quote.
std::optional<std::string> ReadQuoted(std::string_view s, std::size_t& i) {
  if (i >= s.size() || s[i] != '"') return std::nullopt;
  std::string out;
  for (++i; i < s.size(); ++i) {
    if (s[i] != '"') {
      out += s[i];
    } else if (i + 1 < s.size() && s[i + 1] == '"') {
      out += '"';
      ++i;
    } else {
      ++i;
      return out;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string RecoveryPath() {
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::current_path(ec);
  return (ec ? std::filesystem::path(kRecoveryFile) : dir / kRecoveryFile).string();
}

bool AppendRecovery(const std::string& path, std::int32_t id, std::string_view codes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::string record;
  if (ok && st.st_size == 0) record = "\"numero\",\"selitys\"\r\n";
  record += Quoted(std::to_string(id)) + "," + Quoted(text::CodesToUtf8(codes, text::CodePage::Western1252)) +
            "\r\n";
  ok = ok && WriteAll(fd, record) && fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

std::optional<std::vector<std::pair<std::int32_t, std::string>>> ReadRecovery(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string s = buffer.str();
  std::vector<std::pair<std::int32_t, std::string>> records;
  std::size_t i = 0;
  bool header = true;
  while (i < s.size()) {
    const auto first = ReadQuoted(s, i);
    if (!first || i >= s.size() || s[i] != ',') return std::nullopt;
    ++i;
    const auto second = ReadQuoted(s, i);
    if (!second) return std::nullopt;
    if (i < s.size() && s[i] == '\r') ++i;
    if (i < s.size() && s[i] == '\n') ++i;
    if (header) {
      header = false;
      if (*first != "numero") return std::nullopt;
      continue;
    }
    std::int32_t id = 0;
    const auto [end, ec] = std::from_chars(first->data(), first->data() + first->size(), id);
    if (ec != std::errc() || end != first->data() + first->size()) return std::nullopt;
    records.emplace_back(id, text::Utf8ToCodes(*second, text::CodePage::Western1252));
  }
  return records;
}

}  // namespace data
