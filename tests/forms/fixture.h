// Small dictionaries written by the tests into a temporary current folder,
// with the program's own schema; the current folder is restored afterwards.
#pragma once

#include "data/schema.h"
#include "text/codepage.h"
#include "text/wordtext.h"

#include <QTemporaryDir>

#include <array>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace fixture {

// Words in the program's 8-bit codes; nullopt is a null field.
struct Entry {
  int id;
  // words[n - 1] goes to column kieli n, so the sixth string is the one in the Cyrillic code page.
  std::array<std::optional<std::string>, 6> words;
};

// Runs SQL that returns no rows of interest. A failure becomes a std::runtime_error, which ends
// the test with the engine's own text.
inline void Exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    // The text belongs to SQLite, so it is copied before it is freed.
    std::string message = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(message);
  }
}

// Column 6 is read as 1251 and the others as 1252, so the same byte can become a different letter:
// E4 is "ä" in columns 1 to 5 and "д" in column 6.
inline std::string ColumnText(int language, const std::string& codes) {
  return text::CodesToUtf8(codes, language == 6 ? text::CodePage::Cyrillic1251 : text::CodePage::Western1252);
}

// Prepares one statement and reuses it for each entry. The table name is joined into the SQL
// because a table cannot be a bound parameter. With scrambled set, a word goes through EncodeWord
// while still in 8-bit codes, before it becomes UTF-8.
inline void InsertWords(sqlite3* db, const char* table, const std::vector<Entry>& entries, bool scrambled) {
  const std::string sql = std::string("INSERT INTO ") + table +
                          " (ID, kieli1, kieli2, kieli3, kieli4, kieli5, kieli6) VALUES (?,?,?,?,?,?,?)";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  for (const Entry& e : entries) {
    sqlite3_bind_int(st, 1, e.id);
    for (int n = 1; n <= 6; ++n) {
      const auto& w = e.words[static_cast<std::size_t>(n - 1)];
      if (!w) {
        // A reset keeps the old bindings, so without this a null field would take the previous
        // entry's word.
        sqlite3_bind_null(st, n + 1);
        continue;
      }
      const std::string t = ColumnText(n, scrambled ? text::EncodeWord(*w) : *w);
      // Parameter 1 is the ID, so kieli1 is parameter 2 and comes from words[0]. SQLITE_TRANSIENT
      // makes SQLite copy the text, because t is gone before the statement is stepped.
      sqlite3_bind_text(st, n + 1, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
}

// Both tables get the same columns, but kaikki is stored scrambled and omat plain, so a test that
// mixes the two covers both ways of reading.
inline void MakeDictionary(const std::string& path, const std::vector<Entry>& kaikki,
                           const std::vector<Entry>& omat) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  Exec(db, data::WordTableSql("kaikki"));
  Exec(db, data::WordTableSql("omat"));
  InsertWords(db, "kaikki", kaikki, true);
  InsertWords(db, "omat", omat, false);
  sqlite3_close(db);
}

// An empty string is stored as an empty text, not as null, so a test can tell an entry with an
// empty explanation from an entry without a row.
inline void MakeExplanations(const std::string& path, const std::vector<std::pair<int, std::string>>& rows) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  Exec(db, data::ExplanationTableSql());
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO selitys (numero, selitys) VALUES (?, ?)", -1, &st, nullptr);
  for (const auto& [numero, codes] : rows) {
    const std::string t = ColumnText(1, codes);
    sqlite3_bind_int(st, 1, numero);
    sqlite3_bind_text(st, 2, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// The explanation rows of numero, as 8-bit codes; null reads as "(null)".
inline std::vector<std::string> Explanations(const std::string& path, int numero) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  // Opening read-only keeps a mistyped path from creating an empty database. A numero without rows
  // gives an empty vector.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT selitys FROM selitys WHERE numero = ? ORDER BY rowid", -1, &st, nullptr);
  sqlite3_bind_int(st, 1, numero);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    // The column's pointer holds only until the next step, so the text is converted at once.
    out.push_back(t ? text::Utf8ToCodes(reinterpret_cast<const char*>(t), text::CodePage::Western1252)
                    : "(null)");
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// Makes a fresh temporary folder the current one for the lifetime of the object.
class TempCurrentDir {
 public:
  // dir_ is declared first and so already exists when the body switches to it; previous_ is taken
  // before the switch.
  TempCurrentDir() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path().toStdString());
  }
  // The body runs before the members are destroyed, so the process has left the folder by the time
  // dir_ removes it.
  ~TempCurrentDir() { std::filesystem::current_path(previous_); }
  std::string path() const { return dir_.path().toStdString(); }
  std::string File(const char* name) const { return path() + "/" + name; }

 private:
  QTemporaryDir dir_;
  std::filesystem::path previous_;
};

}  // namespace fixture
