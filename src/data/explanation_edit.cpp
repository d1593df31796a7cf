// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/explanation_edit.h"

#include "data/explanations.h"
#include "data/recovery.h"
#include "platform/files.h"

namespace data {

// Carries a typed explanation from keystroke to database, or into the recovery file and back. Mark
// sets changed_, and Save clears it only after WriteExplanation returns 0. At start,
// FindRecoveredExplanations sorts out what the recovery file holds, and
// RestoreRecoveredExplanations writes those records back.
bool ExplanationEdit::Mark(std::int32_t currentEntryId) {
  if (currentEntryId != 0) changed_ = true;
  return changed_;
}

ExplanationEdit::Saved ExplanationEdit::Save(Table* selitys, std::int32_t id, std::string_view text,
                                             int* error) {
  if (error != nullptr) *error = 0;
  if (!changed_) return Saved::Done;
  if (saving_) return Saved::Busy;
  saving_ = true;
  const int rc = selitys != nullptr ? WriteExplanation(*selitys, id, text) : -1;
  saving_ = false;
  if (rc != 0) {
    if (error != nullptr) *error = rc;
    return Saved::Failed;
  }
  changed_ = false;
  return Saved::Done;
}

bool KeepUnsavedExplanation(const std::string& path, std::int32_t id, std::string_view text) {
  return AppendRecovery(path, id, text);
}

RecoveredExplanations FindRecoveredExplanations(bool haveExplanations) {
  RecoveredExplanations found;
  found.path = RecoveryPath();
  if (!platform::FileExists(found.path)) return found;
  auto records = ReadRecovery(found.path);
  // The file exists at this point, so null records mean it could not be read, unlike an empty
  // list, which leaves nothing to offer.
  if (!haveExplanations || !records) {
    found.kind = RecoveredExplanations::Kind::Stranded;
    return found;
  }
  if (records->empty()) return found;
  found.kind = RecoveredExplanations::Kind::Offered;
  found.records = std::move(*records);
  return found;
}

bool RestoreRecoveredExplanations(Table& selitys, const RecoveredExplanations& found) {
  bool all = true;
  // The write stands left of && so that it runs for every record even after one has failed; the
  // reverse order would skip the rest.
  for (const auto& [id, codes] : found.records) all = WriteExplanation(selitys, id, codes) == 0 && all;
  return all && platform::RemoveFile(found.path);
}

}  // namespace data
