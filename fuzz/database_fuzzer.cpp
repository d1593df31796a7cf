// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes as PRO.MDB to the opening of the dictionary and to
// lookups on it: a file from outside may be anything, and none of it may
// crash the program, hang it or break a promise of the lookup.
//
// Each run writes the input as PRO.MDB in a private temporary folder (the
// engine's side files of the run before removed), opens it as the program
// does, and on success looks a few words up in every language and seeks the
// row-selection entry. Checks: each table lists at most ListLength rows, the
// counts add up to the rows, an exact match's entry is row 0's, and a lookup
// with an engine error still keeps that promise.
#include "data/dictionary.h"
#include "lookup/lookup.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

std::string gPath;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string dir = (std::filesystem::temp_directory_path() / "polyglotta-fuzz-XXXXXX").string();
  if (!mkdtemp(dir.data())) std::abort();
  gPath = dir + "/PRO.MDB";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const char* side : {"-journal", "-wal", "-shm"}) ::unlink((gPath + side).c_str());
  std::FILE* f = std::fopen(gPath.c_str(), "wb");
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);

  data::Dictionaries d;
  if (!data::OpenDictionaryFile(d, gPath)) return 0;
  constexpr int kLength = 10;
  for (std::string_view key : {"talo", "", "a", "\xE4iti", "\xE4", "zzz"}) {
    for (std::int16_t language = 1; language <= 6; ++language) {
      const lookup::PanelLanguages langs{language, 2, 3, 6};
      const lookup::LookupResult r = lookup::LookUpWord(*d.kaikki, *d.omat, langs, 1, key, kLength);
      Check(r.ownCount <= kLength && r.dictionaryCount <= kLength, "at most ListLength rows a table");
      Check(static_cast<std::size_t>(r.ownCount + r.dictionaryCount) == r.rows.size(), "counts add up");
      // An empty key matches the empty first row of an empty list: no entry then.
      Check(!r.exactMatch || r.currentEntryId == (r.rows.empty() ? 0 : r.rows.front().id),
            "the entry of an exact match is row 0's");
      Check(r.exactMatch || r.currentEntryId == 0, "no entry without an exact match");
      int error = -1;
      lookup::SelectRowEntry(*d.kaikki, language, key, &error);
      Check(error != -1, "SelectRowEntry tells its error");
    }
  }
  return 0;
}
