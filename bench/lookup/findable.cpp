// SPDX-License-Identifier: GPL-3.0-or-later
// findable [FOLDER]: how many dictionary entries a user finds by typing them.
// For every entry of PRO.MDB in FOLDER (default: the current folder) and every
// language it has, the headword (the decoded word, lower-cased in the
// language's code page, without its entry marks) is looked up as the main
// window would, in a panel of that language; the entry counts as found when
// the lookup is an exact match. Capitalised and lower-case entries are counted
// apart; the misses are listed.
#include "data/database.h"
#include "data/schema.h"
#include "lookup/lookup.h"
#include "text/codepage.h"
#include "text/entrymarks.h"
#include "text/wordtext.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
  const int shown = argc > 2 ? std::atoi(argv[2]) : 20;
  int error = 0;
  auto db = data::Database::Open((folder / data::kDictionaryFile).string(), data::OpenMode::ExclusiveReadOnly,
                                 error);
  if (!db) {
    std::fprintf(stderr, "findable: cannot open %s (error %d)\n", (folder / data::kDictionaryFile).c_str(),
                 error);
    return 1;
  }
  auto kaikki = db->OpenTable("kaikki");
  auto omat = db->OpenTable("omat");
  auto rows = db->OpenTable("kaikki");  // a second cursor for the walk over every entry
  if (!rows->SetIndex("ID")) return 1;

  const char* names[] = {"fi", "en", "sv", "de", "et", "ru"};
  struct Count {
    long total = 0, found = 0;
    std::vector<std::string> misses;
  };
  std::array<std::array<Count, 2>, data::kLanguageCount> counts{};  // [language][capitalised]

  rows->Seek(data::SeekOp::Greater, std::int64_t{-1});
  for (; !rows->Eof(); rows->MoveNext()) {
    const auto id = static_cast<std::int32_t>(rows->IntField("ID"));
    for (int n = 1; n <= data::kLanguageCount; ++n) {
      const std::string word = text::DecodeWord(rows->Field("kieli" + std::to_string(n)));
      if (word.empty() || word == "-") continue;
      const text::CodePage page = text::PageOfLanguage(n);
      const std::string lower = text::ToLower(word, page);
      const std::string headword = text::StripEntryMarks(lower, text::BlankRule::On);
      if (headword.empty()) continue;
      const bool capital = lower[0] != word[0];
      lookup::PanelLanguages langs{0, static_cast<std::int16_t>(n), 2, 3, 4};
      const lookup::LookupResult r = lookup::LookUpWord(*kaikki, *omat, langs, 1, headword, 10);
      Count& c = counts[static_cast<std::size_t>(n - 1)][capital];
      ++c.total;
      if (r.exactMatch) {
        ++c.found;
      } else if (static_cast<int>(c.misses.size()) < shown) {
        const std::string row0 = r.rows.empty() ? "(no rows)" : r.rows[0].panels[1];
        c.misses.push_back(std::to_string(id) + " \"" + text::CodesToUtf8(word, page) + "\" typed \"" +
                           text::CodesToUtf8(headword, page) + "\", first row \"" +
                           text::CodesToUtf8(row0, page) + "\"");
      }
    }
  }
  std::printf("%-4s %-11s %8s %8s %8s\n", "lang", "group", "entries", "found", "share");
  for (int n = 0; n < data::kLanguageCount; ++n)
    for (int capital = 1; capital >= 0; --capital) {
      const Count& c = counts[static_cast<std::size_t>(n)][static_cast<std::size_t>(capital)];
      std::printf("%-4s %-11s %8ld %8ld %7.2f%%\n", names[n], capital ? "capitalised" : "lower-case", c.total,
                  c.found,
                  c.total ? 100.0 * static_cast<double>(c.found) / static_cast<double>(c.total) : 100.0);
    }
  for (int n = 0; n < data::kLanguageCount; ++n)
    for (int capital = 1; capital >= 0; --capital)
      for (const std::string& m :
           counts[static_cast<std::size_t>(n)][static_cast<std::size_t>(capital)].misses)
        std::printf("miss %s %s: %s\n", names[n], capital ? "capitalised" : "lower-case", m.c_str());
  return 0;
}
