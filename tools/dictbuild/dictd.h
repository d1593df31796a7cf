// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the dictd-format dictionaries that the FreeDict packages install:
// an .index of "headword<TAB>offset<TAB>length" lines (numbers in base 64) and
// a gzip-compressed .dict.dz with the entries' text.
//
// An entry's text is a headword line ("word /pronunciation/ <pos, gender>")
// followed by its senses. A sense is a translation line (optionally numbered
// "N. "), then its definition line. A translation line that ends in " N." starts
// a group: the translations hold for every definition that follows, each later
// one introduced by a line " N." of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dictbuild {

struct Sense {
  std::vector<std::string> translations;  // in the source's order, stress marks removed
  std::string definition;                 // in the headword's language; may be empty
};

struct DictEntry {
  std::string headword;  // as on the entry's first line, with its case
  std::string pos;       // part of speech: "n", "v", "adj", ...; empty when not given
  std::string gender;    // "ut", "neut", "masc", "fem" or empty
  std::vector<Sense> senses;
  std::string pronunciation;  // the first "/.../" of the headword line, without the slashes
};

struct IndexLine {
  std::string key;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
};

// A number in the dictd base-64 alphabet (A-Z a-z 0-9 + /); nothing for an
// empty or invalid text or one too long for 64 bits.
std::optional<std::uint64_t> DecodeBase64Number(std::string_view s);

// Parses index text; a malformed line makes the whole index fail with a message
// naming the line number.
bool ParseIndex(std::string_view text, std::vector<IndexLine>& out, std::string& error);

// Reads a whole gzip (or plain) file into out.
bool ReadGzipFile(const std::string& path, std::string& out, std::string& error);

// Removes every U+0301 (combining acute accent, the stress mark of Russian entries).
std::string RemoveStressMarks(std::string_view s);

// Named (&ndash;, &shy;, ...) and numeric (&#124;, &#x7c;) HTML entities of
// the sources' text as UTF-8; a soft hyphen is dropped, an unknown or broken
// entity left as it stands.
std::string DecodeHtmlEntities(std::string_view s);

DictEntry ParseEntry(std::string_view text);

// Every entry of the dictionary once, in the order of the entries in the data
// file, whatever number of index keys point to it; the entries indexed under a
// 00database* key (the source's header) are left out. Offsets beyond the data are an error.
// keep says which parts beyond headwords and translations the caller needs;
// the others are dropped as they are read (memory).
enum Keep : unsigned { kKeepDefinitions = 1, kKeepPronunciations = 2, kKeepAll = 3 };
bool ReadDictionary(const std::string& index_path, const std::string& dict_path, std::vector<DictEntry>& out,
                    std::string& error, unsigned keep = kKeepAll);

}  // namespace dictbuild
