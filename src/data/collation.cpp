// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/collation.h"

#include "data/schema.h"
#include "data/sql.h"
#include "text/wordorder.h"
#include "text/wordtext.h"

#include <algorithm>
#include <cstdint>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

namespace data {
namespace {

struct Kind {
  WordForm form;
  text::CodePage page;
  const char* name;
};

constexpr Kind kKinds[] = {
    {WordForm::Stored, text::CodePage::Western1252, "pg_stored_1252"},
    {WordForm::Stored, text::CodePage::Cyrillic1251, "pg_stored_1251"},
    {WordForm::Plain, text::CodePage::Western1252, "pg_plain_1252"},
    {WordForm::Plain, text::CodePage::Cyrillic1251, "pg_plain_1251"},
};

// The plain, case folded codes of one collation argument, in buf (which
// keeps its capacity, so a comparison allocates nothing once warm).
std::string_view Fold(const Kind& kind, const void* utf8, int size, std::string& buf) {
  buf.clear();
  text::AppendUtf8AsCodes(std::string_view(static_cast<const char*>(utf8), static_cast<std::size_t>(size)),
                          kind.page, buf);
  if (kind.form == WordForm::Stored && buf != "-") {  // "-" is its own stored form
    for (char& c : buf) c = static_cast<char>(static_cast<std::uint8_t>(c) + text::kScrambleOffset);
  }
  for (char& c : buf) c = static_cast<char>(text::ToLowerCode(static_cast<std::uint8_t>(c), kind.page));
  return buf;
}

int Compare(void* arg, int n1, const void* s1, int n2, const void* s2) {
  // Everything runs on one thread per connection; a thread's own buffers
  // keep connections of several threads (the tests) apart.
  thread_local std::string a, b;
  const Kind& kind = *static_cast<const Kind*>(arg);
  const int c = text::CompareFoldedWords(Fold(kind, s1, n1, a), Fold(kind, s2, n2, b));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::string Text(sqlite3_stmt* s, int col) {
  const unsigned char* t = sqlite3_column_text(s, col);
  return t ? reinterpret_cast<const char*>(t) : "";
}

struct Rebuild {
  std::string table, index, column, collation;
  bool stale = false;  // not in its word collation: dropped and made again
};

// The word indexes of table, marked stale where they are not in their word
// collation. False when the schema could not be read.
bool FindWordIndexes(sqlite3* db, const std::string& table, WordForm form, std::vector<Rebuild>& out) {
  sqlite3_stmt* list = nullptr;
  if (sqlite3_prepare_v2(db, ("PRAGMA main.index_list(" + Quote(table) + ")").c_str(), -1, &list, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(list);
    return false;
  }
  std::vector<std::string> names;
  // Rows: seq, name, unique, origin, partial. Only indexes made by CREATE INDEX can be remade.
  while (sqlite3_step(list) == SQLITE_ROW)
    if (Text(list, 3) == "c" && sqlite3_column_int(list, 4) == 0 && sqlite3_column_int(list, 2) == 0)
      names.push_back(Text(list, 1));
  sqlite3_finalize(list);

  for (const std::string& index : names) {
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db, ("PRAGMA main.index_xinfo(" + Quote(index) + ")").c_str(), -1, &info,
                           nullptr) != SQLITE_OK) {
      sqlite3_finalize(info);
      return false;
    }
    int keys = 0;
    std::string column, collation;
    // Rows: seqno, cid, name, desc, coll, key.
    while (sqlite3_step(info) == SQLITE_ROW) {
      if (sqlite3_column_int(info, 5) != 1) continue;
      ++keys;
      column = Text(info, 2);
      collation = Text(info, 4);
    }
    sqlite3_finalize(info);
    const int language = keys == 1 ? LanguageOfColumn(column) : 0;
    if (language == 0) continue;
    const char* wanted = WordCollation(form, text::PageOfLanguage(language));
    out.push_back({table, index, column, wanted, !EqualNoCase(collation, wanted)});
  }
  return true;
}

// The table's name as the file spells it, or empty.
std::string FindTable(sqlite3* db, const char* name) {
  sqlite3_stmt* s = nullptr;
  std::string found;
  if (sqlite3_prepare_v2(db,
                         "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                         -1, &s, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
    if (sqlite3_step(s) == SQLITE_ROW) found = Text(s, 0);
  }
  sqlite3_finalize(s);
  return found;
}

int Pragma(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  int v = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
    v = sqlite3_column_int(s, 0);
  sqlite3_finalize(s);
  return v;
}

}  // namespace

const char* WordCollation(WordForm form, text::CodePage page) {
  for (const Kind& k : kKinds)
    if (k.form == form && k.page == page) return k.name;
  return kKinds[0].name;
}

std::optional<int> CompareInWordCollation(std::string_view collation, std::string_view a,
                                          std::string_view b) {
  for (const Kind& k : kKinds)
    if (EqualNoCase(collation, k.name))
      return Compare(const_cast<Kind*>(&k), static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()),
                     b.data());
  return std::nullopt;
}

int RegisterWordCollations(sqlite3* db) {
  for (const Kind& k : kKinds) {
    const int rc =
        sqlite3_create_collation_v2(db, k.name, SQLITE_UTF8, const_cast<Kind*>(&k), Compare, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

int MigrateWordIndexes(sqlite3* db) {
  const std::string kaikki = FindTable(db, "kaikki");
  const std::string omat = FindTable(db, "omat");
  if (kaikki.empty() && omat.empty()) return SQLITE_OK;
  std::vector<Rebuild> indexes;
  if ((!kaikki.empty() && !FindWordIndexes(db, kaikki, WordForm::Stored, indexes)) ||
      (!omat.empty() && !FindWordIndexes(db, omat, WordForm::Plain, indexes)))
    return SQLITE_ERROR;
  const int version = Pragma(db, "PRAGMA main.user_version");
  // Before the homonym order, an index in the word collation holds its rows
  // in the old order of the same collation name: it is sorted again.
  const bool reorder =
      version < kFormatHomonymOrder && Pragma(db, "PRAGMA main.application_id") != kHomonymOrderMark;
  const bool stale = std::any_of(indexes.begin(), indexes.end(), [](const Rebuild& r) { return r.stale; });
  if (!stale && !reorder) return SQLITE_OK;

  int rc = Exec(db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return rc;
  for (const Rebuild& r : indexes) {
    if (r.stale) {
      if (rc == SQLITE_OK) rc = Exec(db, "DROP INDEX main." + Quote(r.index));
      if (rc == SQLITE_OK)
        rc = Exec(db, "CREATE INDEX main." + Quote(r.index) + " ON " + Quote(r.table) + " (" +
                          Quote(r.column) + " COLLATE " + r.collation + ")");
    } else if (reorder && rc == SQLITE_OK) {
      rc = Exec(db, "REINDEX main." + Quote(r.index));
    }
  }
  if (rc == SQLITE_OK && version < kFormatWordCollation)
    rc = Exec(db, "PRAGMA main.user_version = " + std::to_string(kFormatWordCollation));
  if (rc == SQLITE_OK && reorder)
    rc = Exec(db, "PRAGMA main.application_id = " + std::to_string(kHomonymOrderMark));
  if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) Exec(db, "ROLLBACK");
  return rc;
}

}  // namespace data
