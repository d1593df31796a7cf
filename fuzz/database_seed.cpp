// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed of database_fuzzer: a small valid PRO.MDB made by the test
// fixtures, in 512-byte pages so the fuzzer can reach every page.
//   database_seed FILE
#include "data/collation.h"

#include <cstdio>
#include <sqlite3.h>

#include "support/dictionary_files.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string path = argv[1];
  std::remove(path.c_str());
  fixture::MakeDictionary(path,
                          {{1, {"talo", "house", "hus", "Haus", "maja", "\xE4\xEE\xEC"}},
                           {2, {"talo 2", "firm", "firma", "Firma", "firma", std::nullopt}},
                           {3, {"\xE4iti", "mother", "mor", "Mutter", "ema", "\xEC\xE0\xF2\xFC"}}},
                          {{1001, {"talonpoika", "peasant", "bonde", "Bauer", "talupoeg", std::nullopt}}});
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK || data::RegisterWordCollations(db) != SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA page_size=512; VACUUM", nullptr, nullptr, nullptr) != SQLITE_OK)
    return 1;
  sqlite3_close(db);
  return 0;
}
