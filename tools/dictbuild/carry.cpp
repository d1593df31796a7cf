// SPDX-License-Identifier: GPL-3.0-or-later
#include "carry.h"

#include "data/collation.h"
#include "data/schema.h"
#include "text/codepage.h"
#include "text/wordtext.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sqlite3.h>
#include <unordered_map>

#include "sqlite_handles.h"

namespace dictbuild {
namespace {

namespace fs = std::filesystem;

bool OpenOld(const fs::path& path, Db& db, std::string& error) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  db.reset(raw);
  if (rc == SQLITE_OK) rc = data::RegisterWordCollations(raw);
  // Opening is lazy: read the schema now, so a file that is no database fails here.
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    error = path.string() + ": " + (raw != nullptr ? sqlite3_errmsg(raw) : "cannot open") +
            "; it is left as it is (move it away to build a new dictionary without it)";
    return false;
  }
  return true;
}

bool Prepare(sqlite3* db, const std::string& sql, Stmt& stmt) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
  stmt.reset(raw);
  return rc == SQLITE_OK;
}

bool HasTable(sqlite3* db, const char* name) {
  Stmt s;
  if (!Prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", s))
    return false;
  sqlite3_bind_text(s.get(), 1, name, -1, SQLITE_STATIC);
  return sqlite3_step(s.get()) == SQLITE_ROW;
}

std::string Text(sqlite3_stmt* s, int col) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  return t == nullptr ? std::string()
                      : std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
}

bool Fail(sqlite3* db, const fs::path& path, std::string& error) {
  error = path.string() + ": " + sqlite3_errmsg(db) + "; it is left as it is";
  return false;
}

std::string Joined(const FieldTexts& f) {
  std::string k;
  for (const std::string& w : f) k += w + '\x1F';
  return k;
}

// A field without its homonym digit: digits change when other entries of the
// same word come or go.
std::string WithoutDigit(const std::string& w) {
  if (w.size() >= 3 && w[w.size() - 2] == ' ' && w.back() >= '1' && w.back() <= '9')
    return w.substr(0, w.size() - 2);
  return w;
}

FieldTexts WithoutDigits(FieldTexts f) {
  for (std::string& w : f) w = WithoutDigit(w);
  return f;
}

std::string CoreKey(const FieldTexts& f) {
  return WithoutDigit(f[kFi]) + '\x1F' + WithoutDigit(f[kEn]) + '\x1F' + WithoutDigit(f[kSv]) + '\x1F' +
         WithoutDigit(f[kDe]);
}

std::uint64_t Hash64(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + '"';
}

}  // namespace

std::int64_t ExplanationHash(const std::string& stored) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : stored) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return static_cast<std::int64_t>(h);
}

std::string StoredExplanation(const std::string& text) {
  return text::CodesToUtf8(text::Utf8ToCodes(text, text::CodePage::Western1252), text::CodePage::Western1252);
}

bool CarryOver(const std::string& dir, const std::vector<FieldTexts>& rows,
               const std::vector<std::string>& explanations, Carried& out, std::string& error) {
  out = Carried{};
  const fs::path word_path = fs::path(dir) / data::kDictionaryFile;
  const fs::path expl_path = fs::path(dir) / data::kExplanationFile;
  if (!fs::exists(word_path) && !fs::exists(expl_path)) return true;

  Db words;
  if (fs::exists(word_path)) {
    out.had_files = true;
    if (!OpenOld(word_path, words, error)) return false;
  }
  sqlite3* w = words.get();
  Stmt s;
  std::map<std::int64_t, std::int64_t> record;
  if (w != nullptr) {
    if (Prepare(w, "PRAGMA user_version", s) && sqlite3_step(s.get()) == SQLITE_ROW)
      out.edition = sqlite3_column_int(s.get(), 0);
    if (HasTable(w, "omat")) {
      if (!Prepare(
              w, "SELECT ID, kieli1, kieli2, kieli3, kieli4, kieli5, kieli6 FROM omat ORDER BY ID, rowid", s))
        return Fail(w, word_path, error);
      int rc;
      while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        OwnWord o;
        o.id = sqlite3_column_int64(s.get(), 0);
        for (std::size_t l = 0; l < kLangs; ++l) {
          o.null[l] = sqlite3_column_type(s.get(), static_cast<int>(l + 1)) == SQLITE_NULL;
          o.fields[l] = Text(s.get(), static_cast<int>(l + 1));
        }
        out.own.push_back(std::move(o));
      }
      if (rc != SQLITE_DONE) return Fail(w, word_path, error);
    }
    if (HasTable(w, "kirjoitetut")) {
      out.had_record = true;
      if (!Prepare(w, "SELECT numero, tiiviste FROM kirjoitetut", s)) return Fail(w, word_path, error);
      while (sqlite3_step(s.get()) == SQLITE_ROW)
        record.emplace(sqlite3_column_int64(s.get(), 0), sqlite3_column_int64(s.get(), 1));
    }
  }

  // Own words keep their numbers at or above the bound; the others, and the
  // second of two with one number, get the next free numbers above it.
  std::unordered_map<std::int64_t, std::int64_t> own_renumber;  // old own number -> new one
  {
    std::set<std::int64_t> used;
    for (const OwnWord& o : out.own)
      if (o.id >= kOwnIdBase) used.insert(o.id);
    std::int64_t next = used.empty() ? kOwnIdBase : *used.rbegin() + 1;
    std::set<std::int64_t> taken;
    for (OwnWord& o : out.own) {
      const std::int64_t old = o.id;
      if (o.id < kOwnIdBase || !taken.insert(o.id).second) {
        o.id = next++;
        taken.insert(o.id);
        out.renumbered.emplace_back(old, o.id);
      }
      own_renumber.emplace(old, o.id);  // the first own word of a number takes its explanation
    }
  }

  // The explanations that may be the user's: an own word's, one without a
  // record or whose text lost its recorded hash, every one when there is no
  // record. Only their entries are read from the old kaikki.
  struct Candidate {
    std::int64_t number;
    std::string text;
    bool second = false;  // a later row of its number: the CSV, whatever it holds
  };
  std::vector<Candidate> candidates;
  if (fs::exists(expl_path)) {
    Db expl;
    if (!OpenOld(expl_path, expl, error)) return false;
    if (HasTable(expl.get(), "selitys")) {
      if (!Prepare(expl.get(), "SELECT numero, selitys FROM selitys ORDER BY numero, rowid", s))
        return Fail(expl.get(), expl_path, error);
      std::set<std::int64_t> seen;
      int rc;
      while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        const std::int64_t number = sqlite3_column_int64(s.get(), 0);
        std::string text = Text(s.get(), 1);
        if (text.empty()) continue;  // counts as no explanation
        // The program reads the first row of a number only; a later one is kept in the CSV.
        if (!seen.insert(number).second) {
          candidates.push_back({number, std::move(text), true});
          continue;
        }
        if (const auto own = own_renumber.find(number); own != own_renumber.end()) {
          // A number of an own word is that word's: the table does not say which
          // table a number came from, and an own word's explanation must not show
          // on a dictionary entry.
          out.explanations[own->second] = std::move(text);
          continue;
        }
        if (out.had_record) {
          const auto r = record.find(number);
          if (r != record.end() && r->second == ExplanationHash(text)) continue;
        }
        candidates.push_back({number, std::move(text)});
      }
      if (rc != SQLITE_DONE) return Fail(expl.get(), expl_path, error);
    }
  }
  record.clear();
  if (candidates.empty()) return true;

  std::unordered_map<std::int64_t, FieldTexts> old_entries;
  if (w != nullptr && HasTable(w, "kaikki")) {
    std::set<std::int64_t> wanted;
    for (const Candidate& c : candidates) wanted.insert(c.number);
    if (!Prepare(w, "SELECT ID, kieli1, kieli2, kieli3, kieli4, kieli5, kieli6 FROM kaikki", s))
      return Fail(w, word_path, error);
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      const std::int64_t id = sqlite3_column_int64(s.get(), 0);
      if (!wanted.count(id)) continue;
      FieldTexts f;
      for (std::size_t l = 0; l < kLangs; ++l)
        f[l] = text::CodesToUtf8(
            text::DecodeWord(text::Utf8ToCodes(Text(s.get(), static_cast<int>(l + 1)), PageOf(l))),
            PageOf(l));
      old_entries.emplace(id, std::move(f));
    }
    if (rc != SQLITE_DONE) return Fail(w, word_path, error);
  }

  // The new rows by their words, as hashes; a hash that two rows share places nothing.
  constexpr std::int64_t kShared = -1;
  std::unordered_map<std::uint64_t, std::int64_t> exact, loose, core;
  auto note = [&](std::unordered_map<std::uint64_t, std::int64_t>& index, const std::string& key,
                  std::int64_t id) {
    const auto [it, fresh] = index.emplace(Hash64(key), id);
    if (!fresh && it->second != id) it->second = kShared;
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto id = static_cast<std::int64_t>(i + 1);
    exact.emplace(Hash64(Joined(rows[i])), id);
    note(loose, Joined(WithoutDigits(rows[i])), id);
    note(core, CoreKey(rows[i]), id);
  }
  auto place = [&](const FieldTexts& f) -> std::int64_t {
    if (const auto it = exact.find(Hash64(Joined(f))); it != exact.end()) return it->second;
    for (const auto& [index, key] :
         {std::pair{&loose, Joined(WithoutDigits(f))}, std::pair{&core, CoreKey(f)}})
      if (const auto it = index->find(Hash64(key)); it != index->end() && it->second != kShared)
        return it->second;
    return 0;
  };

  // Without a record: the texts this build writes for each Finnish word. An
  // old text that is one of them is in the new files already, on an entry of
  // the same word, so it is taken as the old build's.
  std::unordered_map<std::uint64_t, std::set<std::uint64_t>> built_for_word;
  if (!out.had_record)
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (!explanations[i].empty())
        built_for_word[Hash64(WithoutDigit(rows[i][kFi]))].insert(Hash64(StoredExplanation(explanations[i])));

  for (Candidate& c : candidates) {
    const auto entry = old_entries.find(c.number);
    if (entry != old_entries.end() && !c.second) {
      if (!out.had_record) {
        const auto built = built_for_word.find(Hash64(WithoutDigit(entry->second[kFi])));
        if (built != built_for_word.end() && built->second.count(Hash64(c.text))) continue;
      }
      const std::int64_t target = place(entry->second);
      if (target > 0 && !out.explanations.count(target)) {
        out.explanations[target] = std::move(c.text);
        ++out.placed_on_entries;
        continue;
      }
    }
    out.unplaced.push_back(
        {c.number, entry != old_entries.end() ? entry->second : FieldTexts{}, std::move(c.text)});
  }
  std::sort(out.unplaced.begin(), out.unplaced.end(),
            [](const Unplaced& a, const Unplaced& b) { return a.number < b.number; });
  return true;
}

bool WriteUnplaced(const std::string& dir, const std::vector<Unplaced>& unplaced, std::string& path,
                   std::string& error) {
  fs::path p = fs::path(dir) / kUnplacedFile;
  for (int n = 2; fs::exists(p); ++n)
    p = fs::path(dir) / ("unplaced-explanations-" + std::to_string(n) + ".csv");
  std::ofstream f(p, std::ios::binary);
  f << "numero,kieli1,kieli2,kieli3,kieli4,kieli5,kieli6,selitys\r\n";
  for (const Unplaced& u : unplaced) {
    f << u.number;
    for (const std::string& w : u.words) f << ',' << CsvField(w);
    f << ',' << CsvField(u.text) << "\r\n";
  }
  f.close();
  if (!f) {
    error = "cannot write " + p.string();
    return false;
  }
  path = p.string();
  return true;
}

}  // namespace dictbuild
