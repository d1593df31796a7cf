// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the two database files and reading their figures back.
#pragma once

#include <string>
#include <vector>

#include "carry.h"
#include "conventions.h"

namespace dictbuild {

struct LicenceNote {
  std::string source;  // what was used
  std::string text;    // attribution and licence
};

// The attribution and licence of every source the builder reads.
std::vector<LicenceNote> SourceLicences();

// Writes PRO.MDB (kaikki in stored form, omat with the carried own words, the
// licence table lisenssi, the record kirjoitetut of the explanations written,
// user_version kFormatThirdEdition) and SELITYs.MDB (selitys: the built
// explanations, the carried ones in their place) into dir. Both are written to
// temporary files in dir first and renamed over the old ones only when both are
// complete. explanations[i] belongs to rows[i], whose ID is i + 1.
bool WriteDatabases(const std::string& dir, const std::vector<FieldTexts>& rows,
                    const std::vector<std::string>& explanations, const Carried& carried, std::string& error);

struct Figures {
  long entries = 0;
  std::array<long, kLangs> filled{};    // rows whose field is not "-"
  std::array<long, kLangs> distinct{};  // distinct findable words
  long five = 0;                        // fi, en, sv, de and ru all filled
  long six = 0;                         // all six filled
  long explanations = 0;
  long long bytes = 0;  // both files together
};

// Reads the figures of the files in dir. A findable word is a decoded field,
// lower-cased, with its marks and homonym digit stripped, other than "-".
bool ReadFigures(const std::string& dir, Figures& f, std::string& error);

// The decoded rows whose field of language lang (0 = Finnish) is word, marks
// stripped, with their explanations; for spot checks.
bool FindRows(const std::string& dir, std::size_t lang, const std::string& word,
              std::vector<std::pair<FieldTexts, std::string>>& out, std::string& error);

// How many of the words (one a line, in frequency order) are findable words of
// column lang; with lang Finnish, also how many have a row with Estonian and a
// row with Russian. missed gets the words that are not.
struct Coverage {
  long words = 0, found = 0, with_et = 0, with_ru = 0;
  std::vector<std::string> missed, without_ru;  // without_ru: found, with no row that has Russian
};
bool ReadCoverage(const std::string& dir, std::size_t lang, const std::vector<std::string>& words,
                  Coverage& c, std::string& error);

// Every decoded row of kaikki, in ID order.
bool ReadAllRows(const std::string& dir, std::vector<FieldTexts>& out, std::string& error);

// Decoded rows by ID (1-based); for random samples.
bool RowsById(const std::string& dir, const std::vector<long>& ids, std::vector<FieldTexts>& out,
              std::string& error);

}  // namespace dictbuild
