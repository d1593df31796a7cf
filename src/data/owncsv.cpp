/*
 * Turns rows of omat into CSV text and back, and moves them between that text and the database.
 * Export reads the table into OwnRow values and hands them to WriteOwnCsv. Import goes from raw
 * text through SplitRecords, which knows only the form of CSV, to ReadOwnCsv, which checks
 * meaning, and then compares the rows with the IDs in the database. Problems found on the way are
 * gathered rather than thrown, and a single one stops the import before its transaction begins.
 * ColumnName and kFieldCount tie the CSV header, the SELECT and the INSERT to one column order.
 */
#include "data/owncsv.h"

#include "data/database.h"
#include "text/codepage.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <sqlite3.h>

namespace data {
namespace {

constexpr std::size_t kFieldCount = 1 + kLanguageCount;

std::string ColumnName(std::size_t k) {
  return k == 0 ? "ID" : "kieli" + std::to_string(k);
}

// Takes the language number as in kieli1..kieli6, not an index from 0.
text::CodePage PageOf(std::size_t language) {
  return language == 6 ? text::CodePage::Cyrillic1251 : text::CodePage::Western1252;
}

// Folds only ASCII A to Z by adding 32, so the result doesn't depend on the locale. A header
// ID,KIELI1,... passes as well as the spelling that WriteOwnCsv uses.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A field of a record: nullopt when it was empty and unquoted.
using Field = std::optional<std::string>;

// A record with a problem still takes its place in the list, so that ReadOwnCsv can report it with
// its line. Its fields may then be incomplete.
struct Record {
  int line = 0;
  std::vector<Field> fields;
  std::string problem;  // a fault of the CSV form itself
};

// Splits content into records. An unclosed quote ends the reading there,
// with a problem on the record it began.
std::vector<Record> SplitRecords(std::string_view s) {
  std::vector<Record> records;
  std::size_t i = 0;
  int line = 1;
  if (s.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
  const std::size_t n = s.size();
  // True at the end of the content as well as at a line break, so s[i] may be read wherever this
  // is false.
  auto atEnd = [&] { return i >= n || s[i] == '\r' || s[i] == '\n'; };
  while (i < n) {
    Record rec;
    rec.line = line;
    for (;;) {
      Field field;
      if (s[i] == '"') {
        std::string v;
        bool closed = false;
        for (++i; i < n; ++i) {
          if (s[i] == '"') {
            // Two quotes in a row stand for one in the text: "a""b" gives a"b. The extra step over
            // the second keeps it from being taken for the closing quote.
            if (i + 1 < n && s[i + 1] == '"') {
              v += '"';
              ++i;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          // Line breaks inside quotes belong to the text but still count as lines, so later
          // records keep their right numbers. CRLF counts once: its CR is passed over here and its
          // LF counted.
          if (s[i] == '\n' || (s[i] == '\r' && (i + 1 >= n || s[i + 1] != '\n'))) ++line;
          v += s[i];
        }
        if (!closed) {
          rec.problem = "a quoted field is not closed";
          records.push_back(std::move(rec));
          return records;
        }
        // Set even when v is empty, which is how "" stays an empty text while a bare empty field
        // stays null.
        field = std::move(v);
        if (!atEnd() && s[i] != ',') {
          if (rec.problem.empty()) rec.problem = "text follows a closing quote";
          while (!atEnd() && s[i] != ',') ++i;
        }
      } else {
        std::string v;
        while (!atEnd() && s[i] != ',') {
          // The field is still read to its end after this, so the records that follow are split
          // normally and can be checked too.
          if (s[i] == '"' && rec.problem.empty()) rec.problem = "a quote inside a field that is not quoted";
          v += s[i++];
        }
        if (!v.empty()) field = std::move(v);
      }
      rec.fields.push_back(std::move(field));
      if (i < n && s[i] == ',') {
        ++i;
        // With a comma as the last character there is no s[i] left to look at, so the loop must
        // not go round again. The content 1,a, therefore ends with a third field, added below.
        if (i < n) continue;
        rec.fields.emplace_back();  // a comma at the very end: one more empty field
      }
      break;
    }
    // Takes CRLF, LF or CR alone as one record end, since each of the two tests moves on by at
    // most one character.
    if (i < n && s[i] == '\r') ++i;
    if (i < n && s[i] == '\n') ++i;
    ++line;
    // A blank line is no record.
    if (rec.fields.size() == 1 && !rec.fields[0] && rec.problem.empty()) continue;
    records.push_back(std::move(rec));
  }
  return records;
}

std::optional<std::int64_t> ParseId(const std::string& v) {
  std::size_t k = 0;
  bool negative = false;
  if (k < v.size() && (v[k] == '-' || v[k] == '+')) negative = v[k++] == '-';
  // A lone sign or an empty text is no number. The limit of ten digits keeps the sum below far
  // from overflowing 64 bits: at most 9999999999, which the range check then refuses.
  if (k == v.size() || v.size() - k > 10) return std::nullopt;
  std::int64_t n = 0;
  for (; k < v.size(); ++k) {
    if (v[k] < '0' || v[k] > '9') return std::nullopt;
    n = n * 10 + (v[k] - '0');
  }
  if (negative) n = -n;
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return n;
}

void AppendField(std::string& out, const Field& f) {
  if (!f) return;
  // An empty text must be quoted, or it would be read back as null.
  const bool quote = f->empty() || f->find_first_of(",\"\r\n") != std::string::npos;
  if (!quote) {
    out += *f;
    return;
  }
  out += '"';
  for (char c : *f) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

OwnResult Failure(int error, std::string message) {
  OwnResult r;
  r.error = error;
  r.message = std::move(message);
  return r;
}

// Asks the connection for its latest error, so it must be called before any other call on db
// replaces that error.
OwnResult EngineFailure(sqlite3* db, const std::string& what) {
  return Failure(sqlite3_extended_errcode(db), what + ": " + sqlite3_errmsg(db));
}

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Returns null on failure and leaves the error on db, where the callers fetch it with
// EngineFailure.
Stmt Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
    sqlite3_finalize(s);
    return nullptr;
  }
  return Stmt(s);
}

std::string SelectList() {
  std::string list;
  for (std::size_t k = 0; k < kFieldCount; ++k) {
    list += k ? ", " : "";
    list += ColumnName(k);
  }
  return list;
}

// Without an open connection there is no sqlite3_errmsg to ask, so the text comes from the error
// number alone.
std::string OpenError(const std::string& dbPath, int error) {
  return "cannot open " + dbPath + ": " + sqlite3_errstr(error) + " (" + std::to_string(error) + ")";
}

}  // namespace

std::string WriteOwnCsv(const std::vector<OwnRow>& rows) {
  std::string out;
  for (std::size_t k = 0; k < kFieldCount; ++k) {
    out += k ? "," : "";
    out += ColumnName(k);
  }
  out += "\r\n";
  for (const OwnRow& row : rows) {
    // The comma before each word keeps the field count at seven whatever is missing. A row with
    // neither ID nor words becomes ,,,,,, and so isn't taken for a blank line when read.
    if (row.id) out += std::to_string(*row.id);
    for (const Field& w : row.words) {
      out += ',';
      AppendField(out, w);
    }
    out += "\r\n";
  }
  return out;
}

OwnCsv ReadOwnCsv(std::string_view content) {
  OwnCsv csv;
  std::vector<Record> records = SplitRecords(content);
  // The field count is tested before the names are compared, so records[0].fields[k] is always in
  // range. With a wrong header the columns can't be trusted, and no further record is checked.
  bool headerOk = !records.empty() && records[0].problem.empty() && records[0].fields.size() == kFieldCount;
  for (std::size_t k = 0; headerOk && k < kFieldCount; ++k)
    headerOk = records[0].fields[k] && EqualNoCase(*records[0].fields[k], ColumnName(k));
  if (!headerOk) {
    csv.problems.push_back(
        {1, "the first line must be the header ID,kieli1,kieli2,kieli3,kieli4,kieli5,kieli6"});
    return csv;
  }
  std::set<std::int64_t> ids;
  for (std::size_t r = 1; r < records.size(); ++r) {
    Record& rec = records[r];
    auto problem = [&](std::string message) { csv.problems.push_back({rec.line, std::move(message)}); };
    if (!rec.problem.empty()) {
      problem(rec.problem);
      continue;
    }
    if (rec.fields.size() != kFieldCount) {
      problem("has " + std::to_string(rec.fields.size()) + " fields, not " + std::to_string(kFieldCount));
      continue;
    }
    // From here a fault only sets bad, so that one pass reports each faulty field of the row.
    OwnRow row;
    bool bad = false;
    // Both an empty field and a quoted "" mean no ID; ImportOwnWords then picks a number.
    if (rec.fields[0] && !rec.fields[0]->empty()) {
      row.id = ParseId(*rec.fields[0]);
      if (!row.id) {
        problem("the ID \"" + *rec.fields[0] + "\" is not a whole number from -2147483648 to 2147483647");
        bad = true;
      } else if (!ids.insert(*row.id).second) {
        problem("the ID " + std::to_string(*row.id) + " appears twice");
        bad = true;
      }
    }
    for (std::size_t n = 1; n <= kLanguageCount; ++n) {
      Field& w = rec.fields[n];
      // Converts the word to its code page and back. A broken UTF-8 sequence or a character
      // without a code doesn't come back the same, and the difference is the test. This must come
      // before w is moved into the row.
      if (w && text::CodesToUtf8(text::Utf8ToCodes(*w, PageOf(n)), PageOf(n)) != *w) {
        problem(ColumnName(n) + " is not UTF-8 or holds a character that its code table lacks");
        bad = true;
      }
      row.words[n - 1] = std::move(w);
    }
    if (bad) continue;
    csv.rows.push_back(std::move(row));
    // lines grows together with rows, so csv.lines[r] is the line of csv.rows[r] even after bad
    // rows were left out.
    csv.lines.push_back(rec.line);
  }
  return csv;
}

OwnResult ExportOwnWords(const std::string& dbPath, std::string& csv) {
  int error = 0;
  auto db = Database::Open(dbPath, OpenMode::ExclusiveReadOnly, error);
  if (!db) return Failure(error, OpenError(dbPath, error));
  if (!db->HasTable("omat")) return Failure(SQLITE_ERROR, dbPath + " has no table omat");
  sqlite3* h = db->handle();
  // rowid settles the order of rows with the same ID, or with none.
  Stmt s = Prepare(h, "SELECT " + SelectList() + " FROM omat ORDER BY ID, rowid");
  if (!s) return EngineFailure(h, "cannot read omat");
  std::vector<OwnRow> rows;
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    OwnRow row;
    const int idType = sqlite3_column_type(s.get(), 0);
    if (idType == SQLITE_INTEGER) {
      row.id = sqlite3_column_int64(s.get(), 0);
    } else if (idType != SQLITE_NULL) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
      return Failure(SQLITE_MISMATCH, std::string("omat holds the ID \"") + (t ? t : "") +
                                          "\", which is not a whole number; nothing was exported");
    }
    for (std::size_t n = 1; n <= kLanguageCount; ++n) {
      const int c = static_cast<int>(n);
      if (sqlite3_column_type(s.get(), c) == SQLITE_NULL) continue;
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), c));
      // sqlite3_column_bytes comes after sqlite3_column_text, as it then gives the length of the
      // converted text. Taking that length keeps characters after a zero byte.
      row.words[n - 1] = std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s.get(), c)));
    }
    rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) return EngineFailure(h, "cannot read omat");
  // csv is assigned only here, so a failed export leaves the caller's string as it was.
  csv = WriteOwnCsv(rows);
  OwnResult r;
  r.rows = rows.size();
  return r;
}

OwnResult ImportOwnWords(const std::string& dbPath, std::string_view content, ImportMode mode) {
  int error = 0;
  auto db = Database::Open(dbPath, OpenMode::SharedReadWrite, error);
  if (!db) return Failure(error, OpenError(dbPath, error));
  if (!db->HasTable("omat")) return Failure(SQLITE_ERROR, dbPath + " has no table omat");
  sqlite3* h = db->handle();

  OwnCsv csv = ReadOwnCsv(content);
  // The highest number in use, and in append mode the numbers omat keeps.
  std::int64_t highest = 0;
  std::set<std::int64_t> kept;
  {
    // The second column tells the sources apart: 1 for a row of omat, 0 for the highest ID of
    // kaikki. Only the former may go into kept, as an ID shared with kaikki is no duplicate. For
    // an empty kaikki max(ID) is null, which the type check below skips.
    const std::string sql = db->HasTable("kaikki")
                                ? "SELECT ID, 1 FROM omat UNION ALL SELECT max(ID), 0 FROM kaikki"
                                : "SELECT ID, 1 FROM omat";
    Stmt s = Prepare(h, sql);
    if (!s) return EngineFailure(h, "cannot read omat");
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      if (sqlite3_column_type(s.get(), 0) != SQLITE_INTEGER) continue;
      const std::int64_t id = sqlite3_column_int64(s.get(), 0);
      highest = std::max(highest, id);
      if (mode == ImportMode::Append && sqlite3_column_int(s.get(), 1)) kept.insert(id);
    }
    if (rc != SQLITE_DONE) return EngineFailure(h, "cannot read omat");
  }
  // All IDs given in the file count towards highest before any row is numbered, wherever they
  // stand. If the tables end at 500 and the file holds a row without ID, then 510, then another
  // without, the two get 511 and 512.
  for (std::size_t r = 0; r < csv.rows.size(); ++r) {
    if (!csv.rows[r].id) continue;
    highest = std::max(highest, *csv.rows[r].id);
    if (kept.count(*csv.rows[r].id))
      csv.problems.push_back(
          {csv.lines[r], "the ID " + std::to_string(*csv.rows[r].id) + " is already in omat"});
  }
  for (std::size_t r = 0; r < csv.rows.size(); ++r) {
    if (csv.rows[r].id) continue;
    // Tested before the increment, so the last number given out can be 2147483647 but none beyond
    // it.
    if (highest >= std::numeric_limits<std::int32_t>::max()) {
      csv.problems.push_back({csv.lines[r], "no free ID is left for this row"});
      continue;
    }
    csv.rows[r].id = ++highest;
  }
  if (!csv.problems.empty()) {
    // The problems come from separate passes over the file. The stable sort puts them in line
    // order and keeps the order of those on the same line.
    std::stable_sort(csv.problems.begin(), csv.problems.end(),
                     [](const CsvProblem& a, const CsvProblem& b) { return a.line < b.line; });
    OwnResult r;
    r.problems = std::move(csv.problems);
    r.message = "nothing was imported";
    return r;
  }

  std::string placeholders;
  for (std::size_t k = 0; k < kFieldCount; ++k) {
    placeholders += k ? ", ?" : "?";
    placeholders += std::to_string(k + 1);
  }
  Stmt insert = Prepare(h, "INSERT INTO omat (" + SelectList() + ") VALUES (" + placeholders + ")");
  if (!insert) return EngineFailure(h, "cannot write omat");
  // IMMEDIATE takes the write lock at once, so a database busy with another writer fails here,
  // before any row is touched.
  if (sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return EngineFailure(h, "cannot write omat");
  auto rollBack = [&](const std::string& what) {
    // The error is read first, because ROLLBACK would overwrite it. SQLite ends the transaction
    // itself after some errors, such as a full disk; autocommit is then on again and there is
    // nothing to roll back.
    OwnResult r = EngineFailure(h, what);
    r.message += "; nothing was imported";
    if (!sqlite3_get_autocommit(h)) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    return r;
  };
  if (mode == ImportMode::Replace &&
      sqlite3_exec(h, "DELETE FROM omat", nullptr, nullptr, nullptr) != SQLITE_OK)
    return rollBack("cannot empty omat");
  for (const OwnRow& row : csv.rows) {
    sqlite3_stmt* s = insert.get();
    sqlite3_bind_int64(s, 1, *row.id);
    for (std::size_t n = 0; n < kLanguageCount; ++n) {
      // Parameter 1 is the ID, so words[0] goes to ?2 and words[5] to ?7.
      const int p = static_cast<int>(n + 2);
      if (row.words[n]) {
        // SQLITE_STATIC makes no copy: the text stays in csv.rows, which must neither change nor
        // go away before the step below.
        sqlite3_bind_text(s, p, row.words[n]->data(), static_cast<int>(row.words[n]->size()), SQLITE_STATIC);
      } else {
        // Bindings outlive sqlite3_reset, so without this a null word would take the text of the
        // row before.
        sqlite3_bind_null(s, p);
      }
    }
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) return rollBack("cannot write omat");
  }
  if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return rollBack("cannot save omat");
  OwnResult r;
  r.rows = csv.rows.size();
  return r;
}

}  // namespace data
