// SPDX-License-Identifier: GPL-3.0-or-later
// Small pieces of SQL shared by the database adapter, the collation
// migration and the tools: names compared and quoted as SQLite treats them,
// statements run, and the language of a word column.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace data {

// Whether two names are equal without regard to ASCII case, as SQLite matches
// table, column and index names.
bool EqualNoCase(std::string_view a, std::string_view b);

// An identifier (from the file's own schema, never from outside) in double
// quotes with its quotes doubled.
std::string Quote(std::string_view name);

// The engine's extended error code for the result rc of the last call on db,
// or rc itself when the connection holds another error.
int ExtendedError(sqlite3* db, int rc);

// Runs the statements of sql, dropping any rows; 0 or the engine's extended
// error code (sqlite3_errmsg(db) then has its text).
int Exec(sqlite3* db, const std::string& sql);

// The language (1..6) of a word column named kieli1..kieli6 in any case, else 0.
int LanguageOfColumn(std::string_view column);

}  // namespace data
