// SPDX-License-Identifier: GPL-3.0-or-later
#include "owncsv/owncsv.h"

#include "data/database.h"
#include "data/schema.h"
#include "data/sql.h"
#include "platform/file_writer.h"
#include "text/codepage.h"
#include "text/csv.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string_view>
#include <utility>

namespace owncsv {
namespace {

// The ID comes first, then one field per language, so index n of a record's fields is also the
// language number n that ColumnName and PageOf take.
constexpr std::size_t kFieldCount = 1 + data::kLanguageCount;
// Highest ID given out or accepted. It is kept in 64 bits so that counting one past it, as the
// import does, cannot overflow.
constexpr std::int64_t kHighestId = std::numeric_limits<std::int32_t>::max();
// Bad rows listed by an import at most; the rest are counted.
constexpr std::size_t kMaxProblems = 1000;

// Index 0 is the ID column, the others are numbered by language: ColumnName(3) is "kieli3".
std::string ColumnName(std::size_t k) {
  return k == 0 ? data::kIdField : "kieli" + std::to_string(k);
}

text::CodePage PageOf(std::size_t language) {
  return text::PageOfLanguage(static_cast<int>(language));
}

// A field of a record: nullopt when it was empty and unquoted.
using Field = std::optional<std::string>;

// One CSV record as RecordReader fills it; Next reuses the same object, so nothing in it outlasts
// the next call. line is where the record begins, which differs from where it ends when a quoted
// field holds line breaks.
struct Record {
  int line = 0;
  std::vector<Field> fields;
  std::string problem;  // a fault of the CSV form itself
};

// Lets the File pointer close its stream on every way out of a function.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads records one at a time from a file that can be read again from its
// start. An unclosed quote ends the reading there, with a problem on the
// record it began.
class RecordReader {
 public:
  explicit RecordReader(std::FILE* in) : in_(in) {}

  // Starts again at the first record.
  bool Rewind() {
    // All the reading state goes back together: bytes left in the buffer would otherwise be taken
    // for the start of the file, and the line numbers of a second reading would not match those of
    // the first.
    if (std::fseek(in_, 0, SEEK_SET) != 0) return false;
    std::clearerr(in_);
    line_ = 1;
    done_ = false;
    have_ = 0;
    at_ = 0;
    bomChecked_ = false;
    return true;
  }

  // False after the last record, and when the file could not be read
  // (failed() then tells).
  bool Next(Record& rec) {
    // A UTF-8 byte order mark is skipped once, at the start of the file. Left in, it would become
    // part of the first header name and HeaderOk would refuse the file.
    if (!bomChecked_) {
      bomChecked_ = true;
      if (Peek(0) == 0xEF && Peek(1) == 0xBB && Peek(2) == 0xBF) at_ += 3;
    }
    while (!done_ && Peek(0) != kEnd) {
      rec.line = line_;
      rec.fields.clear();
      rec.problem.clear();
      ReadFields(rec);
      // The unclosed quote has swallowed the rest of the file. The record is still handed out so
      // that the caller sees its problem; the next call returns false because of done_.
      if (done_ && !rec.problem.empty()) return true;  // an unclosed quote
      // Takes CR LF, a lone LF or a lone CR as one line end.
      if (Peek(0) == '\r') Get();
      if (Peek(0) == '\n') Get();
      ++line_;
      // A blank line is no record.
      if (rec.fields.size() == 1 && !rec.fields[0] && rec.problem.empty()) continue;
      return true;
    }
    return false;
  }

  bool failed() const { return std::ferror(in_) != 0; }

 private:
  static constexpr int kEnd = -1;

  // Looks at a byte without taking it, refilling the buffer when it runs short. The cast keeps the
  // byte 0xFF at 255, apart from kEnd. kEnd also comes after a read error, which is why callers
  // ask failed() once Next returns false.
  int Peek(std::size_t ahead) {
    if (at_ + ahead >= have_) Fill();
    return at_ + ahead < have_ ? static_cast<unsigned char>(buffer_[at_ + ahead]) : kEnd;
  }
  int Get() {
    const int c = Peek(0);
    if (c != kEnd) ++at_;
    return c;
  }
  void Fill() {
    // The unread bytes move to the front before more are read behind them, so a look ahead works
    // across the edge of two blocks. Peek looks at most two bytes ahead, so at most two are left
    // over and there is room to read.
    std::memmove(buffer_.data(), buffer_.data() + at_, have_ - at_);
    have_ -= at_;
    at_ = 0;
    have_ += std::fread(buffer_.data() + have_, 1, buffer_.size() - have_, in_);
  }
  bool AtFieldEnd() {
    const int c = Peek(0);
    return c == kEnd || c == '\r' || c == '\n' || c == ',';
  }

  // Reads the fields up to the line end, which it leaves for Next to take. Of several faults in
  // one record the first is kept.
  void ReadFields(Record& rec) {
    for (;;) {
      Field field;
      if (Peek(0) == '"') {
        Get();
        std::string v;
        bool closed = false;
        for (int c; (c = Get()) != kEnd;) {
          if (c == '"') {
            // A doubled quote stands for one: "a""b" is read as a"b.
            if (Peek(0) == '"') {
              v += '"';
              Get();
              continue;
            }
            closed = true;
            break;
          }
          // Counts CR LF once, at its LF; a lone CR counts by itself. The break stays in the field
          // as it was written.
          if (c == '\n' || (c == '\r' && Peek(0) != '\n')) ++line_;
          v += static_cast<char>(c);
        }
        if (!closed) {
          rec.problem = "a quoted field is not closed";
          done_ = true;
          return;
        }
        // Set even when v is empty: "" is an empty text, while nothing between two commas stays
        // nullopt, and the import then leaves the column unset.
        field = std::move(v);
        // The stray text is dropped up to the next comma or line end, so the following fields and
        // records are still read in step and can be checked too.
        if (!AtFieldEnd()) {
          if (rec.problem.empty()) rec.problem = "text follows a closing quote";
          while (!AtFieldEnd()) Get();
        }
      } else {
        std::string v;
        while (!AtFieldEnd()) {
          const int c = Get();
          if (c == '"' && rec.problem.empty()) rec.problem = "a quote inside a field that is not quoted";
          v += static_cast<char>(c);
        }
        if (!v.empty()) field = std::move(v);
      }
      rec.fields.push_back(std::move(field));
      if (Peek(0) == ',') {
        Get();
        if (Peek(0) != kEnd) continue;
        rec.fields.emplace_back();  // a comma at the very end: one more empty field
      }
      return;
    }
  }

  std::FILE* in_;
  std::array<char, 1 << 16> buffer_{};
  // The bytes from at_ up to have_ are read but not yet taken.
  std::size_t have_ = 0, at_ = 0;
  int line_ = 1;
  bool done_ = false;
  bool bomChecked_ = false;
};

// Takes an optional sign and one to ten digits within the 32-bit range; nullopt for anything else,
// a lone sign included. The limit of ten digits comes before the arithmetic, so n cannot overflow,
// and it counts leading zeros: "0000000007" is 7, but one more zero is refused.
std::optional<std::int64_t> ParseId(const std::string& v) {
  std::size_t k = 0;
  bool negative = false;
  if (k < v.size() && (v[k] == '-' || v[k] == '+')) negative = v[k++] == '-';
  if (k == v.size() || v.size() - k > 10) return std::nullopt;
  std::int64_t n = 0;
  for (; k < v.size(); ++k) {
    if (v[k] < '0' || v[k] > '9') return std::nullopt;
    n = n * 10 + (v[k] - '0');
  }
  if (negative) n = -n;
  if (n < std::numeric_limits<std::int32_t>::min() || n > kHighestId) return std::nullopt;
  return n;
}

// A whole decimal number of any size the engine stores, as text.
bool IsWholeNumber(std::string_view v) {
  if (!v.empty() && v[0] == '-') v.remove_prefix(1);
  return !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Shared by the export, which writes it whole, and the import, which quotes it in a message
// without the CR LF.
std::string Header() {
  std::string out;
  for (std::size_t k = 0; k < kFieldCount; ++k) {
    out += k ? "," : "";
    out += ColumnName(k);
  }
  return out + "\r\n";
}

std::string EngineText(int error) {
  return std::string(sqlite3_errstr(error)) + " (" + std::to_string(error) + ")";
}

// error is an engine number; FileFailure passes 0, since an errno value would be mistaken for one,
// and puts the system's text into the message.
OwnResult Failure(int error, std::string message) {
  OwnResult r;
  r.error = error;
  r.message = std::move(message);
  return r;
}

OwnResult EngineFailure(int error, const std::string& what) {
  return Failure(error, what + ": " + EngineText(error));
}

OwnResult FileFailure(const std::string& what, const std::string& path, int error) {
  return Failure(0, what + " " + path + ": " + std::strerror(error));
}

// omat is declared after db and so destroyed before it, while the database it came from is still
// open.
struct Opened {
  std::unique_ptr<data::Database> db;
  std::unique_ptr<data::Table> omat;
};

// Opens the file and its table omat with the index ID chosen.
std::optional<OwnResult> OpenOmat(const std::string& dbPath, data::OpenMode mode, Opened& out) {
  int error = 0;
  out.db = data::Database::Open(dbPath, mode, error);
  if (!out.db) return EngineFailure(error, "cannot open " + dbPath);
  out.omat = out.db->OpenTable(data::kOwnWordsTable);
  if (!out.omat->Available()) return Failure(SQLITE_ERROR, dbPath + " has no table omat");
  // A false result has two causes: LastError tells a failed read from an index that is not there.
  if (!out.omat->SetIndex(data::kIdIndex)) {
    if (out.omat->LastError()) return EngineFailure(out.omat->LastError(), "cannot read omat");
    return Failure(SQLITE_ERROR, "omat of " + dbPath + " has no index ID");
  }
  return std::nullopt;
}

// The file to read, which must be readable twice: the standard input is
// first copied to a temporary file.
File OpenInput(const std::string& path, int& error) {
  if (path != "-") {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) error = errno;
    return f;
  }
  File f(std::tmpfile());
  // A file from tmpfile is removed by the system when it is closed, so nothing needs cleaning up.
  if (!f) {
    error = errno;
    return f;
  }
  char chunk[1 << 16];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) {
    if (std::fwrite(chunk, 1, n, f.get()) != n) {
      error = errno ? errno : EIO;
      return nullptr;
    }
  }
  if (std::ferror(stdin) || std::fflush(f.get()) != 0) {
    error = errno ? errno : EIO;
    return nullptr;
  }
  return f;
}

// Wants each column in its place, whatever the case of its letters; a missing, extra or empty name
// fails.
bool HeaderOk(const Record& rec) {
  bool ok = rec.problem.empty() && rec.fields.size() == kFieldCount;
  for (std::size_t k = 0; ok && k < kFieldCount; ++k)
    ok = rec.fields[k] && data::EqualNoCase(*rec.fields[k], ColumnName(k));
  return ok;
}

// Whether key is an ID of table, sought on its index ID; an engine error
// is put into error.
bool HasId(data::Table& table, std::int64_t key, int& error) {
  // The table must already have its index ID chosen, as Seek uses the current one. The first error
  // is kept in error, so the caller can test it once after many calls.
  table.Seek(data::SeekOp::Equal, key);
  if (table.LastError() && !error) error = table.LastError();
  return !table.NoMatch();
}

// The highest 32-bit ID of table (at least highest), walking its index ID.
std::int64_t HighestId(data::Table& table, std::int64_t highest, int& error) {
  // highest is the starting value, so calls for two tables can be chained. Started from 0,
  // negative IDs do not pull it down and new numbers begin at 1 or more. IDs above 32 bits are
  // passed over.
  for (table.MoveFirst(); !table.Eof(); table.MoveNext()) {
    if (table.IsNull(data::kIdField)) continue;
    const std::int64_t id = table.IntField(data::kIdField);
    if (id <= kHighestId) highest = std::max(highest, id);
  }
  if (table.LastError() && !error) error = table.LastError();
  return highest;
}

}  // namespace

// Writes the header and then a line for each row. A file takes the place of the old one only at
// Commit, so each return before it leaves the old file standing.
OwnResult ExportOwnWords(const std::string& dbPath, const std::string& csvPath) {
  Opened opened;
  if (auto failed = OpenOmat(dbPath, data::OpenMode::ExclusiveReadOnly, opened)) return *failed;
  data::Table& omat = *opened.omat;

  std::optional<platform::FileWriter> file;
  if (csvPath != "-") {
    file.emplace(csvPath);
    if (!file->ok()) return FileFailure("cannot write", csvPath, file->error());
  }
  bool outOk = true;
  auto write = [&](const std::string& text) {
    if (file) {
      file->Write(text);
    } else {
      // After one short write outOk stays false and the rest is not attempted.
      outOk = outOk && std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    }
  };

  write(Header());
  OwnResult r;
  std::string line;
  for (omat.MoveFirst(); !omat.Eof(); omat.MoveNext()) {
    line.clear();
    // A row without an ID gets an empty first field, which an import numbers anew.
    if (!omat.IsNull(data::kIdField)) {
      const std::string id = omat.Field(data::kIdField);
      if (!IsWholeNumber(id))
        return Failure(SQLITE_MISMATCH,
                       "omat holds the ID \"" + id + "\", which is not a whole number; nothing was exported");
      line += id;
    }
    for (std::size_t n = 1; n <= data::kLanguageCount; ++n) {
      line += ',';
      const std::string name = ColumnName(n);
      if (!omat.IsNull(name))
        text::AppendCsvField(line, text::CodesToUtf8(omat.Field(name), PageOf(n)),
                             text::CsvQuoting::WhenNeeded);
    }
    line += "\r\n";
    write(line);
    ++r.rows;
    if (file && !file->ok()) break;
  }
  // The loop also ends when the engine fails, so this must come before Commit, or a cut-off table
  // would replace a complete file.
  if (omat.LastError()) {
    OwnResult failed = EngineFailure(omat.LastError(), "cannot read omat");
    failed.message += "; nothing was exported";
    return failed;
  }
  // The flush brings out a failure to write text still held in the buffer of the standard output.
  if (file ? !file->Commit() : !(outOk && std::fflush(stdout) == 0))
    return FileFailure("cannot write", csvPath, file ? file->error() : (errno ? errno : EIO));
  return r;
}

// Reads the file twice within one transaction: the first pass checks and collects every problem,
// the second writes. The table is touched only when the first found none.
OwnResult ImportOwnWords(const std::string& dbPath, const std::string& csvPath, ImportMode mode) {
  Opened opened;
  if (auto failed = OpenOmat(dbPath, data::OpenMode::SharedReadWrite, opened)) return *failed;
  data::Database& db = *opened.db;
  data::Table& omat = *opened.omat;
  std::unique_ptr<data::Table> kaikki = db.OpenTable(data::kAllEntriesTable);
  // kaikki may be missing; then the checks against its IDs are left out.
  if (kaikki->Available() && !kaikki->SetIndex(data::kIdIndex)) {
    if (kaikki->LastError()) return EngineFailure(kaikki->LastError(), "cannot read kaikki");
    return Failure(SQLITE_ERROR, "kaikki of " + dbPath + " has no index ID");
  }

  int fileError = 0;
  // Opened before the transaction begins, so waiting for a slow standard input does not keep other
  // programs from writing.
  File in = OpenInput(csvPath, fileError);
  if (!in) return FileFailure("cannot read", csvPath, fileError);
  RecordReader reader(in.get());

  // From here to the end no other program writes the file, so what the
  // checks read is what the rows are written into.
  if (const int rc = db.Begin(); rc != SQLITE_OK) return EngineFailure(rc, "cannot write omat");
  // Every return after Begin but the last, which follows the commit, goes through here. The result
  // is built before the rollback, so it still holds the error that caused it.
  auto rollBack = [&db](OwnResult r) {
    db.Rollback();
    return r;
  };
  int error = 0;
  std::int64_t highest = HighestId(omat, 0, error);
  if (kaikki->Available()) highest = HighestId(*kaikki, highest, error);
  if (error) return rollBack(EngineFailure(error, "cannot read " + dbPath));

  // First pass: every record checked, nothing kept but the IDs of the file.
  OwnResult result;
  std::size_t unlisted = 0;  // bad rows beyond those listed
  auto problem = [&](int line, std::string message) {
    if (result.problems.size() < kMaxProblems) {
      result.problems.push_back({line, std::move(message)});
    } else {
      ++unlisted;
    }
  };
  Record rec;
  // Next is false for an empty file too, which is then told as a missing header unless the reading
  // itself failed.
  if (!reader.Next(rec) || !HeaderOk(rec)) {
    if (reader.failed()) return rollBack(FileFailure("cannot read", csvPath, EIO));
    problem(1, "the first line must be the header " + Header().substr(0, Header().size() - 2));
    result.message = "nothing was imported";
    return rollBack(result);
  }
  // Each ID of the file with its line, for the IDs given twice: 8 bytes a row.
  std::vector<std::pair<std::int32_t, int>> ids;
  std::int64_t withoutId = 0;
  while (reader.Next(rec)) {
    if (!rec.problem.empty()) {
      problem(rec.line, rec.problem);
      continue;
    }
    if (rec.fields.size() != kFieldCount) {
      problem(rec.line,
              "has " + std::to_string(rec.fields.size()) + " fields, not " + std::to_string(kFieldCount));
      continue;
    }
    // An unquoted empty field and "" both mean that the row has no ID.
    if (rec.fields[0] && !rec.fields[0]->empty()) {
      const std::optional<std::int64_t> id = ParseId(*rec.fields[0]);
      if (!id) {
        problem(rec.line,
                "the ID \"" + *rec.fields[0] + "\" is not a whole number from -2147483648 to 2147483647");
      } else {
        ids.emplace_back(static_cast<std::int32_t>(*id), rec.line);
        // The file's own IDs raise highest, so the numbered rows come after them as well: with 900
        // the highest in the tables and 1200 in the file, the first row without an ID gets 1201.
        highest = std::max(highest, *id);
        if (kaikki->Available() && HasId(*kaikki, *id, error)) {
          problem(rec.line, "the ID " + std::to_string(*id) + " is already used in kaikki");
        } else if (mode == ImportMode::Append && HasId(omat, *id, error)) {
          problem(rec.line, "the ID " + std::to_string(*id) + " is already in omat");
        }
      }
    } else {
      ++withoutId;
    }
    // Each text is converted to the code table of its language and back; a character that does not
    // survive comes back different.
    for (std::size_t n = 1; n <= data::kLanguageCount; ++n) {
      const Field& w = rec.fields[n];
      if (w && text::CodesToUtf8(text::Utf8ToCodes(*w, PageOf(n)), PageOf(n)) != *w)
        problem(rec.line, ColumnName(n) + " is not UTF-8 or holds a character that its code table lacks");
    }
  }
  if (reader.failed()) return rollBack(FileFailure("cannot read", csvPath, EIO));
  if (error) return rollBack(EngineFailure(error, "cannot read " + dbPath));
  std::sort(ids.begin(), ids.end());
  for (std::size_t k = 1; k < ids.size(); ++k)
    if (ids[k].first == ids[k - 1].first)
      problem(ids[k].second, "the ID " + std::to_string(ids[k].first) + " appears twice");
  ids = {};

  // The rows without an ID are numbered on from the highest; those beyond
  // the last 32-bit number are found in one more reading.
  if (withoutId > kHighestId - highest) {
    std::int64_t next = highest;
    reader.Rewind();
    reader.Next(rec);
    while (reader.Next(rec))
      if (rec.problem.empty() && rec.fields.size() == kFieldCount &&
          (!rec.fields[0] || rec.fields[0]->empty()) && ++next > kHighestId)
        problem(rec.line, "no free ID is left for this row");
  }
  if (!result.problems.empty()) {
    // Repeated and missing IDs were found after the other problems, so the list is put in line
    // order; a stable sort keeps those of one line as they were found.
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const CsvProblem& a, const CsvProblem& b) { return a.line < b.line; });
    result.message = "nothing was imported";
    if (unlisted) result.message += "; " + std::to_string(unlisted) + " more bad rows are not listed";
    return rollBack(result);
  }

  // Second pass: the checked records written in the transaction.
  if (mode == ImportMode::Replace) {
    // Waits until all checks have passed; a later rollback brings the old rows back.
    if (const int rc = omat.DeleteAll(); rc != SQLITE_OK)
      return rollBack(EngineFailure(rc, "cannot empty omat"));
  }
  if (!reader.Rewind()) return rollBack(FileFailure("cannot read", csvPath, errno ? errno : EIO));
  reader.Next(rec);  // the header
  while (reader.Next(rec)) {
    // The file read again is the file checked, unless another program
    // changed it meanwhile.
    const bool hasId = rec.fields.size() == kFieldCount && rec.fields[0] && !rec.fields[0]->empty();
    const std::optional<std::int64_t> id = hasId ? ParseId(*rec.fields[0]) : std::nullopt;
    if (!rec.problem.empty() || rec.fields.size() != kFieldCount || (hasId && !id))
      return rollBack(Failure(0, csvPath + " changed while it was imported; nothing was imported"));
    omat.AddNew();
    if (id) {
      omat.SetField(data::kIdField, *id);
    } else {
      // Numbers follow the order of the file, from the highest ID met in the first pass.
      omat.SetField(data::kIdField, ++highest);
    }
    for (std::size_t n = 1; n <= data::kLanguageCount; ++n)
      if (rec.fields[n]) omat.SetField(ColumnName(n), text::Utf8ToCodes(*rec.fields[n], PageOf(n)));
    if (const int rc = omat.Update(); rc != SQLITE_OK) {
      OwnResult failed = EngineFailure(rc, "cannot write omat");
      failed.message += "; nothing was imported";
      return rollBack(failed);
    }
    ++result.rows;
  }
  // A failed read ends the loop just as the end of the file does; without this test part of the
  // rows would be committed.
  if (reader.failed()) return rollBack(FileFailure("cannot read", csvPath, EIO));
  if (const int rc = db.Commit(); rc != SQLITE_OK) {
    OwnResult failed = EngineFailure(rc, "cannot save omat");
    failed.message += "; nothing was imported";
    return rollBack(failed);
  }
  return result;
}

}  // namespace owncsv
