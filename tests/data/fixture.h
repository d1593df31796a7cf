// SPDX-License-Identifier: GPL-3.0-or-later
// Fixture databases for the data tests: raw SQLite connections and the
// program's own schema, in the shared temporary folders.
#pragma once

#include "data/collation.h"
#include "data/schema.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "support/dictionary_files.h"

namespace fixture {

// A raw connection that creates its file; values are bound, never spliced.
class Raw {
 public:
  explicit Raw(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    data::RegisterWordCollations(db_);
  }
  ~Raw() { sqlite3_close_v2(db_); }
  Raw(const Raw&) = delete;
  Raw& operator=(const Raw&) = delete;
  sqlite3* db() const { return db_; }

  int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

  // Runs sql with the values bound as text, a nullopt as NULL. An INTEGER
  // column stores a decimal text as its number.
  int Run(const std::string& sql, const std::vector<std::optional<std::string>>& values) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    for (std::size_t k = 0; k < values.size(); ++k) {
      const int p = static_cast<int>(k + 1);
      if (!values[k]) {
        sqlite3_bind_null(s, p);
      } else {
        sqlite3_bind_text(s, p, values[k]->c_str(), -1, SQLITE_TRANSIENT);
      }
    }
    rc = sqlite3_step(s);
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // The rows of a query, each field as text ("<null>" for NULL).
  std::vector<std::vector<std::string>> Query(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(s); ++c) {
        const unsigned char* t = sqlite3_column_text(s, c);
        row.push_back(t ? reinterpret_cast<const char*>(t) : "<null>");
      }
      rows.push_back(std::move(row));
    }
    sqlite3_finalize(s);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A word row: ID, then kieli1..kieli6 (missing ones NULL), all UTF-8.
inline void AddWord(Raw& raw, const std::string& table, int id,
                    std::vector<std::optional<std::string>> words) {
  std::vector<std::optional<std::string>> values{std::to_string(id)};
  words.resize(data::kLanguageCount);
  values.insert(values.end(), words.begin(), words.end());
  raw.Run("INSERT INTO " + table + " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", values);
}

// A PRO.MDB with empty kaikki and omat.
inline void MakeDictionary(const std::string& path) {
  Raw raw(path);
  raw.Exec(data::WordTableSql("kaikki") + data::WordTableSql("omat"));
}

inline void MakeExplanations(const std::string& path) {
  Raw raw(path);
  raw.Exec(data::ExplanationTableSql());
}

}  // namespace fixture
