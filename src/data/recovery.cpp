// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/recovery.h"

#include "platform/file_writer.h"
#include "platform/files.h"
#include "text/codepage.h"
#include "text/csv.h"

#include <charconv>

namespace data {
namespace {

// Far more than anything typed into the box in years; a bigger file is no
// recovery file.
constexpr std::size_t kMaxRecoverySize = 64 * 1024 * 1024;

// One quoted field starting at s[i] (after the opening quote is checked);
// advances i past the closing quote.
std::optional<std::string> ReadQuoted(std::string_view s, std::size_t& i) {
  // Unquoted fields are refused, since AppendRecovery quotes every field.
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
  // The text ended before a closing quote, so a record cut off in the middle is not returned as if
  // it were whole.
  return std::nullopt;
}

}  // namespace

std::string RecoveryPath() {
  return platform::WorkingFolderPath(kRecoveryFile);
}

bool AppendRecovery(const std::string& path, std::int32_t id, std::string_view codes) {
  // The record is put together first and handed over in one call, not field by field.
  std::string record;
  text::AppendCsvField(record, std::to_string(id), text::CsvQuoting::Always);
  record += ',';
  text::AppendCsvField(record, text::CodesToUtf8(codes, text::CodePage::Western1252),
                       text::CsvQuoting::Always);
  record += "\r\n";
  return platform::AppendToFile(path, "\"numero\",\"selitys\"\r\n", record);
}

// Returns all records or none: one malformed record gives nullopt for the whole file. An empty
// file gives an empty list, not nullopt.
std::optional<std::vector<std::pair<std::int32_t, std::string>>> ReadRecovery(const std::string& path) {
  std::string s;
  if (platform::ReadWholeFile(path, kMaxRecoverySize, s) != platform::ReadResult::Ok) return std::nullopt;
  std::vector<std::pair<std::int32_t, std::string>> records;
  std::size_t i = 0;
  bool header = true;
  while (i < s.size()) {
    const auto first = ReadQuoted(s, i);
    if (!first || i >= s.size() || s[i] != ',') return std::nullopt;
    ++i;
    const auto second = ReadQuoted(s, i);
    if (!second) return std::nullopt;
    // The line break is optional, so a last record without one is still read.
    if (i < s.size() && s[i] == '\r') ++i;
    if (i < s.size() && s[i] == '\n') ++i;
    if (header) {
      header = false;
      // The first record must be the header and is never returned. Only its first name is
      // compared.
      if (*first != "numero") return std::nullopt;
      continue;
    }
    std::int32_t id = 0;
    const auto [end, ec] = std::from_chars(first->data(), first->data() + first->size(), id);
    // from_chars stops at the first character that doesn't fit, so 12x would give 12; comparing
    // end with the end of the field refuses it. Numbers beyond 32 bits come back in ec.
    if (ec != std::errc() || end != first->data() + first->size()) return std::nullopt;
    records.emplace_back(id, text::Utf8ToCodes(*second, text::CodePage::Western1252));
  }
  return records;
}

}  // namespace data
