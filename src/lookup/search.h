// SPDX-License-Identifier: GPL-3.0-or-later
// The search steps that the main window's lookup and the clipboard watcher
// share: choosing a language's index, the seek, the own-word check and the
// order of sorted lists. Text is the program's 8-bit codes.
#pragma once

#include "data/database.h"
#include "text/codepage.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lookup {

// The word field and index names of language 1..6 ("kieli1", "Kieli1").
std::string_view WordField(int language);
std::string_view WordIndex(int language);
bool ValidLanguage(int language);

// Chooses the index ID and then the word index of language, as every search
// does. False when the table is unavailable, the language is outside 1..6 or
// the table has no such index.
bool ChooseWordIndex(data::Table& table, int language);

// Seeks "=" and, when nothing matched, ">". Whether a row was found.
bool SeekFrom(data::Table& table, std::string_view key);

// Whether the own words are listed from the row a seek of key found: the
// row's word, lower-cased in page as the key was, is not below the key by
// character code.
bool OwnRowListed(std::string_view key, std::string_view rowWord, text::CodePage page);

// Where word goes into a list kept in the order of sort (the program's word
// order in page): after every item that compares equal to it, so equal items
// keep the order they were added in.
std::size_t SortedInsertPosition(const std::vector<std::string>& sorted, std::string_view word,
                                 text::CodePage page);

}  // namespace lookup
