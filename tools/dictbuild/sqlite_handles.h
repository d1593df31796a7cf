// SPDX-License-Identifier: GPL-3.0-or-later
// Owning handles of the builder's raw SQLite connections and statements, and
// the code page of a language column (lang counts from 0, as the builder's
// tables do).
#pragma once

#include "text/codepage.h"

#include <cstddef>
#include <memory>
#include <sqlite3.h>

namespace dictbuild {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }  // also once its last statement goes
};
struct StmtCloser {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtCloser>;

inline text::CodePage PageOf(std::size_t lang) {
  return text::PageOfLanguage(static_cast<int>(lang) + 1);
}

}  // namespace dictbuild
