// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/explanations.h"

#include "data/schema.h"

#include <sqlite3.h>

namespace data {

// Reads and writes the explanation of one entry, found by seeking its number on kExplanationIndex.
// Both functions move the table's shared index and current row, so a caller's earlier position can
// be lost.
std::string ReadExplanation(Table& selitys, std::int32_t id, int* error) {
  if (error != nullptr) *error = 0;
  auto failed = [&selitys, error]() {
    if (selitys.LastError() == 0) return false;
    if (error != nullptr) *error = selitys.LastError();
    return true;
  };
  if (!selitys.SetIndex(kExplanationIndex)) {
    failed();
    return {};
  }
  selitys.Seek(SeekOp::Equal, std::int64_t{id});
  // failed() goes first because it stores the code; with NoMatch() first, a read error could pass
  // as a missing explanation.
  if (failed() || selitys.NoMatch()) return {};
  return selitys.Field(kExplanationTextField);
}

int WriteExplanation(Table& selitys, std::int32_t id, std::string_view text) {
  if (!selitys.SetIndex(kExplanationIndex)) return SQLITE_ERROR;
  selitys.Seek(SeekOp::Equal, std::int64_t{id});
  if (selitys.NoMatch()) {
    selitys.AddNew();
    selitys.SetField(kExplanationNumberField, std::int64_t{id});
  } else {
    selitys.Edit();
  }
  selitys.SetField(kExplanationTextField, text);
  return selitys.Update();
}

}  // namespace data
