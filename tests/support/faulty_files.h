// SPDX-License-Identifier: GPL-3.0-or-later
// Faults made in real database files for the tests: a damaged b-tree page
// and a lock held by another connection.
#pragma once

#include <fstream>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace fixture {

// Overwrites the root page of the b-tree named name (an index or a table)
// in the file at path with garbage. The header on page 1 stays intact, so
// the file still opens; every read of that b-tree fails as damaged. No
// connection to the file may be open, or its cache would hide the damage.
inline void DamageBtree(const std::string& path, const std::string& name) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  int root = 0, pageSize = 0;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(
          db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = ?1",
          -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) {
      root = sqlite3_column_int(st, 0);
      pageSize = sqlite3_column_int(st, 1);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close_v2(db);
  if (root < 2 || pageSize <= 0) throw std::runtime_error("no b-tree " + name + " in " + path);
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(root - 1) * pageSize);
  const std::string garbage(static_cast<std::size_t>(pageSize), '\xA5');
  file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  if (!file.flush()) throw std::runtime_error("cannot damage " + path);
}

// Another program's lock on the file at path while the object lives (or
// until Release): BEGIN EXCLUSIVE on a connection of its own, so no other
// connection may read or write the file.
class ExclusiveLock {
 public:
  explicit ExclusiveLock(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db_);
      throw std::runtime_error("cannot lock " + path);
    }
  }
  ~ExclusiveLock() { sqlite3_close_v2(db_); }
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;
  void Release() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace fixture
