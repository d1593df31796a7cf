// SPDX-License-Identifier: GPL-3.0-or-later
#include "writer.h"

#include "data/collation.h"
#include "data/schema.h"
#include "data/sql.h"
#include "text/codepage.h"
#include "text/entrymarks.h"
#include "text/wordtext.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sqlite3.h>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "sqlite_handles.h"

namespace dictbuild {
namespace {

namespace fs = std::filesystem;

bool Exec(sqlite3* db, const std::string& sql, std::string& error) {
  if (data::Exec(db, sql) == SQLITE_OK) return true;
  error = sqlite3_errmsg(db);
  return false;
}

bool Open(const std::string& path, int flags, Db& db, std::string& error) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  db.reset(raw);
  // The word indexes are made and filled in the program's word collations.
  if (rc == SQLITE_OK) rc = data::RegisterWordCollations(raw);
  if (rc != SQLITE_OK) {
    error = path + ": " + (raw != nullptr ? sqlite3_errmsg(raw) : "cannot open");
    return false;
  }
  return true;
}

bool Prepare(sqlite3* db, const char* sql, Stmt& stmt, std::string& error) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  stmt.reset(raw);
  return true;
}

void BindText(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

bool Step(sqlite3* db, sqlite3_stmt* s, std::string& error) {
  if (sqlite3_step(s) != SQLITE_DONE) {
    error = sqlite3_errmsg(db);
    return false;
  }
  sqlite3_reset(s);
  return true;
}

// The statements of a schema text up to the first CREATE INDEX, and the rest:
// tables are filled before their indexes are built.
std::pair<std::string, std::string> SplitAtIndexes(const std::string& sql) {
  const std::size_t at = sql.find("CREATE INDEX");
  if (at == std::string::npos) return {sql, {}};
  return {sql.substr(0, at), sql.substr(at)};
}

// Pages of 4096 bytes suit the word file; the explanations, longer records
// read one at a time, fit 8192-byte pages with less slack. The indexes are
// sorted by helper threads as well (the word collations compare slowly).
std::string BuildPragmas(int page_size) {
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  return "PRAGMA page_size=" + std::to_string(page_size) +
         "; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE; PRAGMA threads=" +
         std::to_string(threads - 1) + ";";
}

bool WriteWordFile(const std::string& path, const std::vector<FieldTexts>& rows,
                   const std::vector<std::string>& explanations, const Carried& carried, std::string& error) {
  Db db;
  if (!Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db, error)) return false;
  const auto kaikki = SplitAtIndexes(data::WordTableSql("kaikki"));
  if (!Exec(db.get(), BuildPragmas(4096), error) || !Exec(db.get(), "BEGIN", error) ||
      !Exec(db.get(), kaikki.first, error) || !Exec(db.get(), data::WordTableSql("omat"), error) ||
      !Exec(db.get(), "CREATE TABLE lisenssi (lahde TEXT NOT NULL, teksti TEXT NOT NULL)", error) ||
      !Exec(db.get(), "CREATE TABLE kirjoitetut (numero INTEGER PRIMARY KEY, tiiviste INTEGER NOT NULL)",
            error) ||
      !Exec(db.get(), "PRAGMA user_version=" + std::to_string(kFormatThirdEdition), error))
    return false;
  Stmt ins;
  if (!Prepare(
          db.get(),
          "INSERT INTO kaikki (ID, kieli1, kieli2, kieli3, kieli4, kieli5, kieli6) VALUES (?,?,?,?,?,?,?)",
          ins, error))
    return false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    sqlite3_bind_int64(ins.get(), 1, static_cast<sqlite3_int64>(i) + 1);
    for (std::size_t l = 0; l < kLangs; ++l) {
      const auto page = PageOf(l);
      BindText(ins.get(), static_cast<int>(l + 2),
               text::CodesToUtf8(text::EncodeWord(text::Utf8ToCodes(rows[i][l], page)), page));
    }
    if (!Step(db.get(), ins.get(), error)) return false;
  }
  Stmt own;
  if (!Prepare(db.get(),
               "INSERT INTO omat (ID, kieli1, kieli2, kieli3, kieli4, kieli5, kieli6) VALUES (?,?,?,?,?,?,?)",
               own, error))
    return false;
  for (const OwnWord& w : carried.own) {
    sqlite3_bind_int64(own.get(), 1, w.id);
    for (std::size_t l = 0; l < kLangs; ++l) {
      if (w.null[l])
        sqlite3_bind_null(own.get(), static_cast<int>(l + 2));
      else
        BindText(own.get(), static_cast<int>(l + 2), w.fields[l]);
    }
    if (!Step(db.get(), own.get(), error)) return false;
  }
  Stmt rec;
  if (!Prepare(db.get(), "INSERT INTO kirjoitetut (numero, tiiviste) VALUES (?,?)", rec, error)) return false;
  for (std::size_t i = 0; i < explanations.size(); ++i) {
    if (explanations[i].empty()) continue;
    sqlite3_bind_int64(rec.get(), 1, static_cast<sqlite3_int64>(i) + 1);
    sqlite3_bind_int64(rec.get(), 2, ExplanationHash(StoredExplanation(explanations[i])));
    if (!Step(db.get(), rec.get(), error)) return false;
  }
  Stmt lic;
  if (!Prepare(db.get(), "INSERT INTO lisenssi (lahde, teksti) VALUES (?,?)", lic, error)) return false;
  for (const LicenceNote& n : SourceLicences()) {
    BindText(lic.get(), 1, n.source);
    BindText(lic.get(), 2, n.text);
    if (!Step(db.get(), lic.get(), error)) return false;
  }
  return Exec(db.get(), kaikki.second, error) && Exec(db.get(), "COMMIT", error);
}

bool WriteExplanationFile(const std::string& path, const std::vector<std::string>& explanations,
                          const Carried& carried, std::string& error) {
  Db db;
  if (!Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db, error)) return false;
  const auto selitys = SplitAtIndexes(data::ExplanationTableSql());
  if (!Exec(db.get(), BuildPragmas(8192), error) || !Exec(db.get(), "BEGIN", error) ||
      !Exec(db.get(), selitys.first, error))
    return false;
  Stmt ins;
  if (!Prepare(db.get(), "INSERT INTO selitys (numero, selitys) VALUES (?,?)", ins, error)) return false;
  for (std::size_t i = 0; i < explanations.size(); ++i) {
    const auto number = static_cast<std::int64_t>(i + 1);
    if (explanations[i].empty() || carried.explanations.count(number)) continue;
    sqlite3_bind_int64(ins.get(), 1, number);
    BindText(ins.get(), 2, StoredExplanation(explanations[i]));
    if (!Step(db.get(), ins.get(), error)) return false;
  }
  // The user's, as they were stored.
  for (const auto& [number, text] : carried.explanations) {
    sqlite3_bind_int64(ins.get(), 1, number);
    BindText(ins.get(), 2, text);
    if (!Step(db.get(), ins.get(), error)) return false;
  }
  return Exec(db.get(), selitys.second, error) && Exec(db.get(), "COMMIT", error);
}

FieldTexts DecodedFields(sqlite3_stmt* s, int first_column) {
  FieldTexts f;
  for (std::size_t l = 0; l < kLangs; ++l) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, first_column + static_cast<int>(l)));
    const auto page = PageOf(l);
    f[l] = t == nullptr ? "" : text::CodesToUtf8(text::DecodeWord(text::Utf8ToCodes(t, page)), page);
  }
  return f;
}

std::string Findable(const std::string& field, std::size_t lang) {
  const auto page = PageOf(lang);
  return text::StripEntryMarks(text::ToLower(text::Utf8ToCodes(field, page)), text::BlankRule::Off);
}

}  // namespace

std::vector<LicenceNote> SourceLicences() {
  return {
      {"FreeDict dictionaries fin-eng, eng-fin, fin-swe, fin-deu, swe-fin, deu-fin, swe-deu, deu-swe, "
       "deu-rus, swe-rus, fin-pol, pol-rus, fin-fra, fra-rus, fin-ita, ita-rus, fin-nld, nld-rus "
       "(Debian packages dict-freedict-*), edition 2022.11.18",
       "Made automatically by WikDict (http://www.wikdict.com/, Karl Bartel) from Wiktionary "
       "(https://www.wiktionary.org/) data via DBnary, published by the FreeDict project "
       "(https://freedict.org/). Licensed under the Creative Commons Attribution-ShareAlike 3.0 Unported "
       "licence (CC BY-SA 3.0, https://creativecommons.org/licenses/by-sa/3.0/). This dictionary file is an "
       "adaptation of that data and is shared under the same licence."},
      {"Wiktionary wordnets of the Open Multilingual Wordnet for Estonian, Finnish, Swedish, German and "
       "Russian (wn-wikt-est, -fin, -swe, -deu, -rus; https://github.com/omwn/omw-data)",
       "Francis Bond and Ryan Foster, \"Linking and Extending an Open Multilingual Wordnet\", ACL 2013; "
       "data extracted from Wiktionary (https://www.wiktionary.org/). Licensed under the Creative Commons "
       "Attribution-ShareAlike 3.0 Unported licence (CC BY-SA 3.0, "
       "https://creativecommons.org/licenses/by-sa/3.0/)."},
      {"The English Wiktionary's Estonian entries (Vuizur/Wiktionary-Dictionaries, \"Estonian-English "
       "Wiktionary dictionary\", 2023, made from the kaikki.org extraction by Wiktextract)",
       "The Wiktionary contributors (https://en.wiktionary.org/); Tatu Ylonen, \"Wiktextract: Wiktionary as "
       "Machine-Readable Structured Data\", LREC 2022; https://github.com/Vuizur/Wiktionary-Dictionaries. "
       "Licensed under the Creative Commons Attribution-ShareAlike 3.0 Unported licence (CC BY-SA 3.0, "
       "https://creativecommons.org/licenses/by-sa/3.0/)."},
      {"PanLex Estonian-Finnish lexicons (PanLex-BLI, https://github.com/cambridgeltl/panlex-bli, lists "
       "et-fi "
       "and fi-et)",
       "Data of the PanLex database (https://panlex.org/), published under CC0 1.0 (public domain "
       "dedication); the lists extracted by Ivan Vulic et al., \"Do We Really Need Fully Unsupervised "
       "Cross-Lingual Embeddings?\", EMNLP 2019, distributed under the Apache License 2.0."},
      {"Princeton WordNet 3.0, its English lemmas (Debian package wordnet-base)",
       "This software and database is being provided to you, the LICENSEE, by Princeton University under the "
       "following license. By obtaining, using and/or copying this software and database, you agree that you "
       "have read, understood, and will comply with these terms and conditions.:\n\nPermission to use, copy, "
       "modify and distribute this software and database and its documentation for any purpose and without "
       "fee or royalty is hereby granted, provided that you agree to comply with the following copyright "
       "notice and statements, including the disclaimer, and that the same appear on ALL copies of the "
       "software, database and documentation, including modifications that you make for internal use or for "
       "distribution.\n\nWordNet 3.0 Copyright 2006 by Princeton University. All rights reserved.\n\nTHIS "
       "SOFTWARE AND DATABASE IS PROVIDED \"AS IS\" AND PRINCETON UNIVERSITY MAKES NO REPRESENTATIONS OR "
       "WARRANTIES, EXPRESS OR IMPLIED. BY WAY OF EXAMPLE, BUT NOT LIMITATION, PRINCETON UNIVERSITY MAKES NO "
       "REPRESENTATIONS OR WARRANTIES OF MERCHANT- ABILITY OR FITNESS FOR ANY PARTICULAR PURPOSE OR THAT THE "
       "USE OF THE LICENSED SOFTWARE, DATABASE OR DOCUMENTATION WILL NOT INFRINGE ANY THIRD PARTY PATENTS, "
       "COPYRIGHTS, TRADEMARKS OR OTHER RIGHTS.\n\nThe name of Princeton University or Princeton may not be "
       "used in advertising or publicity pertaining to distribution of the software and/or database. Title "
       "to copyright in this software, database and any associated documentation shall at all times remain "
       "with Princeton University and LICENSEE agrees to preserve same."},
      {"Unicode CLDR data (npm packages cldr-annotations-full, cldr-localenames-full, cldr-dates-full, "
       "cldr-units-full, cldr-rbnf)",
       "Copyright (c) 1991-2025 Unicode, Inc. All rights reserved. Distributed under the Unicode License "
       "v3 (https://www.unicode.org/license.txt). Emoji names, language and territory names, month and day "
       "names, unit names and number words from the Unicode Common Locale Data Repository "
       "(https://cldr.unicode.org/)."},
      {"Hand edits of the commonest words' rows (tools/dictbuild/edits of the Polyglotta sources)",
       "The Polyglotta project's own reading of the rows of each language's 1,000 commonest words, made from "
       "the rows of the sources above. Licensed under the Creative Commons Attribution-ShareAlike 3.0 "
       "Unported licence (CC BY-SA 3.0, https://creativecommons.org/licenses/by-sa/3.0/)."},
  };
}

bool WriteDatabases(const std::string& dir, const std::vector<FieldTexts>& rows,
                    const std::vector<std::string>& explanations, const Carried& carried,
                    std::string& error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  const fs::path word_path = fs::path(dir) / data::kDictionaryFile;
  const fs::path expl_path = fs::path(dir) / data::kExplanationFile;
  const fs::path word_tmp = fs::path(dir) / (std::string(data::kDictionaryFile) + ".tmp");
  const fs::path expl_tmp = fs::path(dir) / (std::string(data::kExplanationFile) + ".tmp");
  fs::remove(word_tmp, ec);
  fs::remove(expl_tmp, ec);
  // The two files have nothing in common: the explanations are written beside the words.
  std::string expl_error;
  bool expl_ok = false;
  std::thread expl_writer(
      [&] { expl_ok = WriteExplanationFile(expl_tmp.string(), explanations, carried, expl_error); });
  bool ok = WriteWordFile(word_tmp.string(), rows, explanations, carried, error);
  expl_writer.join();
  if (ok && !expl_ok) {
    error = expl_error;
    ok = false;
  }
  if (!ok) {
    fs::remove(word_tmp, ec);
    fs::remove(expl_tmp, ec);
    return false;
  }
  fs::rename(word_tmp, word_path, ec);
  if (!ec) fs::rename(expl_tmp, expl_path, ec);
  if (ec) {
    error = "cannot rename the new files into " + dir + ": " + ec.message();
    fs::remove(word_tmp, ec);
    fs::remove(expl_tmp, ec);
    return false;
  }
  return true;
}

bool ReadFigures(const std::string& dir, Figures& f, std::string& error) {
  f = Figures{};
  const std::string word_path = (fs::path(dir) / data::kDictionaryFile).string();
  const std::string expl_path = (fs::path(dir) / data::kExplanationFile).string();
  Db db;
  if (!Open(word_path, SQLITE_OPEN_READONLY, db, error)) return false;
  Stmt rows;
  if (!Prepare(db.get(), "SELECT kieli1, kieli2, kieli3, kieli4, kieli5, kieli6 FROM kaikki", rows, error))
    return false;
  std::array<std::unordered_set<std::string>, kLangs> words;
  while (sqlite3_step(rows.get()) == SQLITE_ROW) {
    const FieldTexts fields = DecodedFields(rows.get(), 0);
    ++f.entries;
    std::array<bool, kLangs> has{};
    for (std::size_t l = 0; l < kLangs; ++l) {
      has[l] = !fields[l].empty() && fields[l] != "-";
      if (!has[l]) continue;
      ++f.filled[l];
      words[l].insert(Findable(fields[l], l));
    }
    if (has[kFi] && has[kEn] && has[kSv] && has[kDe] && has[kRu]) {
      ++f.five;
      if (has[kEt]) ++f.six;
    }
  }
  for (std::size_t l = 0; l < kLangs; ++l) f.distinct[l] = static_cast<long>(words[l].size());
  Db expl;
  if (!Open(expl_path, SQLITE_OPEN_READONLY, expl, error)) return false;
  Stmt count;
  if (!Prepare(expl.get(), "SELECT count(*) FROM selitys WHERE selitys <> ''", count, error)) return false;
  if (sqlite3_step(count.get()) == SQLITE_ROW) f.explanations = sqlite3_column_int64(count.get(), 0);
  f.bytes =
      static_cast<long long>(fs::file_size(word_path)) + static_cast<long long>(fs::file_size(expl_path));
  return true;
}

bool FindRows(const std::string& dir, std::size_t lang, const std::string& word,
              std::vector<std::pair<FieldTexts, std::string>>& out, std::string& error) {
  out.clear();
  const std::string word_path = (fs::path(dir) / data::kDictionaryFile).string();
  const std::string expl_path = (fs::path(dir) / data::kExplanationFile).string();
  Db db;
  if (!Open(word_path, SQLITE_OPEN_READONLY, db, error)) return false;
  Db expl;
  Stmt explain;
  if (Open(expl_path, SQLITE_OPEN_READONLY, expl, error))
    Prepare(expl.get(), "SELECT selitys FROM selitys WHERE numero = ?", explain, error);
  // A full scan: the stored forms sort by scrambled codes, so a range seek
  // would miss words that differ in case or carry marks.
  Stmt find;
  if (!Prepare(db.get(), "SELECT ID, kieli1, kieli2, kieli3, kieli4, kieli5, kieli6 FROM kaikki ORDER BY ID",
               find, error))
    return false;
  const std::string target = text::ToLower(text::Utf8ToCodes(word, PageOf(lang)));
  while (sqlite3_step(find.get()) == SQLITE_ROW) {
    FieldTexts fields = DecodedFields(find.get(), 1);
    if (Findable(fields[lang], lang) != target) continue;
    std::string e;
    if (explain) {
      sqlite3_bind_int64(explain.get(), 1, sqlite3_column_int64(find.get(), 0));
      if (sqlite3_step(explain.get()) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(explain.get(), 0));
        if (t != nullptr) e = t;
      }
      sqlite3_reset(explain.get());
    }
    out.emplace_back(std::move(fields), std::move(e));
  }
  return true;
}

bool ReadCoverage(const std::string& dir, std::size_t lang, const std::vector<std::string>& words,
                  Coverage& c, std::string& error) {
  c = Coverage{};
  Db db;
  if (!Open((fs::path(dir) / data::kDictionaryFile).string(), SQLITE_OPEN_READONLY, db, error)) return false;
  Stmt rows;
  if (!Prepare(db.get(), "SELECT kieli1, kieli2, kieli3, kieli4, kieli5, kieli6 FROM kaikki", rows, error))
    return false;
  // Findable word -> bit 0: an entry, bit 1: one with Estonian, bit 2: one with Russian.
  std::unordered_map<std::string, int> found;
  while (sqlite3_step(rows.get()) == SQLITE_ROW) {
    const FieldTexts fields = DecodedFields(rows.get(), 0);
    if (fields[lang].empty() || fields[lang] == "-") continue;
    int& bits = found[Findable(fields[lang], lang)];
    bits |= 1;
    if (fields[kEt] != "-" && !fields[kEt].empty()) bits |= 2;
    if (fields[kRu] != "-" && !fields[kRu].empty()) bits |= 4;
  }
  for (const std::string& w : words) {
    ++c.words;
    const auto it = found.find(text::ToLower(text::Utf8ToCodes(w, PageOf(lang))));
    const int bits = it == found.end() ? 0 : it->second;
    if (bits & 1)
      ++c.found;
    else
      c.missed.push_back(w);
    if (bits & 2) ++c.with_et;
    if (bits & 4)
      ++c.with_ru;
    else if (bits & 1)
      c.without_ru.push_back(w);
  }
  return true;
}

bool ReadAllRows(const std::string& dir, std::vector<FieldTexts>& out, std::string& error) {
  out.clear();
  Db db;
  if (!Open((fs::path(dir) / data::kDictionaryFile).string(), SQLITE_OPEN_READONLY, db, error)) return false;
  Stmt rows;
  if (!Prepare(db.get(), "SELECT kieli1, kieli2, kieli3, kieli4, kieli5, kieli6 FROM kaikki ORDER BY ID",
               rows, error))
    return false;
  while (sqlite3_step(rows.get()) == SQLITE_ROW) out.push_back(DecodedFields(rows.get(), 0));
  return true;
}

bool RowsById(const std::string& dir, const std::vector<long>& ids, std::vector<FieldTexts>& out,
              std::string& error) {
  out.clear();
  Db db;
  if (!Open((fs::path(dir) / data::kDictionaryFile).string(), SQLITE_OPEN_READONLY, db, error)) return false;
  Stmt get;
  if (!Prepare(db.get(), "SELECT kieli1, kieli2, kieli3, kieli4, kieli5, kieli6 FROM kaikki WHERE ID = ?",
               get, error))
    return false;
  for (long id : ids) {
    sqlite3_bind_int64(get.get(), 1, id);
    if (sqlite3_step(get.get()) == SQLITE_ROW) out.push_back(DecodedFields(get.get(), 0));
    sqlite3_reset(get.get());
  }
  return true;
}

}  // namespace dictbuild
