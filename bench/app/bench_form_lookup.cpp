// SPDX-License-Identifier: GPL-3.0-or-later
// LookUpWord in the main window, the four lists filled (offscreen), against
// the same seeks and walks written directly on SQLite with statements
// prepared once. Each iteration looks up a few hundred words of the default
// dictionary (data/PRO.MDB), timing each lookup, and reports the median.
#include "data/collation.h"
#include "forms/pro/form1.h"
#include "lookup/lookup.h"
#include "platform/fake_clipboard.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/recording_messages.h"
#include "text/codepage.h"
#include "text/entrymarks.h"
#include "text/wordtext.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "state/state.h"
#include "support/time_each_word.h"

namespace {

constexpr int kListLength = 10;
constexpr int kWordCount = 300;
const std::filesystem::path kDataDir = POLYGLOTTA_DATA_DIR;

std::string Column(sqlite3_stmt* s, int c) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
  return text::Utf8ToCodes(t ? t : "", text::CodePage::Western1252);
}

// Finnish words spread over the dictionary; every third one with a capital,
// every fifth cut short so that it is no entry.
std::vector<std::string> PickWords(sqlite3* db) {
  std::vector<std::string> words;
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT kieli1 FROM kaikki WHERE rowid % (1 + (SELECT count(*) FROM kaikki) / ?1) = 0",
                     -1, &s, nullptr);
  sqlite3_bind_int(s, 1, kWordCount);
  while (sqlite3_step(s) == SQLITE_ROW && words.size() < kWordCount) {
    std::string w = text::StripEntryMarks(text::DecodeWord(Column(s, 0)), text::BlankRule::On);
    if (w.empty() || static_cast<unsigned char>(w[0]) <= 32) continue;
    if (words.size() % 3 == 1) w = text::ToUpper(w.substr(0, 1)) + w.substr(1);
    if (words.size() % 5 == 2) w = w.substr(0, (w.size() + 1) / 2);
    words.push_back(std::move(w));
  }
  sqlite3_finalize(s);
  return words;
}

using bench::TimeEachWord;

struct Raw {
  sqlite3* db = nullptr;
  sqlite3_stmt* walk[2] = {nullptr, nullptr};
  std::vector<std::string> words;

  Raw() {
    const std::string path = (kDataDir / "PRO.MDB").string();
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return;
    data::RegisterWordCollations(db);
    // Each table with its word index's own collation, so SQLite walks that index.
    const char* const sqls[2] = {
        "SELECT ID, kieli1, kieli2, kieli3, kieli4 FROM kaikki WHERE kieli1 >= ?1 COLLATE pg_stored_1252 "
        "ORDER BY kieli1 COLLATE pg_stored_1252, rowid LIMIT ?2",
        "SELECT ID, kieli1, kieli2, kieli3, kieli4 FROM omat WHERE kieli1 >= ?1 COLLATE pg_plain_1252 "
        "ORDER BY kieli1 COLLATE pg_plain_1252, rowid LIMIT ?2"};
    for (int t = 0; t < 2; ++t)
      sqlite3_prepare_v3(db, sqls[t], -1, SQLITE_PREPARE_PERSISTENT, &walk[t], nullptr);
    words = PickWords(db);
  }
  ~Raw() {
    for (sqlite3_stmt* s : walk) sqlite3_finalize(s);
    sqlite3_close(db);
  }

  // The rows of both tables in sort order, with the words of four panels.
  std::size_t LookUp(const std::string& typed) {
    struct Row {  // NOLINT(bugprone-reserved-identifier): names in the copy the compiler writes
      std::string sort;
      int id;
      std::string words[4];
    };
    std::vector<Row> rows;
    const std::string key = text::ToLower(typed);
    for (int t = 0; t < 2; ++t) {
      const bool own = t == 1;
      const std::string utf8 =
          text::CodesToUtf8(own ? key : text::EncodeWord(key), text::CodePage::Western1252);
      sqlite3_bind_text(walk[t], 1, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
      sqlite3_bind_int(walk[t], 2, kListLength);
      while (sqlite3_step(walk[t]) == SQLITE_ROW) {
        Row r{{}, sqlite3_column_int(walk[t], 0), {}};
        for (int c = 0; c < 4; ++c) {
          r.words[c] = own ? Column(walk[t], c + 1) + std::string(text::kOwnWordMarker)
                           : text::DecodeWord(Column(walk[t], c + 1));
        }
        r.sort = text::ToLower(own ? Column(walk[t], 1) : r.words[0]);
        rows.push_back(std::move(r));
      }
      sqlite3_reset(walk[t]);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.sort < b.sort; });
    benchmark::DoNotOptimize(rows.data());
    return rows.size();
  }
};

Raw& TheRaw() {
  static Raw raw;
  return raw;
}

void BM_RawSqlite(benchmark::State& state) {
  Raw& raw = TheRaw();
  if (raw.words.empty()) return state.SkipWithError("no data/PRO.MDB");
  TimeEachWord(state, raw.words, [&](const std::string& w) { raw.LookUp(w); });
}

// The data part alone, on the same words: what the window adds is the rest.
void BM_DataPart(benchmark::State& state) {
  Raw& raw = TheRaw();
  if (raw.words.empty()) return state.SkipWithError("no data/PRO.MDB");
  data::Dictionaries dbs;
  if (!data::OpenDictionaryFile(dbs, (kDataDir / "PRO.MDB").string()))
    return state.SkipWithError("PRO.MDB does not open");
  const lookup::PanelLanguages langs{0, 1, 2, 3, 4};
  TimeEachWord(state, raw.words, [&](const std::string& w) {
    auto r = lookup::LookUpWord(*dbs.kaikki, *dbs.omat, langs, 1, w, kListLength);
    benchmark::DoNotOptimize(r);
  });
}

// The main window on the default dictionary and its explanations, shown.
struct ShownWindow {
  program::State program;
  platform::RecordingMessages messages;
  platform::RecordingDialogs dialogs;
  platform::FakeClipboard clipboard;
  std::unique_ptr<forms::Form1> form;

  // False when PRO.MDB does not open.
  bool Open() {
    if (!data::OpenDictionaryFile(program.dbs, (kDataDir / "PRO.MDB").string())) return false;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(kDataDir);
    const bool explanations = data::OpenExplanations(program.dbs);
    std::filesystem::current_path(previous);
    form = std::make_unique<forms::Form1>(program, messages, dialogs, clipboard);
    form->SetExplanationsAvailable(explanations);
    form->show();
    QApplication::processEvents();
    return true;
  }
};

void BM_Form1LookUpWord(benchmark::State& state) {
  Raw& raw = TheRaw();
  if (raw.words.empty()) return state.SkipWithError("no data/PRO.MDB");
  ShownWindow window;
  if (!window.Open()) return state.SkipWithError("PRO.MDB does not open");
  forms::Form1& form = *window.form;
  TimeEachWord(state, raw.words, [&](const std::string& w) {
    form.Sana(1)->setText(forms::Form1::ToWidgetText(w));
    form.LookUpWord(1);
  });
  state.counters["rows"] = form.Lista(1)->count();
}

// The three side by side: for every word the raw statements, the data part
// and the window, in turn (the order rotates from word to word), so that a
// busy machine weighs on all three alike. Counters: the medians per lookup
// in microseconds and their ratios to the raw statements.
void BM_SideBySide(benchmark::State& state) {
  Raw& raw = TheRaw();
  if (raw.words.empty()) return state.SkipWithError("no data/PRO.MDB");
  data::Dictionaries dbs;
  ShownWindow window;
  if (!data::OpenDictionaryFile(dbs, (kDataDir / "PRO.MDB").string()) || !window.Open())
    return state.SkipWithError("PRO.MDB does not open");
  forms::Form1& form = *window.form;
  const lookup::PanelLanguages langs{0, 1, 2, 3, 4};

  const std::size_t n = raw.words.size();
  std::vector<double> times[3];
  for (auto& t : times) t.reserve(n * 8);
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark loop's idiom
    const std::size_t first = times[2].size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::string& w = raw.words[i];
      for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t which = (i + k) % 3;
        const auto t0 = std::chrono::steady_clock::now();
        if (which == 0) {
          raw.LookUp(w);
        } else if (which == 1) {
          auto r = lookup::LookUpWord(*dbs.kaikki, *dbs.omat, langs, 1, w, kListLength);
          benchmark::DoNotOptimize(r);
        } else {
          form.Sana(1)->setText(forms::Form1::ToWidgetText(w));
          form.LookUpWord(1);
        }
        times[which].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
      }
    }
    // The iteration's time: the window's mean per lookup.
    double sum = 0;
    for (std::size_t j = first; j < times[2].size(); ++j) sum += times[2][j];
    state.SetIterationTime(sum / static_cast<double>(n));
  }
  double median[3];
  for (int k = 0; k < 3; ++k) {
    auto& t = times[k];
    std::nth_element(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(t.size() / 2), t.end());
    median[k] = t[t.size() / 2] * 1e6;
  }
  state.counters["raw_us"] = median[0];
  state.counters["data_us"] = median[1];
  state.counters["window_us"] = median[2];
  state.counters["data_ratio"] = median[1] / median[0];
  state.counters["window_ratio"] = median[2] / median[0];
}

BENCHMARK(BM_SideBySide)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);
BENCHMARK(BM_RawSqlite)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_DataPart)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_Form1LookUpWord)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
