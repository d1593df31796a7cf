// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of the program's two database files, shared by the dictionary
// builder, the tools and the test fixtures.
#pragma once

#include <string>
#include <string_view>

namespace data {

inline constexpr const char* kDictionaryFile = "PRO.MDB";
inline constexpr const char* kExplanationFile = "SELITYs.MDB";
inline constexpr int kLanguageCount = 6;

// Tables, fields and indexes, as the program names them; the adapter matches
// them without regard to case. The word fields and indexes are "kieli" and
// "Kieli" followed by the language number (lookup/search.h).
inline constexpr const char* kAllEntriesTable = "kaikki";
inline constexpr const char* kOwnWordsTable = "omat";
inline constexpr const char* kIdField = "ID";
inline constexpr const char* kIdIndex = "ID";
inline constexpr const char* kExplanationTable = "selitys";
inline constexpr const char* kExplanationNumberField = "numero";
inline constexpr const char* kExplanationTextField = "selitys";
inline constexpr const char* kExplanationIndex = "numerohaku";
inline constexpr const char* kLicenceTable = "lisenssi";

// PRAGMA user_version of a PRO.MDB: 0 in files whose word indexes were made
// in SQLite's NOCASE; from kFormatWordCollation on they use the word
// collations, and from kFormatHomonymOrder on those collations sort a
// headword's homonyms by digit before the rest of the text (text/wordorder.h).
// The dictionary builder's editions stamp their own numbers, each at least the
// format whose order their indexes have.
inline constexpr int kFormatWordCollation = 2;
inline constexpr int kFormatHomonymOrder = 4;
// user_version is also the edition the program's launcher compares with the
// installed one, so a file of an older edition whose indexes were sorted again
// in the homonym order keeps its user_version and carries this PRAGMA
// application_id instead ("PGH4").
inline constexpr int kHomonymOrderMark = 0x50474834;

// CREATE statements for a word table (kaikki or omat): ID and kieli1..kieli6,
// an integer index <table>_ID and word indexes <table>_Kieli1..6 in the
// word collations (data/collation.h), which the connection must have. table must be one of the program's own
// table names; it is never outside text.
std::string WordTableSql(std::string_view table);

// CREATE statements for the explanation table selitys (numero, selitys) and
// its index numerohaku.
std::string ExplanationTableSql();

}  // namespace data
