// SPDX-License-Identifier: GPL-3.0-or-later
// polyglotta-baseforms-eval: the share of running-text tokens that are
// entries of PRO.MDB (current folder) as they stand, and through a base
// form, for one language. Prints the shares (apart: the share found only as
// a compound's last part, which is a hint), and writes every recovery
// (token TAB first base form TAB its origin TAB all base forms that are
// entries, separated by blanks) to the file given, and, when a fourth file
// is given, every token found neither way, one a line.
//
//   polyglotta-baseforms-eval LANGUAGE TOKENS.txt RECOVERIES.tsv [MISSES.txt]
#include "data/database.h"
#include "data/schema.h"
#include "lookup/baseform_step.h"
#include "text/codepage.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "baseforms/baseforms.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: polyglotta-baseforms-eval LANGUAGE TOKENS.txt RECOVERIES.tsv [MISSES.txt]\n";
    return 2;
  }
  const int language = std::atoi(argv[1]);
  int error = 0;
  std::unique_ptr<data::Database> db =
      data::Database::Open(data::kDictionaryFile, data::OpenMode::ExclusiveReadOnly, error);
  if (!db) {
    std::cerr << "cannot open PRO.MDB (" << error << ")\n";
    return 1;
  }
  std::unique_ptr<data::Table> kaikki = db->OpenTable("kaikki");
  std::unique_ptr<data::Table> omat = db->OpenTable("omat");
  baseforms::BaseForms finder;
  const text::CodePage page = text::PageOfLanguage(language);
  std::ifstream in(argv[2]);
  std::ofstream out(argv[3]);
  std::ofstream misses;
  if (argc == 5) misses.open(argv[4]);
  int tokens = 0, exact = 0, based = 0, several = 0, parts = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    ++tokens;
    const std::string key = text::ToLower(text::Utf8ToCodes(line, page), page);
    if (lookup::IsEntry(kaikki.get(), omat.get(), language, key)) {
      ++exact;
      continue;
    }
    const auto entries = lookup::EntryBaseForms(kaikki.get(), omat.get(), language, key, &finder);
    if (entries.empty()) {
      if (misses.is_open()) misses << line << '\n';
      continue;
    }
    ++based;
    if (entries.size() > 1) ++several;
    if (entries[0].origin == baseforms::Origin::CompoundPart) ++parts;
    out << line << '\t' << text::CodesToUtf8(entries[0].word, page) << '\t'
        << baseforms::OriginName(entries[0].origin) << '\t';
    for (std::size_t i = 0; i < entries.size(); ++i)
      out << (i ? " " : "") << text::CodesToUtf8(entries[i].word, page);
    out << '\n';
  }
  const auto pct = [tokens](int n) { return tokens == 0 ? 0.0 : 100.0 * n / tokens; };
  std::printf(
      "language %d: %d tokens, as they stand %.1f %%, with base forms %.1f %% (%.1f %% only as a "
      "compound's last part; %.1f %% with several)\n",
      language, tokens, pct(exact), pct(exact + based), pct(parts), pct(several));
  return 0;
}
