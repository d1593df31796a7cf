#include "data/explanations.h"

#include "data/schema.h"

#include <sqlite3.h>

namespace data {

std::string ReadExplanation(Table& selitys, std::int32_t id) {
  if (!selitys.SetIndex(kExplanationIndex)) return {};
  selitys.Seek(SeekOp::Equal, std::int64_t{id});
  return selitys.NoMatch() ? std::string() : selitys.Field(kExplanationTextField);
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
