// SPDX-License-Identifier: GPL-3.0-or-later
// The two databases of a run and how they are opened at start.
#pragma once

#include "data/database.h"

#include <memory>
#include <string>

namespace data {

// Opened once at start and closed at the end of the run.
struct Dictionaries {
  std::unique_ptr<Database> dictDb;  // PRO.MDB
  std::unique_ptr<Table> kaikki;     // every entry, words in stored form
  std::unique_ptr<Table> omat;       // the user's own entries, plain words
  std::unique_ptr<Database> explDb;  // SELITYs.MDB, when it opened
  std::unique_ptr<Table> selitys;    // explanations by entry number
  bool shareMissing = false;         // the last open failed for want of a lock
  int lastError = 0;                 // the engine's number of the last failure
};

// Opens name as dictDb, with its tables kaikki and omat: shared read-write
// first, then exclusive read-only. A missing file (none is created), a file
// that is not a database, or one without the tables kaikki and omat fails,
// with lastError set to the engine's number (SQLITE_ERROR for the missing
// tables). A file that cannot be locked sets shareMissing.
bool OpenDictionaryFile(Dictionaries& d, const std::string& name);

// Opens PRO.MDB of the current directory with its two tables. On failure
// lastError and shareMissing tell why; the caller shows the program's
// message, and the program ends.
bool OpenDictionary(Dictionaries& d);

// Opens SELITYs.MDB of the current directory shared read-write, without a
// retry and without a message. Returns whether it opened; when it did not,
// explDb and selitys are null. A file without the table selitys opens, with
// an unavailable selitys: it finds nothing and saves nothing.
bool OpenExplanations(Dictionaries& d);

}  // namespace data
