// SPDX-License-Identifier: GPL-3.0-or-later
// A seek and a walk of 20 rows on the word index of kaikki, through the
// adapter and with raw SQLite statements prepared once, in the same run.
// Both read the same fields (ID and kieli1..kieli4) and turn the texts into
// the program's codes, as the lookup does.
//
// The database: the first argument left after the benchmark's own flags,
// else $POLYGLOTTA_BENCH_DB, else data/PRO.MDB of the source tree; when that
// is missing, a synthetic one of 50,000 rows in a temporary folder.
//
//   bench_data [--benchmark_repetitions=5] [PRO.MDB]
#include "data/collation.h"
#include "data/database.h"
#include "data/schema.h"
#include "text/codepage.h"

#include <stdlib.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int kWalk = 20;
// An upper bound, not a promise: a dictionary with fewer words in kieli1 gives fewer keys, and the
// benchmarks cycle through what there is.
constexpr std::size_t kKeyCount = 500;
constexpr int kSyntheticRows = 50000;

std::string g_path;
// Stays empty unless main makes a synthetic dictionary; main deletes the folder only when this is
// set, so the folder of a real dictionary is left alone.
std::filesystem::path g_tempDir;
std::vector<std::string> g_keys;  // stored-form keys, as the program's codes

// Fills kaikki with random words and leaves omat empty. The generator's seed is fixed, so each run
// gets the same rows.
void MakeSynthetic(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite keeps collations per connection, so they are registered here before any SQL that may
  // name them.
  data::RegisterWordCollations(db);
  sqlite3_exec(db, (data::WordTableSql("kaikki") + data::WordTableSql("omat")).c_str(), nullptr, nullptr,
               nullptr);
  // One transaction around all the inserts; otherwise SQLite would commit each of the 50,000 rows
  // separately.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO kaikki VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &s, nullptr);
  std::mt19937 rng(42);
  // Single-byte codes, not UTF-8: the last two are ä and ö in code page 1252, and the same bytes
  // become д and ц when column 6 is converted from 1251.
  const std::string letters = "abcdefghijklmnoprstuvy\xe4\xf6";
  for (int i = 1; i <= kSyntheticRows; ++i) {
    sqlite3_bind_int(s, 1, i);
    // Parameter 1 is the ID, so the word of language n goes to parameter n + 1; the seven
    // placeholders above leave room for six languages.
    for (int n = 1; n <= data::kLanguageCount; ++n) {
      std::string w;
      const std::size_t len = 3 + rng() % 8;
      for (std::size_t k = 0; k < len; ++k) w += letters[rng() % letters.size()];
      const std::string utf8 =
          text::CodesToUtf8(w, n == 6 ? text::CodePage::Cyrillic1251 : text::CodePage::Western1252);
      // SQLITE_TRANSIENT makes SQLite copy the text, because utf8 is gone before the row is
      // stepped.
      sqlite3_bind_text(s, n + 1, utf8.c_str(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    }
    sqlite3_step(s);
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Keys spread over the index: the words of every k-th row by ID, some cut
// short so that the "=" seek misses and the ">" seek follows.
void PickKeys() {
  sqlite3* db = nullptr;
  sqlite3_open_v2(g_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT kieli1 FROM kaikki WHERE kieli1 IS NOT NULL ORDER BY ID", -1, &s, nullptr);
  std::vector<std::string> all;
  // The query leaves out NULLs, as a std::string must not be built from a null pointer.
  while (sqlite3_step(s) == SQLITE_ROW)
    all.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  sqlite3_close(db);
  // With 50,000 words the step is 100 and gives 500 keys; with 300 words the division gives 0, and
  // the minimum of 1 keeps the loop below moving.
  const std::size_t step = std::max<std::size_t>(all.size() / kKeyCount, 1);
  for (std::size_t i = 0; i < all.size() && g_keys.size() < kKeyCount; i += step) {
    std::string key = text::Utf8ToCodes(all[i], text::CodePage::Western1252);
    // Every fourth key loses its last code. This happens after the conversion to single-byte
    // codes, so no UTF-8 sequence is split, and at least two codes remain.
    if (g_keys.size() % 4 == 3 && key.size() > 2) key.pop_back();
    g_keys.push_back(key);
  }
}

void AdapterSeekWalk(benchmark::State& state) {
  int error = 0;
  auto db = data::Database::Open(g_path, data::OpenMode::SharedReadWrite, error);
  if (!db) db = data::Database::Open(g_path, data::OpenMode::ExclusiveReadOnly, error);
  if (!db) return state.SkipWithError("cannot open the database");
  auto kaikki = db->OpenTable("kaikki");
  const int walk = static_cast<int>(state.range(0));
  std::size_t k = 0, rows = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's idiom
    const std::string& key = g_keys[k++ % g_keys.size()];
    // Going to ID and back to Kieli1 puts the change of index inside every timed iteration.
    kaikki->SetIndex("ID");
    kaikki->SetIndex("Kieli1");
    kaikki->Seek(data::SeekOp::Equal, key);
    if (kaikki->NoMatch() && walk > 0) kaikki->Seek(data::SeekOp::Greater, key);
    // The i == 0 test allows one pass even when walk is 0, so a row selection still reads its row;
    // otherwise at most walk rows are read, fewer at the end of the table.
    for (int i = 0; i == 0 || (i < walk && !kaikki->Eof()); ++i) {
      if (kaikki->Eof()) break;
      benchmark::DoNotOptimize(kaikki->IntField("ID"));
      benchmark::DoNotOptimize(kaikki->Field("kieli1"));
      benchmark::DoNotOptimize(kaikki->Field("kieli2"));
      benchmark::DoNotOptimize(kaikki->Field("kieli3"));
      benchmark::DoNotOptimize(kaikki->Field("kieli4"));
      ++rows;
      kaikki->MoveNext();
    }
  }
  state.counters["rows/seek"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}

// The text is fetched before its byte count, so the count is that of the UTF-8 form. A NULL column
// gives an empty string.
std::string Text(sqlite3_stmt* s, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return text::Utf8ToCodes(
      std::string_view(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(s, col))),
      text::CodePage::Western1252);
}

void RawSeekWalk(benchmark::State& state) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(g_path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return state.SkipWithError("cannot open the database");
  // Column 5 says whether the row equals the key, so the one ">=" statement can stand for the "="
  // seek and reveal a miss.
  const char* cols = "SELECT ID, kieli1, kieli2, kieli3, kieli4, kieli1 = ?1 COLLATE NOCASE FROM kaikki ";
  sqlite3_stmt* ge = nullptr;
  sqlite3_stmt* gt = nullptr;
  sqlite3_prepare_v3(
      db,
      (std::string(cols) + "WHERE kieli1 >= ?1 COLLATE NOCASE ORDER BY kieli1 COLLATE NOCASE, rowid LIMIT ?2")
          .c_str(),
      -1, SQLITE_PREPARE_PERSISTENT, &ge, nullptr);
  sqlite3_prepare_v3(
      db,
      (std::string(cols) + "WHERE kieli1 > ?1 COLLATE NOCASE ORDER BY kieli1 COLLATE NOCASE, rowid LIMIT ?2")
          .c_str(),
      -1, SQLITE_PREPARE_PERSISTENT, &gt, nullptr);
  const int walk = static_cast<int>(state.range(0));
  std::size_t k = 0, rows = 0;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's idiom
    const std::string utf8 = text::CodesToUtf8(g_keys[k++ % g_keys.size()], text::CodePage::Western1252);
    sqlite3_stmt* s = ge;
    // SQLITE_STATIC makes no copy: utf8 must outlive the steps of this iteration, and the next one
    // binds anew before stepping.
    sqlite3_bind_text(s, 1, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    // At least 1, since LIMIT 0 would return no row for the "=" seek alone.
    sqlite3_bind_int(s, 2, std::max(walk, 1));
    int rc = sqlite3_step(s);
    // The first row lies beyond the key, so the "=" seek missed. A walk then seeks again with ">",
    // matching the adapter's second seek; with walk 0 nothing is read.
    if (rc == SQLITE_ROW && sqlite3_column_int(s, 5) == 0) {
      sqlite3_reset(s);
      if (walk == 0) continue;
      s = gt;
      sqlite3_bind_text(s, 1, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
      sqlite3_bind_int(s, 2, walk);
      rc = sqlite3_step(s);
    }
    for (; rc == SQLITE_ROW; rc = sqlite3_step(s)) {
      benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
      benchmark::DoNotOptimize(Text(s, 1));
      benchmark::DoNotOptimize(Text(s, 2));
      benchmark::DoNotOptimize(Text(s, 3));
      benchmark::DoNotOptimize(Text(s, 4));
      ++rows;
    }
    // A statement that has been stepped must be reset before new values can be bound to it.
    sqlite3_reset(s);
  }
  // Both statements go first; sqlite3_close refuses to close a connection that still has
  // unfinalized ones.
  sqlite3_finalize(ge);
  sqlite3_finalize(gt);
  sqlite3_close(db);
  state.counters["rows/seek"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}

}  // namespace

// Arg: rows walked after the seek; 0 is the "=" seek alone of a row selection.
BENCHMARK(AdapterSeekWalk)->Arg(kWalk)->Arg(10)->Arg(0);
// The same arguments as the adapter's, so the results compare pair by pair; equal rows/seek
// counters show that both read the same number of rows.
BENCHMARK(RawSeekWalk)->Arg(kWalk)->Arg(10)->Arg(0);

int main(int argc, char** argv) {
  // Removes the benchmark's own flags from argv, so what is left in argv[1] is the path.
  benchmark::Initialize(&argc, argv);
  if (argc > 1) {
    g_path = argv[1];
  } else if (const char* env = std::getenv("POLYGLOTTA_BENCH_DB"); env && *env) {
    g_path = env;
  } else {
    g_path = std::string(POLYGLOTTA_RUN_DIR) + "/" + data::kDictionaryFile;
  }
  if (!std::filesystem::exists(g_path)) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "polyglotta-bench-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's, hence the writable string.
    if (!mkdtemp(tmpl.data())) return 1;
    g_tempDir = tmpl;
    g_path = (g_tempDir / data::kDictionaryFile).string();
    MakeSynthetic(g_path);
    std::cerr << "synthetic dictionary of " << kSyntheticRows << " rows\n";
  }
  std::cerr << "dictionary: " << g_path << "\n";
  PickKeys();
  // Both benchmarks take a remainder by the number of keys, so an empty list must not reach them.
  if (g_keys.empty()) {
    std::cerr << "the dictionary has no words in kieli1\n";
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_tempDir.empty()) std::filesystem::remove_all(g_tempDir);
  return 0;
}
