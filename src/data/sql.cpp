// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/sql.h"

#include "data/schema.h"

#include <sqlite3.h>

namespace data {

bool EqualNoCase(std::string_view a, std::string_view b) {
  // The views need not end in a zero byte, so the lengths are compared first and passed on as the
  // limit.
  return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

std::string Quote(std::string_view name) {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + '"';
}

int ExtendedError(sqlite3* db, int rc) {
  const int ext = sqlite3_extended_errcode(db);
  // The low byte of an extended code is its primary code: 2067 & 0xff is 19, so 2067 refines a
  // result of 19.
  return (ext & 0xff) == (rc & 0xff) ? ext : rc;
}

int Exec(sqlite3* db, const std::string& sql) {
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? rc : ExtendedError(db, rc);
}

int LanguageOfColumn(std::string_view column) {
  if (column.size() != 6 || !EqualNoCase(column.substr(0, 5), "kieli")) return 0;
  // A character other than a digit from 1 to 6 falls outside the range and gives 0, as in kieli7.
  const int n = column[5] - '0';
  return n >= 1 && n <= kLanguageCount ? n : 0;
}

}  // namespace data
