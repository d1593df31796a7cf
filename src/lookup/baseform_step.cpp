// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/baseform_step.h"

#include "lookup/search.h"
#include "text/codepage.h"
#include "text/wordtext.h"

#include <string>

namespace lookup {
namespace {

// Decides whether a word is an entry by seeking it and comparing the row found, and from a
// finder's base forms keeps those that pass, in the finder's order. The comparison is needed
// because SeekFrom falls back to the next greater row, so a successful seek alone does not prove
// that the word is there.
bool TableHolds(data::Table* table, int language, std::string_view key, std::string_view word, bool stored) {
  if (table == nullptr || !ChooseWordIndex(*table, language) || !SeekFrom(*table, key)) return false;
  std::string row = table->Field(WordField(language));
  if (stored) row = text::DecodeWord(row);
  return text::WordMatchesEntry(word, text::ToLower(row, text::PageOfLanguage(language)));
}

}  // namespace

bool IsEntry(data::Table* kaikki, data::Table* omat, int language, std::string_view word) {
  if (word.empty()) return false;
  // A kaikki row is sought by the encoded word and decoded before comparing; an omat row is used
  // as it stands.
  return TableHolds(kaikki, language, text::EncodeWord(word), word, true) ||
         TableHolds(omat, language, word, word, false);
}

std::vector<baseforms::BaseForm> EntryBaseForms(data::Table* kaikki, data::Table* omat, int language,
                                                std::string_view word, baseforms::Finder* finder) {
  std::vector<baseforms::BaseForm> out;
  if (finder == nullptr || !ValidLanguage(language)) return out;
  for (baseforms::BaseForm& b : finder->Of(language, word))
    if (IsEntry(kaikki, omat, language, b.word)) out.push_back(std::move(b));
  return out;
}

}  // namespace lookup
