// SPDX-License-Identifier: GPL-3.0-or-later
// The row conventions of the program's word fields:
// - a word that has several rows in its language carries a blank and a homonym
//   digit 1 to 4 in row order; the fifth and later rows keep the digit 4, so
//   every row of the group is marked and its headword still strips cleanly;
// - a German noun carries its gender mark " m", " f" or " n";
// - a Swedish noun carries its definite ending: " -n"/" -t" after a vowel,
//   " -en"/" -et" after a consonant, for the genders ut/neut; a noun in
//   unstressed -el/-er takes " -n" (fågeln, excentern) when common and no mark
//   when neuter (klistret, the stem changes); one in unstressed -en, or in
//   -el/-er/-en whose stress is unknown, no mark;
// - a missing translation is "-".
// Marks come before the homonym digit ("hus -et 2"), the order in which the
// program strips them. A word whose text would itself lose characters to the
// stripping ("MP3", "ROT13", "trisomia 21") carries the digit even in a row of
// its own ("MP3 1"), so that the stripped text is the word.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "align.h"

namespace dictbuild {

using FieldTexts = std::array<std::string, kLangs>;

// " m", " f", " n" for masc, fem, neut; empty otherwise.
std::string GermanGenderMark(std::string_view gender);
// " -n", " -t", " -en", " -et" for ut/neut after the word's last letter; empty
// for another gender or where no appended ending is right. pronunciation is the
// source's IPA of the word ("rˈɛktaŋəl"), empty when it gives none.
std::string SwedishDefiniteEnding(std::string_view word, std::string_view gender,
                                  std::string_view pronunciation = {});

// The headword the lookup reads in a field written as text plus a homonym
// digit: lower case in the column's code page, marks stripped. Rows of one
// key are one word's rows.
std::string HeadwordKey(std::string_view text, std::size_t lang);

// Whether text, written without a digit, would be read as another headword.
bool NeedsDigit(std::string_view text, std::size_t lang);

// The six UTF-8 field texts of every row, marks and digits included.
// swedish_ipa gives Swedish headwords' pronunciations (CollectPronunciations).
std::vector<FieldTexts> FormatRows(const Rows& rows, const GenderMap& swedish, const GenderMap& german,
                                   const GenderMap& swedish_ipa = {});

// The characters of one line of the explanation box (6975 twips wide).
inline constexpr std::size_t kExplanationLine = 68;

// The explanation of a row, at most two lines of kExplanationLine characters:
// its part of speech and Finnish definition, then the further translations by
// language on one line; empty when there is nothing to say (CLDR rows have
// none).
// Russian ones are left out: the explanation column holds code page 1252.
std::string Explanation(const Row& r);

}  // namespace dictbuild
