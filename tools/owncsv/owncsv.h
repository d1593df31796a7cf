// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own words (table omat of PRO.MDB) as a UTF-8 CSV file, RFC 4180:
// the header ID,kieli1,...,kieli6, then one record per row, fields split by
// commas, records ended by CRLF (LF and CR alone are read too), a field with
// a comma, a quote or a line break in double quotes with its quotes doubled.
// A null field is written empty and an empty text as "", and read back so.
// Everything goes through the database adapter (data/database.h).
//
// An import reads the file twice, one record at a time: first every record is
// checked, then, when none was bad, all are written in one transaction. A bad
// row aborts it and leaves omat as it was. An export replaces its file only
// when the whole of omat was read and written, and never one the user may not
// write (platform/file_writer.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace owncsv {

struct CsvProblem {
  int line = 0;  // 1 for the header; a record spanning lines counts from its first
  std::string message;
};

enum class ImportMode {
  Replace,  // omat holds exactly the rows of the file afterwards
  Append,   // the rows of the file are added to those of omat
};

struct OwnResult {
  int error = 0;                     // the engine's number, 0 when the database part went well
  std::vector<CsvProblem> problems;  // bad rows of the file; nothing was written
  std::string message;               // what went wrong, for the user
  std::size_t rows = 0;              // rows exported or imported
  bool ok() const { return error == 0 && problems.empty() && message.empty(); }
};

// Writes the rows of omat, in the order of their ID (then as stored), to the
// file csvPath ("-": the standard output). The file is replaced only when
// everything went well; otherwise an existing file is left as it was.
OwnResult ExportOwnWords(const std::string& dbPath, const std::string& csvPath);

// Reads csvPath ("-": the standard input) into omat. Every record is checked:
// seven fields, an ID that is empty or a 32-bit integer used neither in kaikki
// (the own word would share that entry's explanation) nor twice in the file
// (nor, when appending, in omat), words in valid UTF-8 whose every character
// has a code in its column's code table. A leading UTF-8 byte order mark is
// skipped. Rows without an ID are numbered on from the highest ID of kaikki,
// omat and the file.
OwnResult ImportOwnWords(const std::string& dbPath, const std::string& csvPath, ImportMode mode);

}  // namespace owncsv
