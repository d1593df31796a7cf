// A PRO.MDB written by the test: the program's schema, kaikki in stored form,
// omat in plain text, every text column UTF-8 by its column's code table.
#pragma once

#include "data/schema.h"
#include "text/codepage.h"
#include "text/wordtext.h"

#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace lookup::testing {

struct Entry {
  std::int32_t id = 0;
  // Position n holds column kieli(n+1), so words[5] is kieli6.
  std::array<std::string, 6> words;  // kieli1..kieli6 as plain 8-bit codes
};

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "polyglotta-lookup-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the writable buffer; if it fails, path_ stays
    // empty.
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
  }
  // A copy's destructor would delete the directory while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Writes a new file at path; false when any statement failed.
inline bool WriteDictionary(const std::string& path, const std::vector<Entry>& kaikki,
                            const std::vector<Entry>& omat) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, so it is closed here too.
    sqlite3_close_v2(db);
    return false;
  }
  // One transaction covers both tables. After a failure ok stays false, COMMIT is skipped and
  // closing the connection drops the inserted rows.
  bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const char* table : {"kaikki", "omat"}) {
    ok = ok && sqlite3_exec(db, data::WordTableSql(table).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    const std::string sql =
        std::string("INSERT INTO ") + table +
        " (ID, kieli1, kieli2, kieli3, kieli4, kieli5, kieli6) VALUES (?, ?, ?, ?, ?, ?, ?)";
    sqlite3_stmt* s = nullptr;
    ok = ok && sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK;
    const bool stored = std::string_view(table) == "kaikki";
    for (const Entry& e : stored ? kaikki : omat) {
      if (!ok) break;
      sqlite3_bind_int64(s, 1, e.id);
      for (int n = 0; n < 6; ++n) {
        const std::string& w = e.words[static_cast<std::size_t>(n)];
        const auto page = n == 5 ? text::CodePage::Cyrillic1251 : text::CodePage::Western1252;
        // Scrambling works on the 8-bit codes, so it comes before the conversion to UTF-8.
        const std::string utf8 = text::CodesToUtf8(stored ? text::EncodeWord(w) : w, page);
        // Parameters count from 1 and the first is the ID, so kieli1 (n = 0) binds to 2.
        // SQLITE_TRANSIENT makes SQLite copy the text, because utf8 is gone before the step runs.
        sqlite3_bind_text(s, n + 2, utf8.c_str(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
      }
      ok = sqlite3_step(s) == SQLITE_DONE;
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
  }
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  return sqlite3_close_v2(db) == SQLITE_OK && ok;
}

}  // namespace lookup::testing
