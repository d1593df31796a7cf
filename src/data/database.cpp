// SPDX-License-Identifier: GPL-3.0-or-later
// A table is read through three statements per index, each prepared once and
// reset as soon as a batch of rows has been read, so no read transaction (and
// no shared lock) outlives a call:
//   first:   key >= ?1, with "key = ?1" as an extra column (seek "=")
//   greater: key >  ?1                                     (seek ">")
//   next:    the rows after (?1, ?2) in (key, rowid) order (the walk)
// all ordered by the index's column in the index's collation, then rowid, so
// SQLite walks the index itself. The current row is one row of the batch.
#include "data/database.h"

#include "data/collation.h"
#include "data/sql.h"
#include "text/codepage.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace data {
namespace {

// How long a statement waits for another connection's lock before it fails
// with SQLITE_BUSY. Short: everything runs on the user-interface thread.
constexpr int kBusyTimeoutMs = 500;

// The page cache of a connection, in KiB: room for the whole default
// dictionary (about 8 MB), so a lookup rereads no page it has read before
// while no other connection writes. SQLite's default is 2 MB.
constexpr const char* kCacheSizeSql = "PRAGMA cache_size=-16384";

// Every row read costs a visit to the table, so a seek reads about as many
// rows as the last two walks on the table needed (a lookup walks ListLength
// rows, 10 by default and at most 200; a row selection none), and a walk
// that goes further reads on in growing batches.
constexpr int kMinBatch = 1;
constexpr int kMaxBatch = 200;
constexpr int kFirstGuess = 11;  // before any walk: ListLength 10, and the row after
constexpr int kMinNextBatch = 16;

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Statements kept for the table's life are persistent; one run only, flags 0.
Stmt Prepare(sqlite3* db, const std::string& sql, unsigned flags = SQLITE_PREPARE_PERSISTENT) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), flags, &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return nullptr;
  }
  return Stmt(s);
}

// One field value of a pending row, as it will be bound.
struct Value {
  int type = SQLITE_NULL;
  std::int64_t i = 0;
  double d = 0;
  std::string s;  // TEXT (UTF-8) or BLOB bytes

  int Bind(sqlite3_stmt* st, int param) const {
    switch (type) {
      case SQLITE_INTEGER:
        return sqlite3_bind_int64(st, param, i);
      case SQLITE_FLOAT:
        return sqlite3_bind_double(st, param, d);
      case SQLITE_TEXT:
        return sqlite3_bind_text(st, param, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      case SQLITE_BLOB:
        return sqlite3_bind_blob(st, param, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      default:
        return sqlite3_bind_null(st, param);
    }
  }
};

// One field value of a batch row as SQLite holds it. The bytes of text,
// blobs and reals (their text form) are in the batch's byte store, so
// reading a batch allocates nothing per field; text is kept as the stored
// UTF-8 and converted only when read.
struct Cell {
  int type = SQLITE_NULL;
  std::size_t off = 0, len = 0;  // the bytes, in the batch's byte store
  std::int64_t i = 0;
  double d = 0;
};

// A real out of range (or NaN) has no integer value: the cast would be undefined.
std::int64_t IntOfReal(double d) {
  return d > -9.2e18 && d < 9.2e18 ? static_cast<std::int64_t>(d) : 0;
}

struct Column {
  std::string name;
  text::CodePage page;
};

struct Index {
  std::string name;  // as the file spells it
  // Its first key, read from the file when the index is first chosen: the
  // position in the table's columns (-1: on an expression or the rowid,
  // nothing to seek on) and the collation.
  bool read = false;
  int column = -1;
  std::string collation;
  bool wordCollation = false;             // one of the program's own, compared here too
  Stmt first, firstPlain, greater, next;  // prepared on first use
  Stmt all, nextAfterNull;                // MoveFirst, and its walk on from a null key
};

class UnavailableTable final : public Table {
 public:
  bool Available() const override { return false; }
  bool SetIndex(std::string_view) override { return false; }
  const std::string& IndexName() const override { return indexName_; }
  void Seek(SeekOp, std::string_view) override {}
  void Seek(SeekOp, std::int64_t) override {}
  bool NoMatch() const override { return true; }
  void MoveNext() override {}
  bool Eof() const override { return true; }
  std::string Field(std::string_view) const override { return {}; }
  std::int64_t IntField(std::string_view) const override { return 0; }
  bool IsNull(std::string_view) const override { return true; }
  void AddNew() override {}
  void Edit() override {}
  void SetField(std::string_view, std::string_view) override {}
  void SetField(std::string_view, std::int64_t) override {}
  int Update() override { return SQLITE_ERROR; }
  int DeleteAll() override { return SQLITE_ERROR; }

 private:
  std::string indexName_;
};

class SqliteTable final : public Table {
 public:
  SqliteTable(sqlite3* db, std::string name, std::vector<Column> columns, std::vector<int> cids,
              std::vector<Index> indexes)
      : db_(db),
        name_(std::move(name)),
        columns_(std::move(columns)),
        cids_(std::move(cids)),
        indexes_(std::move(indexes)) {
    width_ = columns_.size();
    for (const Column& c : columns_) selectList_ += ", " + Quote(c.name);
  }

  bool Available() const override { return true; }

  bool SetIndex(std::string_view name) override {
    lastError_ = SQLITE_OK;
    int found = Remembered(resolvedIndexes_, name);
    for (std::size_t k = 0; k < indexes_.size() && found < 0; ++k)
      if (EqualNoCase(indexes_[k].name, name) && Usable(indexes_[k])) found = static_cast<int>(k);
    for (std::size_t k = 0; k < indexes_.size() && found < 0; ++k) {
      const std::string_view n = indexes_[k].name;
      if (n.size() == name_.size() + 1 + name.size() && EqualNoCase(n.substr(0, name_.size()), name_) &&
          n[name_.size()] == '_' && EqualNoCase(n.substr(name_.size() + 1), name) && Usable(indexes_[k]))
        found = static_cast<int>(k);
    }
    if (found < 0) return false;
    Remember(resolvedIndexes_, name, found);
    if (found != current_) {
      current_ = found;
      ClearRows();
    }
    if (indexName_ != name) indexName_.assign(name);
    return true;
  }

  const std::string& IndexName() const override { return indexName_; }

  void Seek(SeekOp op, std::string_view key) override {
    lastError_ = SQLITE_OK;
    if (current_ < 0) return SeekFailed();
    const Index& ix = indexes_[static_cast<std::size_t>(current_)];
    const std::string utf8 = text::CodesToUtf8(key, columns_[static_cast<std::size_t>(ix.column)].page);
    SeekBound(op, Key(utf8), [&](sqlite3_stmt* s) {
      return sqlite3_bind_text(s, 1, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    });
  }

  void Seek(SeekOp op, std::int64_t key) override {
    lastError_ = SQLITE_OK;
    if (current_ < 0) return SeekFailed();
    SeekBound(op, Key(key), [&](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 1, key); });
  }

  bool NoMatch() const override { return noMatch_; }

  void MoveFirst() override {
    lastError_ = SQLITE_OK;
    ClearRows();
    if (current_ < 0) return;
    Index& ix = indexes_[static_cast<std::size_t>(current_)];
    if (!ix.all) {
      ix.all = Prepare(db_, "SELECT rowid" + selectList_ + " FROM " + Quote(name_) + " ORDER BY " +
                                KeyExpr(ix) + ", rowid LIMIT ?1");
      if (!ix.all) return Failed(sqlite3_errcode(db_));
    }
    const int batch = std::clamp(static_cast<int>(std::max(recent_[0], recent_[1])), kMinBatch, kMaxBatch);
    sqlite3_bind_int(ix.all.get(), 1, batch);
    Fetch(ix.all.get(), batch, false);
    onRow_ = rows_ > 0;
    noMatch_ = !onRow_;
    if (onRow_) walked_ = 1;
  }

  int LastError() const override { return lastError_; }

  void MoveNext() override {
    if (!onRow_) return;
    if (++pos_ < rows_) {
      ++walked_;
      return;
    }
    onRow_ = false;
    if (!more_ || current_ < 0) return;
    ++walked_;
    Index& ix = indexes_[static_cast<std::size_t>(current_)];
    const std::size_t last = (rows_ - 1) * width_ + static_cast<std::size_t>(ix.column);
    // Only a walk from MoveFirst meets null keys, which compare to nothing.
    const bool nullKey = cells_[last].type == SQLITE_NULL;
    Stmt& st = nullKey ? ix.nextAfterNull : ix.next;
    if (!st) {
      const std::string k = KeyExpr(ix);
      st = Prepare(db_, "SELECT rowid" + selectList_ + " FROM " + Quote(name_) + " WHERE " +
                            (nullKey ? "(" + k + " IS NULL AND rowid > ?2) OR " + k + " IS NOT NULL"
                                     : k + " >= ?1 AND (" + k + " > ?1 OR rowid > ?2)") +
                            " ORDER BY " + k + ", rowid LIMIT ?3");
      if (!st) return Failed(sqlite3_errcode(db_));
    }
    sqlite3_stmt* s = st.get();
    // The batch is about to be overwritten: bind copies of the last key.
    BindCell(s, 1, cells_[last]);
    sqlite3_bind_int64(s, 2, rowids_[rows_ - 1]);
    const int batch = std::clamp(static_cast<int>(walked_), kMinNextBatch, kMaxBatch);
    sqlite3_bind_int(s, 3, batch);
    Fetch(s, batch, false);
    onRow_ = rows_ > 0;
  }

  bool Eof() const override { return !onRow_; }

  bool IsNull(std::string_view name) const override {
    const int col = ColumnOf(name);
    if (!onRow_ || col < 0) return true;
    return cells_[pos_ * width_ + static_cast<std::size_t>(col)].type == SQLITE_NULL;
  }

  std::string Field(std::string_view name) const override {
    const int col = ColumnOf(name);
    if (!onRow_ || col < 0) return {};
    const Cell& c = cells_[pos_ * width_ + static_cast<std::size_t>(col)];
    switch (c.type) {
      case SQLITE_INTEGER:
        return std::to_string(c.i);
      case SQLITE_FLOAT:
      case SQLITE_BLOB:
        return std::string(Bytes(c));
      case SQLITE_TEXT:
        return text::Utf8ToCodes(Bytes(c), columns_[static_cast<std::size_t>(col)].page);
      default:
        return {};
    }
  }

  std::int64_t IntField(std::string_view name) const override {
    const int col = ColumnOf(name);
    if (!onRow_ || col < 0) return 0;
    const Cell& c = cells_[pos_ * width_ + static_cast<std::size_t>(col)];
    switch (c.type) {
      case SQLITE_INTEGER:
      case SQLITE_FLOAT:
        return c.i;
      case SQLITE_TEXT:
        return std::strtoll(bytes_.data() + c.off, nullptr, 10);  // each value ends in a NUL
      default:
        return 0;
    }
  }

  void AddNew() override {
    pending_.assign(width_, Value{});
    pendingMode_ = Pending::Add;
    pendingError_ = SQLITE_OK;
  }

  void Edit() override {
    pendingError_ = SQLITE_OK;
    if (!onRow_) {
      pendingMode_ = Pending::None;
      return;
    }
    pending_.resize(width_);
    for (std::size_t k = 0; k < width_; ++k) {
      const Cell& c = cells_[pos_ * width_ + k];
      Value& v = pending_[k];
      v.type = c.type;
      v.i = c.i;
      v.d = c.d;
      v.s.assign(Bytes(c));
    }
    pendingRowid_ = rowids_[pos_];
    pendingMode_ = Pending::Edit;
  }

  void SetField(std::string_view name, std::string_view value) override {
    Value* c = PendingCell(name);
    if (!c) return;
    c->type = SQLITE_TEXT;
    c->s = text::CodesToUtf8(value, columns_[static_cast<std::size_t>(ColumnOf(name))].page);
  }

  void SetField(std::string_view name, std::int64_t value) override {
    Value* c = PendingCell(name);
    if (!c) return;
    c->type = SQLITE_INTEGER;
    c->i = value;
  }

  int Update() override {
    if (pendingMode_ == Pending::None) return SQLITE_MISUSE;
    if (pendingError_ != SQLITE_OK) return pendingError_;
    sqlite3_stmt* s = WriteStatement();
    if (!s) return ExtendedError(db_, sqlite3_errcode(db_));
    for (std::size_t k = 0; k < width_; ++k) pending_[k].Bind(s, static_cast<int>(k + 1));
    if (pendingMode_ == Pending::Edit) sqlite3_bind_int64(s, static_cast<int>(width_ + 1), pendingRowid_);

    // Inside the caller's transaction (Database::Begin) the row joins it.
    const bool own = sqlite3_get_autocommit(db_) != 0;
    int rc = own ? Exec(db_, "BEGIN IMMEDIATE") : SQLITE_OK;
    if (rc != SQLITE_OK) {
      sqlite3_clear_bindings(s);
      return rc;
    }
    rc = sqlite3_step(s);
    rc = rc == SQLITE_DONE ? SQLITE_OK : ExtendedError(db_, rc);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (own && rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
      if (own && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
      return rc;
    }
    if (pendingMode_ == Pending::Edit) {
      for (std::size_t r = 0; r < rows_; ++r)
        if (rowids_[r] == pendingRowid_)
          for (std::size_t k = 0; k < width_; ++k) {
            const Value& v = pending_[k];
            Cell& c = cells_[r * width_ + k];
            // A real comes only from the row as read, with its text form.
            c.type = v.type;
            c.i = v.i;
            c.d = v.d;
            Store(c, v.s.data(), v.s.size());
          }
    }
    pendingMode_ = Pending::None;
    missed_ = false;  // the kept rows may no longer be those a seek would find
    return SQLITE_OK;
  }

  int DeleteAll() override {
    if (!deleteAll_) {
      deleteAll_ = Prepare(db_, "DELETE FROM " + Quote(name_));
      if (!deleteAll_) return ExtendedError(db_, sqlite3_errcode(db_));
    }
    const bool own = sqlite3_get_autocommit(db_) != 0;
    int rc = own ? Exec(db_, "BEGIN IMMEDIATE") : SQLITE_OK;
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(deleteAll_.get());
    rc = rc == SQLITE_DONE ? SQLITE_OK : ExtendedError(db_, rc);
    sqlite3_reset(deleteAll_.get());
    if (own && rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (own && rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    ClearRows();
    return rc;
  }

 private:
  enum class Pending { None, Add, Edit };
  using Key = std::variant<std::monostate, std::string, std::int64_t>;

  // Whether the index has a column to seek on; reads its first key the first time.
  bool Usable(Index& ix) {
    if (!ix.read) {
      Stmt s = Prepare(db_, "PRAGMA main.index_xinfo(" + Quote(ix.name) + ")", 0);
      if (!s) {
        Failed(sqlite3_errcode(db_));
        return false;
      }
      // Rows: seqno, cid, name, desc, coll, key.
      int rc;
      while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        if (sqlite3_column_int(s.get(), 0) != 0 || sqlite3_column_int(s.get(), 5) != 1) continue;
        const auto at = std::find(cids_.begin(), cids_.end(), sqlite3_column_int(s.get(), 1));
        if (at != cids_.end()) {
          ix.column = static_cast<int>(at - cids_.begin());
          const unsigned char* coll = sqlite3_column_text(s.get(), 4);
          ix.collation = coll ? reinterpret_cast<const char*>(coll) : "BINARY";
          ix.wordCollation = CompareInWordCollation(ix.collation, "", "").has_value();
        }
      }
      if (rc != SQLITE_DONE) {  // read again next time
        Failed(rc);
        return false;
      }
      ix.read = true;
    }
    return ix.column >= 0;
  }

  std::string KeyExpr(const Index& ix) const {
    return Quote(columns_[static_cast<std::size_t>(ix.column)].name) + " COLLATE " + Quote(ix.collation);
  }

  int ColumnOf(std::string_view name) const {
    const int remembered = Remembered(resolvedColumns_, name);
    if (remembered >= 0) return remembered;
    for (std::size_t k = 0; k < width_; ++k)
      if (EqualNoCase(columns_[k].name, name)) {
        Remember(resolvedColumns_, name, static_cast<int>(k));
        return static_cast<int>(k);
      }
    return -1;
  }

  // Names as callers spell them, resolved once: every lookup asks for the
  // same few fields and indexes by the same names.
  using Resolved = std::vector<std::pair<std::string, int>>;
  static int Remembered(const Resolved& names, std::string_view name) {
    for (const auto& [n, at] : names)
      if (n == name) return at;
    return -1;
  }
  static void Remember(Resolved& names, std::string_view name, int at) {
    if (names.size() < 32 && Remembered(names, name) < 0) names.emplace_back(name, at);
  }

  Value* PendingCell(std::string_view name) {
    if (pendingMode_ == Pending::None) return nullptr;
    const int col = ColumnOf(name);
    if (col < 0) {
      pendingError_ = SQLITE_ERROR;
      return nullptr;
    }
    return &pending_[static_cast<std::size_t>(col)];
  }

  void ClearRows() {
    EndWalk();
    rows_ = pos_ = 0;
    onRow_ = more_ = false;
    missed_ = false;
  }

  // Remembers how many rows the walk after the last seek reached.
  void EndWalk() {
    if (walked_ == 0) return;
    recent_[1] = recent_[0];
    recent_[0] = walked_;
    walked_ = 0;
  }

  void SeekFailed() {
    ClearRows();
    noMatch_ = true;
  }

  // Keeps the first engine error since the last index choice or seek.
  void Failed(int rc) {
    if (lastError_ == SQLITE_OK) lastError_ = ExtendedError(db_, rc);
  }

  template <typename Key, typename BindKey>
  void SeekBound(SeekOp op, const Key& key, BindKey bindKey) {
    // A ">" seek right after an "=" seek that missed with the same key finds
    // the rows that seek read: with no row equal to the key, ">=" is ">".
    // When that seek read to the end of the index and found no row at all,
    // there is none to find (a lookup in an empty table of own words).
    if (op == SeekOp::Greater && missed_ && missedKey_ == key) {
      missed_ = false;
      if (rows_ == 0) return;
      noMatch_ = false;
      onRow_ = true;
      pos_ = 0;
      walked_ = 1;
      return;
    }
    ClearRows();
    noMatch_ = true;
    Index& ix = indexes_[static_cast<std::size_t>(current_)];
    // With a text key in a word collation, whether the first row equals the
    // key is decided here from that row alone; otherwise SQLite adds it as a
    // column, which it computes for every row of the batch.
    const std::string* textKey = std::get_if<std::string>(&key);
    const bool equalHere = op == SeekOp::Equal && ix.wordCollation && textKey;
    const bool equalColumn = op == SeekOp::Equal && !equalHere;
    Stmt& st = op == SeekOp::Greater ? ix.greater : equalHere ? ix.firstPlain : ix.first;
    if (!st) {
      const std::string k = KeyExpr(ix);
      st = Prepare(db_, "SELECT rowid" + selectList_ + (equalColumn ? ", " + k + " = ?1" : "") + " FROM " +
                            Quote(name_) + " WHERE " + k + (op == SeekOp::Equal ? " >= " : " > ") +
                            "?1 ORDER BY " + k + ", rowid LIMIT ?2");
      if (!st) return Failed(sqlite3_errcode(db_));
    }
    sqlite3_stmt* s = st.get();
    if (const int rc = bindKey(s); rc != SQLITE_OK) return Failed(rc);
    const int batch = std::clamp(static_cast<int>(std::max(recent_[0], recent_[1])), kMinBatch, kMaxBatch);
    sqlite3_bind_int(s, 2, batch);
    Fetch(s, batch, equalColumn);
    if (equalHere && rows_ > 0) {
      const Cell& c = cells_[static_cast<std::size_t>(ix.column)];
      firstEqual_ = c.type == SQLITE_TEXT && CompareInWordCollation(ix.collation, Bytes(c), *textKey) == 0;
    }
    if (rows_ == 0 && !(op == SeekOp::Equal && atEnd_)) return;
    if (op == SeekOp::Equal && (rows_ == 0 || !firstEqual_)) {
      // Rows read up to a failure are not kept for the ">" seek: it reads
      // again and meets the error itself.
      missed_ = lastError_ == SQLITE_OK;
      missedKey_ = key;
      return;
    }
    noMatch_ = false;
    onRow_ = true;
    walked_ = 1;
  }

  // Reads up to limit rows into the batch and resets the statement, which
  // ends its read transaction. A read error ends the walk there, and is kept.
  void Fetch(sqlite3_stmt* s, int limit, bool readEqual) {
    rows_ = pos_ = 0;
    bytes_.clear();
    const std::size_t want = static_cast<std::size_t>(limit);
    if (cells_.size() < want * width_) cells_.resize(want * width_);
    if (rowids_.size() < want) rowids_.resize(want);
    int rc = SQLITE_DONE;
    while (rows_ < want && (rc = sqlite3_step(s)) == SQLITE_ROW) {
      rowids_[rows_] = sqlite3_column_int64(s, 0);
      Cell* row = &cells_[rows_ * width_];
      for (std::size_t k = 0; k < width_; ++k) Load(row[k], s, static_cast<int>(k + 1));
      if (readEqual && rows_ == 0) firstEqual_ = sqlite3_column_int(s, static_cast<int>(width_ + 1)) != 0;
      ++rows_;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Failed(rc);
    more_ = rows_ == want && rc == SQLITE_ROW;
    atEnd_ = rc == SQLITE_DONE;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }

  void Load(Cell& c, sqlite3_stmt* st, int col) {
    c.type = sqlite3_column_type(st, col);
    c.off = c.len = 0;
    switch (c.type) {
      case SQLITE_INTEGER:
        c.i = sqlite3_column_int64(st, col);
        break;
      case SQLITE_FLOAT:
        c.d = sqlite3_column_double(st, col);
        c.i = IntOfReal(c.d);
        [[fallthrough]];
      case SQLITE_TEXT:
      case SQLITE_BLOB: {
        // Asking for text first makes a real's text form; a blob is read as it is.
        const void* p = c.type == SQLITE_BLOB ? sqlite3_column_blob(st, col)
                                              : static_cast<const void*>(sqlite3_column_text(st, col));
        Store(c, p, p ? static_cast<std::size_t>(sqlite3_column_bytes(st, col)) : 0);
        break;
      }
      default:
        break;
    }
  }

  // Appends the bytes, and a NUL after them, to the byte store.
  void Store(Cell& c, const void* p, std::size_t n) {
    c.off = bytes_.size();
    c.len = n;
    if (n) bytes_.append(static_cast<const char*>(p), n);
    bytes_ += '\0';
  }

  std::string_view Bytes(const Cell& c) const {
    if (c.type == SQLITE_INTEGER || c.type == SQLITE_NULL) return {};
    return std::string_view(bytes_).substr(c.off, c.len);
  }

  int BindCell(sqlite3_stmt* st, int param, const Cell& c) const {
    switch (c.type) {
      case SQLITE_INTEGER:
        return sqlite3_bind_int64(st, param, c.i);
      case SQLITE_FLOAT:
        return sqlite3_bind_double(st, param, c.d);
      case SQLITE_TEXT:
        return sqlite3_bind_text(st, param, bytes_.data() + c.off, static_cast<int>(c.len), SQLITE_TRANSIENT);
      case SQLITE_BLOB:
        return sqlite3_bind_blob(st, param, bytes_.data() + c.off, static_cast<int>(c.len), SQLITE_TRANSIENT);
      default:
        return sqlite3_bind_null(st, param);
    }
  }

  sqlite3_stmt* WriteStatement() {
    Stmt& st = pendingMode_ == Pending::Add ? insert_ : update_;
    if (!st) {
      std::string sql;
      if (pendingMode_ == Pending::Add) {
        sql = "INSERT INTO " + Quote(name_) + " (";
        std::string values;
        for (std::size_t k = 0; k < width_; ++k) {
          sql += k ? ", " : "";
          sql += Quote(columns_[k].name);
          values += k ? ", ?" : "?";
          values += std::to_string(k + 1);
        }
        sql += ") VALUES (" + values + ")";
      } else {
        sql = "UPDATE " + Quote(name_) + " SET ";
        for (std::size_t k = 0; k < width_; ++k) {
          sql += k ? ", " : "";
          sql += Quote(columns_[k].name) + " = ?" + std::to_string(k + 1);
        }
        sql += " WHERE rowid = ?" + std::to_string(width_ + 1);
      }
      st = Prepare(db_, sql);
    }
    return st.get();
  }

  sqlite3* db_;
  std::string name_;  // as the file spells it
  std::vector<Column> columns_;
  std::vector<int> cids_;  // column number in the schema, by position in columns_
  std::vector<Index> indexes_;
  std::size_t width_ = 0;
  std::string selectList_;  // ", col1, col2, ..." after rowid

  int current_ = -1;  // position in indexes_
  Resolved resolvedIndexes_;
  mutable Resolved resolvedColumns_;
  std::string indexName_;

  // The batch: rows_ rows of width_ cells; the current row is pos_.
  std::vector<Cell> cells_;
  std::string bytes_;  // the batch's byte store
  std::vector<std::int64_t> rowids_;
  std::size_t rows_ = 0, pos_ = 0;
  bool onRow_ = false;
  bool more_ = false;   // the batch was full, so the walk may go on
  bool atEnd_ = false;  // the last read reached the end of the index
  bool noMatch_ = true;
  bool firstEqual_ = false;
  // After an "=" seek that missed: its key, and its rows (perhaps none, at
  // the end of the index) kept for a ">" seek.
  bool missed_ = false;
  Key missedKey_;
  // Rows reached by the walk since the last seek, and by the two walks before.
  std::size_t walked_ = 0;
  std::size_t recent_[2] = {kFirstGuess, kFirstGuess};

  Pending pendingMode_ = Pending::None;
  std::vector<Value> pending_;
  std::int64_t pendingRowid_ = 0;
  int pendingError_ = SQLITE_OK;
  Stmt insert_, update_, deleteAll_;
  int lastError_ = SQLITE_OK;
};

}  // namespace

std::string EngineErrorText(int code) {
  return sqlite3_errstr(code);
}

std::unique_ptr<Database> Database::Open(const std::string& path, OpenMode mode, int& error) {
  error = SQLITE_OK;
  // SQLite reads some names specially: "" and ":memory:" as new private
  // databases, "file:..." as a URI whose query could change how the file is
  // opened. A "./" before every relative path keeps each name a plain path; a
  // NUL would cut the name short.
  if (path.find('\0') != std::string::npos) {
    error = SQLITE_CANTOPEN;
    return nullptr;
  }
  const std::string name = path.empty() || path[0] != '/' ? "./" + path : path;
  int flags = (mode == OpenMode::SharedReadWrite ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) |
              SQLITE_OPEN_NOMUTEX;
#ifdef SQLITE_OPEN_EXRESCODE
  flags |= SQLITE_OPEN_EXRESCODE;
#endif
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    error = db ? ExtendedError(db, rc) : rc;
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // The files come from outside: their triggers and views run no function
  // with side effects.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // The word indexes compare in the program's own word order.
  rc = RegisterWordCollations(db);

  if (rc == SQLITE_OK && mode == OpenMode::SharedReadWrite) {
    // SQLite quietly opens a file it may not write read-only.
    if (sqlite3_db_readonly(db, "main") == 1) rc = SQLITE_READONLY;
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=FULL");
  } else if (rc == SQLITE_OK) {
    // The lock taken by the first read below is then held until the close.
    rc = Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
  }
  if (rc == SQLITE_OK) rc = Exec(db, kCacheSizeSql);
  // The first read: checks the file is a database and takes the lock.
  if (rc == SQLITE_OK) rc = Exec(db, "SELECT count(*) FROM sqlite_master");
  if (rc != SQLITE_OK) {
    error = rc;
    sqlite3_close_v2(db);
    return nullptr;
  }
  // A dictionary made with older word indexes gets the word collations now,
  // while it is opened for writing. One that cannot be written (busy, a
  // failing disk) is used as it is, in the order of its indexes.
  if (mode == OpenMode::SharedReadWrite) MigrateWordIndexes(db);
  return std::unique_ptr<Database>(new Database(db, mode));
}

Database::~Database() {
  sqlite3_close_v2(db_);
}

int Database::Begin() {
  if (!sqlite3_get_autocommit(db_)) return SQLITE_MISUSE;
  return Exec(db_, "BEGIN IMMEDIATE");
}

int Database::Commit() {
  if (sqlite3_get_autocommit(db_)) return SQLITE_MISUSE;
  return Exec(db_, "COMMIT");
}

int Database::Rollback() {
  // A failed statement may have rolled the transaction back already.
  if (sqlite3_get_autocommit(db_)) return SQLITE_OK;
  return Exec(db_, "ROLLBACK");
}

namespace {

// The table's name as the file spells it, or empty when it has none such.
std::string FindTable(sqlite3* db, std::string_view name) {
  Stmt s = Prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE", 0);
  if (!s) return {};
  sqlite3_bind_text(s.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  std::string found;
  if (sqlite3_step(s.get()) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(s.get(), 0);
    if (t) found = reinterpret_cast<const char*>(t);
  }
  return found;
}

}  // namespace

bool Database::HasTable(std::string_view name) const {
  return !FindTable(db_, name).empty();
}

std::unique_ptr<Table> Database::OpenTable(std::string_view name) {
  const std::string table = FindTable(db_, name);
  if (table.empty()) return std::make_unique<UnavailableTable>();

  // The pragmas themselves, not their table-valued functions: each of those
  // runs its pragma as a statement of its own. The names in them are the
  // file's own, quoted.
  std::vector<Column> columns;
  std::vector<int> cids;
  Stmt s = Prepare(db_, "PRAGMA main.table_info(" + Quote(table) + ")", 0);
  if (!s) return std::make_unique<UnavailableTable>();
  // Rows: cid, name, type, notnull, dflt_value, pk.
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(s.get(), 1);
    std::string col = t ? reinterpret_cast<const char*>(t) : "";
    const text::CodePage page = text::PageOfLanguage(LanguageOfColumn(col));
    cids.push_back(sqlite3_column_int(s.get(), 0));
    columns.push_back({std::move(col), page});
  }
  if (rc != SQLITE_DONE || columns.empty()) return std::make_unique<UnavailableTable>();

  // Only the names: an index's key is read when it is first chosen.
  std::vector<Index> indexes;
  s = Prepare(db_, "PRAGMA main.index_list(" + Quote(table) + ")", 0);
  // Rows: seq, name, unique, origin, partial.
  while (s && sqlite3_step(s.get()) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(s.get(), 1);
    if (!t) continue;
    Index ix;
    ix.name = reinterpret_cast<const char*>(t);
    indexes.push_back(std::move(ix));
  }
  return std::make_unique<SqliteTable>(db_, table, std::move(columns), std::move(cids), std::move(indexes));
}

}  // namespace data
