// SPDX-License-Identifier: GPL-3.0-or-later
// Table-type access to the program's SQLite files: open a table, choose one
// of its indexes by name, seek a key, walk on in index order, read and write
// fields by name. Text crosses this interface as the program's 8-bit codes;
// in the file it is UTF-8, converted with the column's code table (kieli6 with
// the Cyrillic table, every other text column with the Western one).
//
// Error numbers are SQLite's extended result codes. Every value is bound;
// no text from outside ever becomes part of an SQL statement.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace data {

enum class OpenMode {
  SharedReadWrite,    // others may read and write the file at the same time
  ExclusiveReadOnly,  // read only; the file is held for this connection alone
};

enum class SeekOp {
  Equal,    // the first row (in index order) whose key equals the given one
  Greater,  // the first row whose key is greater than the given one
};

class Table;

// The engine's own words for an error code (SQLite's English text).
std::string EngineErrorText(int code);

class Database {
 public:
  // Opens an existing database file, never creating one, and reads its schema
  // at once, so a file that is not an SQLite database, or one that cannot be
  // locked, fails here and not at the first search. SharedReadWrite also
  // fails (SQLITE_READONLY) when the file can only be read. On failure
  // returns null and sets error.
  static std::unique_ptr<Database> Open(const std::string& path, OpenMode mode, int& error);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  OpenMode mode() const { return mode_; }
  // Table names are matched without regard to case.
  bool HasTable(std::string_view name) const;
  // Never null. A table the file lacks gives an unavailable table: it has no
  // index, every seek finds nothing and every save fails.
  std::unique_ptr<Table> OpenTable(std::string_view name);

  // A write transaction over several saves: between Begin and Commit each
  // Table::Update and Table::DeleteAll of this file's tables joins it instead
  // of opening its own, and nothing is durable before Commit returns 0. A
  // failed save leaves the transaction open for the caller to end; Rollback
  // undoes every change since Begin (also after the engine has already rolled
  // back on its own). Each returns 0 or the engine's extended error code;
  // Begin fails with SQLITE_MISUSE inside a transaction.
  int Begin();
  int Commit();
  int Rollback();

  sqlite3* handle() const { return db_; }

 private:
  Database(sqlite3* db, OpenMode mode) : db_(db), mode_(mode) {}
  sqlite3* db_;
  OpenMode mode_;
};

// The current index and current row belong to the table object and are
// shared by every caller that uses it; each search chooses its index and
// seeks afresh.
class Table {
 public:
  virtual ~Table() = default;

  virtual bool Available() const = 0;

  // Chooses an index of this table by name, without regard to case. The
  // file's index may carry the table's name before its own ("kaikki_Kieli1"
  // answers to "Kieli1"), since SQLite index names are unique per file.
  // Returns false and keeps the current index when there is none such.
  // Choosing another index leaves no current row.
  virtual bool SetIndex(std::string_view name) = 0;
  // The name last chosen, as the caller spelled it; empty before the first choice.
  virtual const std::string& IndexName() const = 0;

  // Seeks on the current index's column, comparing in the index's own
  // collation. Afterwards NoMatch() tells whether a row was found.
  virtual void Seek(SeekOp op, std::string_view key) = 0;
  virtual void Seek(SeekOp op, std::int64_t key) = 0;
  virtual bool NoMatch() const = 0;
  // The first row of the current index, in its order: null keys first. Then
  // Eof() tells whether there is one. No current row without an index.
  virtual void MoveFirst() {}

  // The engine's extended error code of the last read that failed on this
  // table: a damaged page, a lock held by another program past the busy
  // timeout. 0 when the last index choice, seek and walk since went well.
  // Each SetIndex, Seek and MoveFirst starts again at 0. A failed read ends the walk
  // there, as the end of the table would, so check this after an empty or
  // short result.
  virtual int LastError() const { return 0; }

  // Walks on in index order (ties in rowid order). Eof() is true after the
  // last row, and when there is no current row.
  virtual void MoveNext() = 0;
  virtual bool Eof() const = 0;

  // Fields of the current row by name, without regard to case. A null or a
  // missing field reads as the empty text or 0.
  virtual std::string Field(std::string_view name) const = 0;
  virtual std::int64_t IntField(std::string_view name) const = 0;
  // Whether the field of the current row is null (true without a row or
  // for a missing field), which Field reads as the empty text.
  virtual bool IsNull(std::string_view name) const { return Field(name).empty(); }

  // AddNew starts a new row (every field null), Edit the current one;
  // SetField changes the pending row; Update stores it in one transaction,
  // durable when it returns 0 (SQLITE_OK). Otherwise the extended error code
  // is returned, the file is as it was and the pending row is kept, so
  // Update may be called again. Inside Database::Begin the row joins that
  // transaction and is durable only with its Commit. Update without a pending row (no AddNew, or
  // Edit without a current row) returns SQLITE_MISUSE; a SetField naming no
  // field of the table makes it return SQLITE_ERROR. After a saved Edit the
  // current row reads the new values; AddNew does not move the current row.
  virtual void AddNew() = 0;
  virtual void Edit() = 0;
  virtual void SetField(std::string_view name, std::string_view value) = 0;
  virtual void SetField(std::string_view name, std::int64_t value) = 0;
  virtual int Update() = 0;
  // Deletes every row of the table, in one transaction of its own or in the
  // caller's (Database::Begin); 0 or the engine's extended error code, the
  // file then as it was. Leaves no current row.
  virtual int DeleteAll() { return 1; }  // SQLITE_ERROR: a table that cannot be written
};

}  // namespace data
