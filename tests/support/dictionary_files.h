// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary folders and small dictionary and explanation files for tests,
// written with raw SQLite in the program's own layout: kaikki in stored form,
// omat and selitys as plain text, each column through its code table.
#pragma once

#include "data/collation.h"
#include "data/schema.h"
#include "text/codepage.h"
#include "text/wordtext.h"

#include <stdlib.h>

#include <array>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fixture {

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "polyglotta-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Makes a fresh temporary folder the current one for the lifetime of the object.
class TempCurrentDir {
 public:
  TempCurrentDir() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
  }
  ~TempCurrentDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
  }
  std::string path() const { return dir_.path().string(); }
  std::string File(const std::string& name) const { return dir_.File(name); }

 private:
  TempDir dir_;
  std::filesystem::path previous_;
};

// Words in the program's 8-bit codes; nullopt is a null field.
struct Entry {
  int id = 0;
  std::array<std::optional<std::string>, data::kLanguageCount> words;
};

inline void Exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string message = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(message);
  }
}

// The text a column of language n (1..6) holds in the file for codes.
inline std::string ColumnText(int language, const std::string& codes) {
  return text::CodesToUtf8(codes, text::PageOfLanguage(language));
}

namespace detail {

class Connection {
 public:
  explicit Connection(const std::string& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK ||
        data::RegisterWordCollations(db_) != SQLITE_OK) {
      sqlite3_close_v2(db_);
      throw std::runtime_error("cannot open " + path);
    }
  }
  ~Connection() { sqlite3_close_v2(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  sqlite3* get() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return st_; }
  void Run() {
    if (sqlite3_step(st_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(st_)));
    sqlite3_reset(st_);
  }

 private:
  sqlite3_stmt* st_ = nullptr;
};

inline void BindText(sqlite3_stmt* st, int column, const std::string& utf8) {
  sqlite3_bind_text(st, column, utf8.c_str(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

inline void InsertWords(sqlite3* db, const std::string& table, const std::vector<Entry>& entries,
                        bool stored) {
  Statement st(db, "INSERT INTO " + table +
                       " (ID, kieli1, kieli2, kieli3, kieli4, kieli5, kieli6) VALUES (?,?,?,?,?,?,?)");
  for (const Entry& e : entries) {
    sqlite3_bind_int(st.get(), 1, e.id);
    for (int n = 1; n <= data::kLanguageCount; ++n) {
      const auto& w = e.words[static_cast<std::size_t>(n - 1)];
      if (w)
        BindText(st.get(), n + 1, ColumnText(n, stored ? text::EncodeWord(*w) : *w));
      else
        sqlite3_bind_null(st.get(), n + 1);
    }
    st.Run();
  }
}

}  // namespace detail

// The schema of a word table as files made before the word collations had
// it: word indexes in NOCASE, user_version 0.
inline std::string OldWordTableSql(const std::string& table) {
  std::string sql = data::WordTableSql(table);
  for (std::size_t at; (at = sql.find("COLLATE pg_")) != std::string::npos;)
    sql.replace(at + 8, sql.find(')', at) - (at + 8), "NOCASE");
  return sql;
}

enum class Format { Current, OldNoCase };

// Writes a new PRO.MDB-style file at path with the two word tables. Throws
// std::runtime_error when a statement fails.
inline void MakeDictionary(const std::string& path, const std::vector<Entry>& kaikki,
                           const std::vector<Entry>& omat, Format format = Format::Current) {
  detail::Connection db(path);
  Exec(db.get(), "BEGIN");
  const bool old = format == Format::OldNoCase;
  Exec(db.get(), old ? OldWordTableSql("kaikki") : data::WordTableSql("kaikki"));
  Exec(db.get(), old ? OldWordTableSql("omat") : data::WordTableSql("omat"));
  if (!old) Exec(db.get(), "PRAGMA user_version=" + std::to_string(data::kFormatHomonymOrder));
  detail::InsertWords(db.get(), "kaikki", kaikki, true);
  detail::InsertWords(db.get(), "omat", omat, false);
  Exec(db.get(), "COMMIT");
}

// Writes a new SELITYs.MDB-style file at path; each row is a number and its text in codes.
inline void MakeExplanations(const std::string& path, const std::vector<std::pair<int, std::string>>& rows) {
  detail::Connection db(path);
  Exec(db.get(), data::ExplanationTableSql());
  detail::Statement st(db.get(), "INSERT INTO selitys (numero, selitys) VALUES (?, ?)");
  for (const auto& [numero, codes] : rows) {
    sqlite3_bind_int(st.get(), 1, numero);
    detail::BindText(st.get(), 2, ColumnText(1, codes));
    st.Run();
  }
}

// The explanation rows of numero in the file, as codes; a null reads as "(null)".
inline std::vector<std::string> Explanations(const std::string& path, int numero) {
  std::vector<std::string> out;
  detail::Connection db(path, SQLITE_OPEN_READONLY);
  detail::Statement st(db.get(), "SELECT selitys FROM selitys WHERE numero = ? ORDER BY rowid");
  sqlite3_bind_int(st.get(), 1, numero);
  while (sqlite3_step(st.get()) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st.get(), 0);
    out.push_back(t ? text::Utf8ToCodes(reinterpret_cast<const char*>(t), text::CodePage::Western1252)
                    : "(null)");
  }
  return out;
}

}  // namespace fixture
