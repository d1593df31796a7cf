// A table is read through three statements per index, each prepared once and
// reset as soon as a batch of rows has been read, so no read transaction (and
// no shared lock) outlives a call:
//   first:   key >= ?1, with "key = ?1" as an extra column (seek "=")
//   greater: key >  ?1                                     (seek ">")
//   next:    the rows after (?1, ?2) in (key, rowid) order (the walk)
// all ordered by the index's column in the index's collation, then rowid, so
// SQLite walks the index itself. The current row is one row of the batch.
#include "data/database.h"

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

// Every row read costs a visit to the table, so a seek reads about as many
// rows as the last two walks on the table needed (a lookup walks ListLength
// rows, 10 by default and at most 200; a row selection none), and a walk
// that goes further reads on in growing batches.
constexpr int kMinBatch = 1;
constexpr int kMaxBatch = 200;
constexpr int kFirstGuess = 11;  // before any walk: ListLength 10, and the row after
constexpr int kMinNextBatch = 16;

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// An identifier from the file's own schema, quoted for SQL.
std::string Quote(std::string_view name) {
  std::string q = "\"";
  for (char c : name) {
    if (c == '"') q += '"';
    q += c;
  }
  q += '"';
  return q;
}

int ErrorOf(sqlite3* db, int rc) {
  const int ext = sqlite3_extended_errcode(db);
  return (ext & 0xff) == (rc & 0xff) ? ext : rc;
}

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

Stmt Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &s,
                         nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return nullptr;
  }
  return Stmt(s);
}

// Runs a statement without rows; returns its result code.
int Exec(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc == SQLITE_OK) {
    do rc = sqlite3_step(s);
    while (rc == SQLITE_ROW);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) rc = ErrorOf(db, rc);
  sqlite3_finalize(s);
  return rc;
}

// One field value as SQLite holds it. Text is kept as the stored UTF-8 and
// converted only when read, so a batch costs no conversion of fields nobody
// reads.
struct Cell {
  int type = SQLITE_NULL;
  std::int64_t i = 0;
  double d = 0;
  std::string s;  // TEXT (UTF-8) or BLOB bytes

  void Load(sqlite3_stmt* st, int col) {
    type = sqlite3_column_type(st, col);
    switch (type) {
      case SQLITE_INTEGER:
        i = sqlite3_column_int64(st, col);
        break;
      case SQLITE_FLOAT:
        d = sqlite3_column_double(st, col);
        // Out of range (or NaN) the cast would be undefined.
        i = d > -9.2e18 && d < 9.2e18 ? static_cast<std::int64_t>(d) : 0;
        s.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                 static_cast<std::size_t>(sqlite3_column_bytes(st, col)));
        break;
      case SQLITE_TEXT:
      case SQLITE_BLOB: {
        const void* p = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, col))
                                            : sqlite3_column_blob(st, col);
        const auto n = static_cast<std::size_t>(sqlite3_column_bytes(st, col));
        if (p) {
          s.assign(static_cast<const char*>(p), n);
        } else {
          s.clear();
        }
        break;
      }
      default:
        break;
    }
  }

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

struct Column {
  std::string name;
  text::CodePage page;
};

struct Index {
  std::string name;  // as the file spells it
  int column = 0;    // position in the table's columns
  std::string collation;
  Stmt first, greater, next;  // prepared on first use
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
  void AddNew() override {}
  void Edit() override {}
  void SetField(std::string_view, std::string_view) override {}
  void SetField(std::string_view, std::int64_t) override {}
  int Update() override { return SQLITE_ERROR; }

 private:
  std::string indexName_;
};

class SqliteTable final : public Table {
 public:
  SqliteTable(sqlite3* db, std::string name, std::vector<Column> columns, std::vector<Index> indexes)
      : db_(db), name_(std::move(name)), columns_(std::move(columns)), indexes_(std::move(indexes)) {
    width_ = columns_.size();
    for (const Column& c : columns_) selectList_ += ", " + Quote(c.name);
  }

  bool Available() const override { return true; }

  bool SetIndex(std::string_view name) override {
    int found = -1;
    for (std::size_t k = 0; k < indexes_.size() && found < 0; ++k)
      if (EqualNoCase(indexes_[k].name, name)) found = static_cast<int>(k);
    for (std::size_t k = 0; k < indexes_.size() && found < 0; ++k) {
      const std::string& n = indexes_[k].name;
      if (n.size() == name_.size() + 1 + name.size() && EqualNoCase(n.substr(0, name_.size()), name_) &&
          n[name_.size()] == '_' && EqualNoCase(std::string_view(n).substr(name_.size() + 1), name))
        found = static_cast<int>(k);
    }
    if (found < 0) return false;
    if (found != current_) {
      current_ = found;
      ClearRows();
    }
    indexName_.assign(name);
    return true;
  }

  const std::string& IndexName() const override { return indexName_; }

  void Seek(SeekOp op, std::string_view key) override {
    if (current_ < 0) return SeekFailed();
    const Index& ix = indexes_[static_cast<std::size_t>(current_)];
    const std::string utf8 = text::CodesToUtf8(key, columns_[static_cast<std::size_t>(ix.column)].page);
    SeekBound(op, Key(utf8), [&](sqlite3_stmt* s) {
      return sqlite3_bind_text(s, 1, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    });
  }

  void Seek(SeekOp op, std::int64_t key) override {
    if (current_ < 0) return SeekFailed();
    SeekBound(op, Key(key), [&](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 1, key); });
  }

  bool NoMatch() const override { return noMatch_; }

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
    if (!ix.next) {
      const std::string k = KeyExpr(ix);
      ix.next =
          Prepare(db_, "SELECT rowid" + selectList_ + " FROM " + Quote(name_) + " WHERE " + k +
                           " >= ?1 AND (" + k + " > ?1 OR rowid > ?2) ORDER BY " + k + ", rowid LIMIT ?3");
      if (!ix.next) return;
    }
    sqlite3_stmt* s = ix.next.get();
    const std::size_t last = (rows_ - 1) * width_ + static_cast<std::size_t>(ix.column);
    // The batch is about to be overwritten: bind copies of the last key.
    cells_[last].Bind(s, 1);
    sqlite3_bind_int64(s, 2, rowids_[rows_ - 1]);
    const int batch = std::clamp(static_cast<int>(walked_), kMinNextBatch, kMaxBatch);
    sqlite3_bind_int(s, 3, batch);
    Fetch(s, batch, false);
    onRow_ = rows_ > 0;
  }

  bool Eof() const override { return !onRow_; }

  std::string Field(std::string_view name) const override {
    const int col = ColumnOf(name);
    if (!onRow_ || col < 0) return {};
    const Cell& c = cells_[pos_ * width_ + static_cast<std::size_t>(col)];
    switch (c.type) {
      case SQLITE_INTEGER:
        return std::to_string(c.i);
      case SQLITE_FLOAT:
        return c.s;
      case SQLITE_TEXT:
        return text::Utf8ToCodes(c.s, columns_[static_cast<std::size_t>(col)].page);
      case SQLITE_BLOB:
        return c.s;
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
        return std::strtoll(c.s.c_str(), nullptr, 10);
      default:
        return 0;
    }
  }

  void AddNew() override {
    pending_.assign(width_, Cell{});
    pendingMode_ = Pending::Add;
    pendingError_ = SQLITE_OK;
  }

  void Edit() override {
    pendingError_ = SQLITE_OK;
    if (!onRow_) {
      pendingMode_ = Pending::None;
      return;
    }
    pending_.assign(cells_.begin() + static_cast<std::ptrdiff_t>(pos_ * width_),
                    cells_.begin() + static_cast<std::ptrdiff_t>((pos_ + 1) * width_));
    pendingRowid_ = rowids_[pos_];
    pendingMode_ = Pending::Edit;
  }

  void SetField(std::string_view name, std::string_view value) override {
    Cell* c = PendingCell(name);
    if (!c) return;
    c->type = SQLITE_TEXT;
    c->s = text::CodesToUtf8(value, columns_[static_cast<std::size_t>(ColumnOf(name))].page);
  }

  void SetField(std::string_view name, std::int64_t value) override {
    Cell* c = PendingCell(name);
    if (!c) return;
    c->type = SQLITE_INTEGER;
    c->i = value;
  }

  int Update() override {
    if (pendingMode_ == Pending::None) return SQLITE_MISUSE;
    if (pendingError_ != SQLITE_OK) return pendingError_;
    sqlite3_stmt* s = WriteStatement();
    if (!s) return ErrorOf(db_, sqlite3_errcode(db_));
    for (std::size_t k = 0; k < width_; ++k) pending_[k].Bind(s, static_cast<int>(k + 1));
    if (pendingMode_ == Pending::Edit) sqlite3_bind_int64(s, static_cast<int>(width_ + 1), pendingRowid_);

    int rc = Exec(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
      sqlite3_clear_bindings(s);
      return rc;
    }
    rc = sqlite3_step(s);
    rc = rc == SQLITE_DONE ? SQLITE_OK : ErrorOf(db_, rc);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
      if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
      return rc;
    }
    if (pendingMode_ == Pending::Edit) {
      for (std::size_t r = 0; r < rows_; ++r)
        if (rowids_[r] == pendingRowid_)
          std::copy(pending_.begin(), pending_.end(),
                    cells_.begin() + static_cast<std::ptrdiff_t>(r * width_));
    }
    pendingMode_ = Pending::None;
    missed_ = false;  // the kept rows may no longer be those a seek would find
    return SQLITE_OK;
  }

 private:
  enum class Pending { None, Add, Edit };
  using Key = std::variant<std::monostate, std::string, std::int64_t>;

  std::string KeyExpr(const Index& ix) const {
    return Quote(columns_[static_cast<std::size_t>(ix.column)].name) + " COLLATE " + Quote(ix.collation);
  }

  int ColumnOf(std::string_view name) const {
    for (std::size_t k = 0; k < width_; ++k)
      if (EqualNoCase(columns_[k].name, name)) return static_cast<int>(k);
    return -1;
  }

  Cell* PendingCell(std::string_view name) {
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

  template <typename Key, typename BindKey>
  void SeekBound(SeekOp op, const Key& key, BindKey bindKey) {
    // A ">" seek right after an "=" seek that missed with the same key finds
    // the rows that seek read: with no row equal to the key, ">=" is ">".
    if (op == SeekOp::Greater && missed_ && rows_ > 0 && missedKey_ == key) {
      missed_ = false;
      noMatch_ = false;
      onRow_ = true;
      pos_ = 0;
      walked_ = 1;
      return;
    }
    ClearRows();
    noMatch_ = true;
    Index& ix = indexes_[static_cast<std::size_t>(current_)];
    Stmt& st = op == SeekOp::Equal ? ix.first : ix.greater;
    if (!st) {
      const std::string k = KeyExpr(ix);
      st = Prepare(db_, "SELECT rowid" + selectList_ + (op == SeekOp::Equal ? ", " + k + " = ?1" : "") +
                            " FROM " + Quote(name_) + " WHERE " + k + (op == SeekOp::Equal ? " >= " : " > ") +
                            "?1 ORDER BY " + k + ", rowid LIMIT ?2");
      if (!st) return;
    }
    sqlite3_stmt* s = st.get();
    if (bindKey(s) != SQLITE_OK) return;
    const int batch = std::clamp(static_cast<int>(std::max(recent_[0], recent_[1])), kMinBatch, kMaxBatch);
    sqlite3_bind_int(s, 2, batch);
    Fetch(s, batch, op == SeekOp::Equal);
    if (rows_ == 0) return;
    if (op == SeekOp::Equal && !firstEqual_) {
      missed_ = true;
      missedKey_ = key;
      return;
    }
    noMatch_ = false;
    onRow_ = true;
    walked_ = 1;
  }

  // Reads up to limit rows into the batch and resets the statement, which
  // ends its read transaction. A read error ends the walk there.
  void Fetch(sqlite3_stmt* s, int limit, bool readEqual) {
    rows_ = pos_ = 0;
    const std::size_t want = static_cast<std::size_t>(limit);
    if (cells_.size() < want * width_) cells_.resize(want * width_);
    if (rowids_.size() < want) rowids_.resize(want);
    while (rows_ < want && sqlite3_step(s) == SQLITE_ROW) {
      rowids_[rows_] = sqlite3_column_int64(s, 0);
      for (std::size_t k = 0; k < width_; ++k) cells_[rows_ * width_ + k].Load(s, static_cast<int>(k + 1));
      if (readEqual && rows_ == 0) firstEqual_ = sqlite3_column_int(s, static_cast<int>(width_ + 1)) != 0;
      ++rows_;
    }
    more_ = rows_ == want;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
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
  std::vector<Index> indexes_;
  std::size_t width_ = 0;
  std::string selectList_;  // ", col1, col2, ..." after rowid

  int current_ = -1;  // position in indexes_
  std::string indexName_;

  // The batch: rows_ rows of width_ cells; the current row is pos_.
  std::vector<Cell> cells_;
  std::vector<std::int64_t> rowids_;
  std::size_t rows_ = 0, pos_ = 0;
  bool onRow_ = false;
  bool more_ = false;  // the batch was full, so the walk may go on
  bool noMatch_ = true;
  bool firstEqual_ = false;
  // After an "=" seek that missed: its key, and its rows kept for a ">" seek.
  bool missed_ = false;
  Key missedKey_;
  // Rows reached by the walk since the last seek, and by the two walks before.
  std::size_t walked_ = 0;
  std::size_t recent_[2] = {kFirstGuess, kFirstGuess};

  Pending pendingMode_ = Pending::None;
  std::vector<Cell> pending_;
  std::int64_t pendingRowid_ = 0;
  int pendingError_ = SQLITE_OK;
  Stmt insert_, update_;
};

}  // namespace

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
    error = db ? ErrorOf(db, rc) : rc;
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // The files come from outside: their triggers and views run no function
  // with side effects.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

  if (mode == OpenMode::SharedReadWrite) {
    // SQLite quietly opens a file it may not write read-only.
    if (sqlite3_db_readonly(db, "main") == 1) rc = SQLITE_READONLY;
    if (rc == SQLITE_OK) rc = Exec(db, "PRAGMA synchronous=FULL");
  } else {
    // The lock taken by the first read below is then held until the close.
    rc = Exec(db, "PRAGMA locking_mode=EXCLUSIVE");
  }
  // The first read: checks the file is a database and takes the lock.
  if (rc == SQLITE_OK) rc = Exec(db, "SELECT count(*) FROM sqlite_master");
  if (rc != SQLITE_OK) {
    error = rc;
    sqlite3_close_v2(db);
    return nullptr;
  }
  return std::unique_ptr<Database>(new Database(db, mode));
}

Database::~Database() {
  sqlite3_close_v2(db_);
}

namespace {

// The table's name as the file spells it, or empty when it has none such.
std::string FindTable(sqlite3* db, std::string_view name) {
  Stmt s = Prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
  if (!s) return {};
  sqlite3_bind_text(s.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
  std::string found;
  if (sqlite3_step(s.get()) == SQLITE_ROW)
    found = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
  return found;
}

}  // namespace

bool Database::HasTable(std::string_view name) const {
  return !FindTable(db_, name).empty();
}

std::unique_ptr<Table> Database::OpenTable(std::string_view name) {
  const std::string table = FindTable(db_, name);
  if (table.empty()) return std::make_unique<UnavailableTable>();

  std::vector<Column> columns;
  std::vector<int> cids;  // column number in the schema, by position in columns
  Stmt s = Prepare(db_, "SELECT cid, name FROM pragma_table_info(?1) ORDER BY cid");
  if (!s) return std::make_unique<UnavailableTable>();
  sqlite3_bind_text(s.get(), 1, table.c_str(), -1, SQLITE_STATIC);
  while (sqlite3_step(s.get()) == SQLITE_ROW) {
    std::string col = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
    const auto page = EqualNoCase(col, "kieli6") ? text::CodePage::Cyrillic1251 : text::CodePage::Western1252;
    cids.push_back(sqlite3_column_int(s.get(), 0));
    columns.push_back({std::move(col), page});
  }
  if (columns.empty()) return std::make_unique<UnavailableTable>();

  std::vector<Index> indexes;
  Stmt list = Prepare(db_, "SELECT name FROM pragma_index_list(?1)");
  Stmt info = Prepare(db_, "SELECT cid, coll FROM pragma_index_xinfo(?1) WHERE seqno = 0 AND key = 1");
  if (list && info) {
    sqlite3_bind_text(list.get(), 1, table.c_str(), -1, SQLITE_STATIC);
    while (sqlite3_step(list.get()) == SQLITE_ROW) {
      const std::string ixName = reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0));
      sqlite3_bind_text(info.get(), 1, ixName.c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(info.get()) == SQLITE_ROW) {
        // An index on an expression (cid < 0) has no column to seek on.
        const int cid = sqlite3_column_int(info.get(), 0);
        const unsigned char* coll = sqlite3_column_text(info.get(), 1);
        for (std::size_t k = 0; k < cids.size(); ++k) {
          if (cids[k] != cid) continue;
          Index ix;
          ix.name = ixName;
          ix.column = static_cast<int>(k);
          ix.collation = coll ? reinterpret_cast<const char*>(coll) : "BINARY";
          indexes.push_back(std::move(ix));
        }
      }
      sqlite3_reset(info.get());
    }
  }
  return std::make_unique<SqliteTable>(db_, table, std::move(columns), std::move(indexes));
}

}  // namespace data
