// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of editing an explanation, apart from the box that shows it: the
// mark of typed text not yet written, its save and the retry at the next
// focus loss, keeping a text that cannot be saved in the recovery file when
// the program is left, and offering such texts back at the next start. The
// window shows the text and its colour and asks the user; these decide and
// write.
#pragma once

#include "data/database.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace data {

class ExplanationEdit {
 public:
  // Whether the box holds typed text that has not been written.
  bool changed() const { return changed_; }

  // A key that produces a character was typed into the box: the text is
  // marked while an entry is current (id not 0). True when it is marked.
  bool Mark(std::int32_t currentEntryId);

  enum class Saved {
    Done,    // written, or nothing to write: the mark is gone
    Failed,  // not written: the mark stays, so the next save tries again
    Busy,    // a save is running already (a message of it moved the focus)
  };
  // Writes text as the explanation of entry id when it is marked. selitys
  // may be null (no explanation database): that fails. *error, when given,
  // receives the engine's code of a failed write (-1 without a table).
  Saved Save(Table* selitys, std::int32_t id, std::string_view text, int* error = nullptr);

 private:
  bool changed_ = false;
  bool saving_ = false;
};

// Leaving the program with a marked text that could not be saved: the text
// goes into the recovery file at path (data/recovery.h). True when it is
// safely there.
bool KeepUnsavedExplanation(const std::string& path, std::int32_t id, std::string_view text);

// What the recovery file of the working folder holds at start.
struct RecoveredExplanations {
  enum class Kind {
    None,      // no file, or one without records: nothing to offer
    Stranded,  // texts that cannot go back now (the file is unreadable or
               // there is no explanation database): the user is told where
    Offered,   // texts that can be written into the explanations
  };
  Kind kind = Kind::None;
  std::string path;  // the file, as the messages name it
  std::vector<std::pair<std::int32_t, std::string>> records;
};
RecoveredExplanations FindRecoveredExplanations(bool haveExplanations);

// Writes every record into selitys. Once every text is in, the file has done
// its work and is removed; any failure keeps it whole. True when it is gone.
bool RestoreRecoveredExplanations(Table& selitys, const RecoveredExplanations& found);

}  // namespace data
