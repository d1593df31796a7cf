// The user's own words (table omat of PRO.MDB) as a UTF-8 CSV file, RFC 4180:
// the header ID,kieli1,...,kieli6, then one record per row, fields split by
// commas, records ended by CRLF (LF and CR alone are read too), a field with
// a comma, a quote or a line break in double quotes with its quotes doubled.
// A null field is written empty and an empty text as "", and read back so.
//
// An import is checked whole before anything is written and then written in
// one transaction: a bad row aborts it and leaves omat as it was.
#pragma once

#include "data/schema.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// One row of omat with its texts as UTF-8, exactly as the file holds them.
struct OwnRow {
  std::optional<std::int64_t> id;  // none: the import gives the row a new number
  std::array<std::optional<std::string>, kLanguageCount> words;
};

struct CsvProblem {
  int line = 0;  // 1 for the header; a record spanning lines counts from its first
  std::string message;
};

struct OwnCsv {
  std::vector<OwnRow> rows;
  std::vector<int> lines;  // the line of each row
  std::vector<CsvProblem> problems;
};

std::string WriteOwnCsv(const std::vector<OwnRow>& rows);

// Reads and checks every record: seven fields, an ID that is empty or a
// 32-bit integer, no ID twice, words in valid UTF-8 whose every character
// has a code in its column's code table. A leading UTF-8 byte order mark is
// skipped.
OwnCsv ReadOwnCsv(std::string_view content);

enum class ImportMode {
  Replace,  // omat holds exactly the rows of the file afterwards
  Append,   // the rows of the file are added to those of omat
};

struct OwnResult {
  int error = 0;                     // the engine's number, 0 when the database part went well
  std::vector<CsvProblem> problems;  // bad rows of the file; nothing was written
  std::string message;               // what went wrong, for the user
  std::size_t rows = 0;              // rows exported or imported
  bool ok() const { return error == 0 && problems.empty(); }
};

// The rows of omat in the order of their ID (then as stored) as CSV text.
OwnResult ExportOwnWords(const std::string& dbPath, std::string& csv);

// Rows without an ID are numbered on from the highest ID of kaikki and omat.
// An ID already in omat (when appending) counts as a duplicate.
OwnResult ImportOwnWords(const std::string& dbPath, std::string_view csv, ImportMode mode);

}  // namespace data
