// SPDX-License-Identifier: GPL-3.0-or-later
// The word collations of the dictionary's word indexes (text/wordorder.h),
// registered on every connection that opens a PRO.MDB, and the migration of
// files whose word indexes were made in another collation.
//
// A collation sees the column's UTF-8 text and knows nothing of its column,
// so there is one per table kind and code page: kaikki's stored words are
// unscrambled before they are compared, omat's plain words are compared as
// they are; kieli6 is read with the Cyrillic table, the others with the
// Western one. SELITYs.MDB uses none of them.
#pragma once

#include "text/codepage.h"

#include <optional>
#include <string_view>

struct sqlite3;

namespace data {

enum class WordForm {
  Stored,  // kaikki: scrambled by EncodeWord
  Plain,   // omat
};

// "pg_stored_1252", "pg_stored_1251", "pg_plain_1252" or "pg_plain_1251".
const char* WordCollation(WordForm form, text::CodePage page);

// Registers the four collations on db. SQLITE_OK or SQLite's error code.
int RegisterWordCollations(sqlite3* db);

// Compares two UTF-8 texts in the word collation named collation (as an
// index names it, without regard to case): negative, zero or positive.
// Nothing when collation is none of the four.
std::optional<int> CompareInWordCollation(std::string_view collation, std::string_view a, std::string_view b);

// Makes every word index of kaikki and omat (an index whose only key is a
// column kieli1..kieli6) use its word collation in today's order, in one
// transaction: indexes in another collation are dropped and made again (and
// user_version raised to kFormatWordCollation), those of a file stamped before
// the homonym order are sorted again (REINDEX) and the file marked with
// kHomonymOrderMark; no row changes. Nothing is written when the file is already so, or has neither
// table. On failure the file is
// as it was and SQLite's error code is returned; such a file is used in the
// order its indexes have.
int MigrateWordIndexes(sqlite3* db);

}  // namespace data
