// SPDX-License-Identifier: GPL-3.0-or-later
// LookUpWord's data part against the same seeks and walks written directly
// on SQLite with statements prepared once. Each iteration looks up every word
// of a fixed set of a few hundred, timing each lookup, and reports the median
// per lookup.
//
// The dictionary is opened as the program opens it, shared read-write;
// --exclusive opens it read-only with its lock held, as polyglotta-lookup
// does. It is data/PRO.MDB of the source tree when it exists, otherwise
// a synthetic one of 50,000 entries and 500 own words written to a temporary
// folder.
#include "data/database.h"
#include "lookup/lookup.h"
#include "text/codepage.h"
#include "text/entrymarks.h"
#include "text/wordorder.h"
#include "text/wordtext.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "support/dictionary_files.h"
#include "support/time_each_word.h"

namespace {

constexpr int kListLength = 10;
bool gExclusive = false;  // --exclusive: open read-only and hold the lock, as polyglotta-lookup does
constexpr std::size_t kWordCount = 300;
const lookup::PanelLanguages kLangs{0, 1, 2, 3, 4};

std::string Syllables(std::mt19937& rng, const std::vector<std::string>& parts, int count) {
  std::string w;
  for (int i = 0; i < count; ++i) w += parts[rng() % parts.size()];
  return w;
}

// Words that look like the real ones: syllables of each language, some
// homonym digits and grammar marks, Russian in code page 1251.
void MakeSynthetic(const std::string& path) {
  std::mt19937 rng(1234);
  const std::vector<std::string> fi{"ta",  "lo", "kis", "sa", "ma",  "ja", "pu",    "u",  "vi", "es",
                                    "kuu", "si", "ruo", "ka", "lai", "va", "\xe4i", "ti", "ly", "h\xf6"};
  const std::vector<std::string> en{"ho", "use", "tree", "wa", "ter", "ship", "food", "ing", "ly", "be"};
  const std::vector<std::string> sv{"hu", "s", "tr\xe4", "d", "vat", "ten", "sk", "epp", "mat", "\xe5n"};
  const std::vector<std::string> de{"Ha", "us", "Bau", "m", "Was", "ser", "Sch", "iff", "Ess", "en"};
  const std::vector<std::string> et{"ma", "ja", "pu", "u", "vesi", "la", "ev", "toit", "\xf5", "un"};
  const std::vector<std::string> ru{"\xe4\xee", "\xec",     "\xe4\xe5", "\xf0\xe5", "\xe2\xee",
                                    "\xe4\xe0", "\xea\xee", "\xf0\xe0", "\xe1\xeb", "\xff"};
  const std::vector<std::string> marks{"", "", "", "", "", "", " 2", " m", "-t", " -en"};
  std::vector<fixture::Entry> kaikki, omat;
  kaikki.reserve(50000);
  for (int i = 0; i < 50000; ++i) {
    const int n = 2 + static_cast<int>(rng() % 3);
    kaikki.push_back(
        {i + 1,
         {Syllables(rng, fi, n) + marks[rng() % marks.size()], Syllables(rng, en, n), Syllables(rng, sv, n),
          Syllables(rng, de, n), Syllables(rng, et, n), Syllables(rng, ru, n)}});
  }
  for (int i = 0; i < 500; ++i) {
    const int n = 2 + static_cast<int>(rng() % 3);
    omat.push_back({100000 + i,
                    {Syllables(rng, fi, n), Syllables(rng, en, n), Syllables(rng, sv, n),
                     Syllables(rng, de, n), Syllables(rng, et, n), Syllables(rng, ru, n)}});
  }
  fixture::MakeDictionary(path, kaikki, omat);
}

// The words looked up: Finnish words of the dictionary (every k-th by ID),
// some with a capital, some cut short (no exact match), some own words.
std::vector<std::string> PickWords(sqlite3* db) {
  std::vector<std::string> words;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM kaikki", -1, &s, nullptr);
  sqlite3_step(s);
  const std::int64_t count = std::max<std::int64_t>(sqlite3_column_int64(s, 0), 1);
  sqlite3_finalize(s);
  const std::int64_t step = std::max<std::int64_t>(count / static_cast<std::int64_t>(kWordCount), 1);
  sqlite3_prepare_v2(db, "SELECT kieli1 FROM kaikki WHERE rowid % ?1 = 0 LIMIT ?2", -1, &s, nullptr);
  sqlite3_bind_int64(s, 1, step);
  sqlite3_bind_int64(s, 2, static_cast<std::int64_t>(kWordCount) * 9 / 10);
  while (sqlite3_step(s) == SQLITE_ROW) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string w = text::StripEntryMarks(
        text::DecodeWord(text::Utf8ToCodes(t ? t : "", text::CodePage::Western1252)), text::BlankRule::On);
    if (w.empty()) continue;
    switch (words.size() % 6) {
      case 1:
        w = text::ToUpper(w.substr(0, 1)) + w.substr(1);
        break;
      case 2:
        w = w.substr(0, (w.size() + 1) / 2);
        break;
      default:
        break;
    }
    words.push_back(std::move(w));
  }
  sqlite3_finalize(s);
  sqlite3_prepare_v2(db, "SELECT kieli1 FROM omat LIMIT ?1", -1, &s, nullptr);
  sqlite3_bind_int64(s, 1, static_cast<std::int64_t>(kWordCount) - static_cast<std::int64_t>(words.size()));
  while (sqlite3_step(s) == SQLITE_ROW) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    words.push_back(text::Utf8ToCodes(t ? t : "", text::CodePage::Western1252));
  }
  sqlite3_finalize(s);
  return words;
}

struct Fixture {
  fixture::TempDir dir;
  std::string path;
  std::unique_ptr<data::Database> db;
  std::unique_ptr<data::Table> kaikki, omat;
  std::vector<std::string> words;

  Fixture() {
    const std::filesystem::path shipped = std::filesystem::path(POLYGLOTTA_SOURCE_DIR) / "data" / "PRO.MDB";
    if (std::filesystem::exists(shipped)) {
      path = shipped.string();
    } else {
      path = (dir.path() / "PRO.MDB").string();
      MakeSynthetic(path);
    }
    int error = 0;
    // The program's own order: shared read-write, else exclusive read-only.
    if (!gExclusive) db = data::Database::Open(path, data::OpenMode::SharedReadWrite, error);
    if (!db) db = data::Database::Open(path, data::OpenMode::ExclusiveReadOnly, error);
    if (!db) return;
    kaikki = db->OpenTable("kaikki");
    omat = db->OpenTable("omat");
    words = PickWords(db->handle());
  }
};

Fixture& TheFixture() {
  static Fixture f;
  return f;
}

using bench::TimeEachWord;

void BM_LookUpWord(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.db || f.words.empty()) return state.SkipWithError("no dictionary");
  TimeEachWord(state, f.words, [&](const std::string& w) {
    return lookup::LookUpWord(*f.kaikki, *f.omat, kLangs, 1, w, kListLength);
  });
}

// The yardstick: the same result from two statements prepared once, one per
// table, each reading the first kListLength rows at or after the key in the
// word index's order (the seek "=" then ">" and the walk in one).
class RawLookup {
 public:
  explicit RawLookup(sqlite3* db) {
    // Each table with its word index's own collation, so SQLite walks that index.
    const char* const sqls[2] = {
        "SELECT ID, kieli1, kieli2, kieli3, kieli4 FROM kaikki WHERE kieli1 >= ?1 COLLATE pg_stored_1252 "
        "ORDER BY kieli1 COLLATE pg_stored_1252, rowid LIMIT ?2",
        "SELECT ID, kieli1, kieli2, kieli3, kieli4 FROM omat WHERE kieli1 >= ?1 COLLATE pg_plain_1252 "
        "ORDER BY kieli1 COLLATE pg_plain_1252, rowid LIMIT ?2"};
    for (int t = 0; t < 2; ++t)
      sqlite3_prepare_v3(db, sqls[t], -1, SQLITE_PREPARE_PERSISTENT, &stmts_[t], nullptr);
  }
  ~RawLookup() {
    for (sqlite3_stmt* s : stmts_) sqlite3_finalize(s);
  }

  lookup::LookupResult operator()(std::string_view typed) {
    lookup::LookupResult r;
    const std::string key = text::ToLower(typed);
    r.rows.reserve(2 * kListLength);
    Walk(1, key, true, r);
    Walk(0, text::EncodeWord(key), false, r);
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(r.rows.size());
    for (std::size_t i = 0; i < r.rows.size(); ++i) keys.emplace_back(text::ToLower(r.rows[i].sortText), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
      return text::CompareFoldedWords(a.first, b.first) < 0;
    });
    std::vector<lookup::ResultRow> sorted;
    sorted.reserve(keys.size());
    for (auto& k : keys) sorted.push_back(std::move(r.rows[k.second]));
    r.rows = std::move(sorted);
    const std::string first = r.rows.empty() ? std::string() : text::ToLower(r.rows[0].panels[1]);
    r.exactMatch = key == text::StripEntryMarks(first, text::BlankRule::On);
    for (std::size_t i = 1; i <= 4; ++i)
      r.wordBoxes[i] = i == 1 ? key : !r.exactMatch ? "?" : r.rows.empty() ? "" : r.rows[0].panels[i];
    if (r.exactMatch && !r.rows.empty()) r.currentEntryId = r.rows[0].id;
    return r;
  }

 private:
  void Walk(int t, const std::string& codes, bool own, lookup::LookupResult& r) {
    sqlite3_stmt* s = stmts_[t];
    const std::string utf8 = text::CodesToUtf8(codes, text::CodePage::Western1252);
    sqlite3_bind_text(s, 1, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, kListLength);
    bool firstRow = true;
    while (sqlite3_step(s) == SQLITE_ROW) {
      lookup::ResultRow row;
      row.own = own;
      row.id = sqlite3_column_int(s, 0);
      for (int c = 0; c < 4; ++c) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, c + 1));
        std::string w = text::Utf8ToCodes(p ? p : "", text::CodePage::Western1252);
        row.panels[static_cast<std::size_t>(c) + 1] = own ? std::move(w) : text::DecodeWord(w);
      }
      if (own && firstRow && !(codes <= text::ToLower(row.panels[1])))
        break;  // the check on the first own row
      firstRow = false;
      row.sortText = row.panels[1];
      if (own)
        for (std::size_t i = 1; i < row.panels.size(); ++i) row.panels[i] += text::kOwnWordMarker;
      r.rows.push_back(std::move(row));
    }
    sqlite3_reset(s);
  }

  sqlite3_stmt* stmts_[2] = {nullptr, nullptr};
};

void BM_RawSqlite(benchmark::State& state) {
  Fixture& f = TheFixture();
  if (!f.db || f.words.empty()) return state.SkipWithError("no dictionary");
  RawLookup raw(f.db->handle());
  // The yardstick must do the same work: the same rows for every word.
  for (const std::string& w : f.words) {
    const lookup::LookupResult want = lookup::LookUpWord(*f.kaikki, *f.omat, kLangs, 1, w, kListLength);
    const lookup::LookupResult got = raw(w);
    bool same = got.rows.size() == want.rows.size() && got.wordBoxes == want.wordBoxes &&
                got.currentEntryId == want.currentEntryId;
    for (std::size_t i = 0; same && i < got.rows.size(); ++i)
      same = got.rows[i].id == want.rows[i].id && got.rows[i].panels == want.rows[i].panels;
    if (!same) return state.SkipWithError(("the raw lookup differs for " + w).c_str());
  }
  TimeEachWord(state, f.words, [&](const std::string& w) { return raw(w); });
}

BENCHMARK(BM_LookUpWord)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5);
BENCHMARK(BM_RawSqlite)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--exclusive") {
      std::fprintf(stderr, "usage: bench_lookup [benchmark options] [--exclusive]\n");
      return 2;
    }
    gExclusive = true;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
