// SPDX-License-Identifier: GPL-3.0-or-later
// The base-form step of the lookups: when a word is no entry, the base forms
// the analysers give for it that are entries. Text is the program's 8-bit
// codes, words lower-cased in their language's code page.
#pragma once

#include "data/database.h"

#include <string_view>
#include <vector>

#include "baseforms/baseforms.h"

namespace lookup {

// Whether word is an entry of language in kaikki or omat: the nearest row of
// the seek is the word itself, once that row is lower-cased and stripped of
// its homonym number and grammar marks. Changes the tables' current index
// and row. A table that is missing or unavailable counts as holding nothing.
bool IsEntry(data::Table* kaikki, data::Table* omat, int language, std::string_view word);

// The base forms finder gives for word that are entries, best first. Empty
// without a finder.
std::vector<baseforms::BaseForm> EntryBaseForms(data::Table* kaikki, data::Table* omat, int language,
                                                std::string_view word, baseforms::Finder* finder);

}  // namespace lookup
