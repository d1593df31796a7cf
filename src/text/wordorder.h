// SPDX-License-Identifier: GPL-3.0-or-later
// The program's order of words: the order of the dictionary's word indexes
// and of every sorted result list, so that what a seek finds, what a list
// shows first and what the exact-match check reads agree.
//
// Two plain words (8-bit codes of one code page) are compared case folded by
// the page's case pairs, first by their headwords (the folded text without its
// entry marks, blank rule on), then by their homonym digits (none first), then
// by the whole folded text, headword and text by code. Texts equal on all
// three compare equal: "Apfel m" sorts with "apfel", the homonyms "kuusi 1"
// and "kuusi 2" before "kuusi-", "Haus n" before "Haus mit Garten", and a
// headword's row with digit 1 comes first whatever marks the rows carry
// ("komma 1" before "komma -t 2"). It is a total preorder, as an index needs.
#pragma once

#include "text/codepage.h"

#include <string>
#include <string_view>

namespace text {

// The homonym digit 1-4 at the end of a word (before an own-word marker), or
// 0 when it has none.
int HomonymDigit(std::string_view word);

// Negative, zero or positive as a sorts before, with or after b.
int CompareWords(std::string_view a, std::string_view b, CodePage page);

// The same comparison on texts already case folded (ToLower with the page).
int CompareFoldedWords(std::string_view a, std::string_view b);

}  // namespace text
