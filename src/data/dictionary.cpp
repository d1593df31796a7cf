// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/dictionary.h"

#include "data/schema.h"

#include <sqlite3.h>
#include <system_error>

namespace data {
namespace {

// The engine's could-not-lock condition: another program holds the file, or
// the file system offers no locks.
bool IsLockFailure(int error) {
  const int primary = error & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || error == SQLITE_IOERR_LOCK ||
         error == SQLITE_IOERR_RDLOCK;
}

}  // namespace

bool OpenDictionaryFile(Dictionaries& d, const std::string& name) {
  d.shareMissing = false;
  int error = SQLITE_OK;
  std::unique_ptr<Database> db = Database::Open(name, OpenMode::SharedReadWrite, error);
  if (!db) db = Database::Open(name, OpenMode::ExclusiveReadOnly, error);
  // A database without the word tables is no dictionary; SQLite itself
  // reports a missing table as SQLITE_ERROR.
  if (db && (!db->HasTable("kaikki") || !db->HasTable("omat"))) {
    db.reset();
    error = SQLITE_ERROR;
  }
  if (!db) {
    d.lastError = error;
    d.shareMissing = IsLockFailure(error);
    return false;
  }
  d.lastError = SQLITE_OK;
  d.kaikki = db->OpenTable("kaikki");
  d.omat = db->OpenTable("omat");
  d.dictDb = std::move(db);
  return true;
}

bool OpenDictionary(Dictionaries& d) {
  return OpenDictionaryFile(d, kDictionaryFile);
}

bool OpenExplanations(Dictionaries& d) {
  int error = SQLITE_OK;
  d.explDb = Database::Open(kExplanationFile, OpenMode::SharedReadWrite, error);
  if (!d.explDb) {
    d.selitys.reset();
    return false;
  }
  d.selitys = d.explDb->OpenTable("selitys");
  return true;
}

}  // namespace data
