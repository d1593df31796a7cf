// SPDX-License-Identifier: GPL-3.0-or-later
// Checks over every entry of a built dictionary: the rules its senses keep.
// - no two rows of a column share headword and homonym digit;
// - no headword stands in more than four rows of its column;
// - a headword's rows are numbered 1 to n without a gap, a lone row has no digit
//   (unless its word would lose characters to the stripping without one: "MP3 1");
// - no two rows of a headword translate alike in every other column both fill
//   (and they fill at least one): those are one sense;
// - every row has words in at least two languages;
// - fields of six or more words are few (counted, and listed for reading).
#pragma once

#include <string>
#include <vector>

#include "conventions.h"

namespace dictbuild {

struct CheckFigures {
  long entries = 0;
  long shared_digit = 0;              // rows whose headword and digit another row of the column has
  long over_four = 0;                 // headwords (of a column) in more than four rows
  long digit_gaps = 0;                // headwords whose digits are not exactly 1..n (or none for one row)
  long alike = 0;                     // rows with a homonym row that translates alike
  long one_language = 0;              // rows with fewer than two languages
  long long_fields = 0;               // fields of six or more words
  std::vector<std::string> examples;  // a few rows of each fault, for reading
  std::vector<std::string> long_texts;
};

// The figures of decoded rows (fields as FormatRows makes them, "-" for none).
CheckFigures CheckRows(const std::vector<FieldTexts>& rows);

// Reads the rows of dir/PRO.MDB and checks them.
bool CheckDictionary(const std::string& dir, CheckFigures& f, std::string& error);

// A field's headword (lower case, marks and digit stripped) and its homonym
// digit (0 when it has none).
std::pair<std::string, int> HeadwordAndDigit(const std::string& field, std::size_t lang);

}  // namespace dictbuild
