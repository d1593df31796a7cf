// SPDX-License-Identifier: GPL-3.0-or-later
// Rebuilding over an existing folder keeps what the user wrote: every own word
// of omat and every explanation the user changed, placed on the entry of the
// new dictionary with the same words. What cannot be placed goes to a CSV file
// beside the databases.
//
// Entry numbers: the dictionary's entries are numbered 1 to kOwnIdBase - 1;
// own words carry numbers from kOwnIdBase up. An own word found below that
// bound (or twice) is renumbered above it, and its explanation with it, so an
// explanation saved on an own word never shows on a dictionary entry.
//
// Which explanations the user changed: the builder records, in the table
// kirjoitetut of PRO.MDB, the number and a hash of every explanation it wrote.
// An explanation is the user's when its number has no record or its text no
// longer has the recorded hash. Files without the record (the first edition,
// user_version 0 or 2) cannot tell: there an explanation is the old build's
// when this build writes the same text for an entry of the same Finnish word,
// and every other one is kept as the user's.
#pragma once

#include "data/schema.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "conventions.h"

namespace dictbuild {

inline constexpr std::int64_t kOwnIdBase = 1000000;
// PRAGMA user_version of the files this builder writes: the third edition,
// whose word indexes have the homonym order (3 was the second edition).
inline constexpr int kFormatThirdEdition = 4;
static_assert(kFormatThirdEdition >= data::kFormatHomonymOrder);
inline constexpr const char* kUnplacedFile = "unplaced-explanations.csv";

struct OwnWord {
  std::int64_t id = 0;                     // the number it gets in the new file
  std::array<std::string, kLangs> fields;  // as stored in omat (plain UTF-8); empty for NULL
  std::array<bool, kLangs> null{};
};

struct Unplaced {
  std::int64_t number = 0;  // the explanation's number in the old file
  FieldTexts words;         // the old entry's words, decoded; empty when no entry had the number
  std::string text;         // the explanation as stored
};

struct Carried {
  bool had_files = false;   // an old PRO.MDB was there
  int edition = -1;         // its user_version
  bool had_record = false;  // it held the record of written explanations
  std::vector<OwnWord> own;
  std::map<std::int64_t, std::string> explanations;               // new number -> the user's text, as stored
  std::vector<std::pair<std::int64_t, std::int64_t>> renumbered;  // own words: old, new number
  long placed_on_entries = 0;
  std::vector<Unplaced> unplaced;
};

// 64-bit FNV-1a of an explanation as stored.
std::int64_t ExplanationHash(const std::string& stored);

// The stored form (UTF-8 of its code page 1252 codes) of an explanation text.
std::string StoredExplanation(const std::string& text);

// Reads PRO.MDB and SELITYs.MDB in dir, if they are there, and places what the
// user wrote on the new rows (rows[i] has the number i + 1; explanations[i] is
// what the build writes for it). An old file that exists but cannot be read is
// an error: building over it would lose what it holds.
bool CarryOver(const std::string& dir, const std::vector<FieldTexts>& rows,
               const std::vector<std::string>& explanations, Carried& out, std::string& error);

// Writes the unplaced explanations as CSV (number, kieli1..kieli6, selitys)
// into dir under kUnplacedFile, or a numbered name when that file exists; path
// is the file written.
bool WriteUnplaced(const std::string& dir, const std::vector<Unplaced>& unplaced, std::string& path,
                   std::string& error);

}  // namespace dictbuild
