// SPDX-License-Identifier: GPL-3.0-or-later
// Aligning the bilingual sources into rows of six languages.
//
// Finnish-English is the spine: one row per sense; English-Finnish adds the
// Finnish words it alone has. Swedish and German senses
// join a row of the same Finnish headword and part of speech by identical
// Finnish definition, then by overlapping definition, then when both sides have
// a single sense; senses that no row takes become rows of their own. The
// reverse dictionaries fill gaps when the third language confirms the word or
// there is one candidate. Estonian comes from Wiktionary (by the row's English
// word), PanLex (by its Finnish word) and the wordnets (by its synset): a word
// that two of them agree on, or both PanLex directions, before a word of one
// source, which a row takes only where its join is unambiguous, and never a
// PanLex or wordnet word whose Wiktionary senses are all other than the row's
// English word; the Estonian words left get rows of their own.
// Russian comes by pivot through German, Swedish, Polish, French, Italian and
// Dutch and from the wordnets: a word that two independent sources agree on, or
// the one sense of an unambiguous German or Swedish pivot; then a common
// Russian word that no row has, or a common Finnish word without Russian,
// takes one source's known sense.
// CLDR names fill Estonian (and empty columns) of a row on an exact match and
// otherwise become rows of their own.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "cldr.h"
#include "dictd.h"
#include "estonian.h"
#include "wordnet.h"

namespace dictbuild {

// Column numbers (the language number minus one).
enum Lang : std::size_t { kFi = 0, kEn = 1, kSv = 2, kDe = 3, kEt = 4, kRu = 5 };
inline constexpr std::size_t kLangs = 6;
// The columns' language codes, as the tool's arguments and files name them.
inline constexpr std::array<const char*, kLangs> kLangCodes = {"fi", "en", "sv", "de", "et", "ru"};

struct Row {
  std::array<std::string, kLangs> word;               // plain UTF-8 word; empty when missing
  std::array<std::vector<std::string>, kLangs> more;  // further translations of the sense
  std::string pos;                                    // "n", "v", "adj", ... or empty
  std::string definition;                             // Finnish definition of the sense
  std::array<float, kLangs> weight{};                 // how common the sense is, by column (senses.h)
};

// A deque: the rows grow in place, without the copies and the spare half of a
// growing vector (peak memory).
using Rows = std::deque<Row>;

struct Sources {
  std::vector<DictEntry> fin_eng, fin_swe, fin_deu;
  std::vector<DictEntry> swe_fin, deu_fin, swe_deu, deu_swe, deu_rus, swe_rus;
  std::vector<DictEntry> eng_fin;
  // Finnish-X and X-Russian pairs through Polish, French, Italian and Dutch.
  struct Pivot {
    std::vector<DictEntry> from_finnish, to_russian;
  };
  std::vector<Pivot> pivots;
  Wordnet wordnet;
  EstonianSources estonian;
  std::vector<Concept> cldr;
  // Hashes of the case-folded commonest Russian and Finnish lemmas, sorted
  // (as SenseEvidence::common): a Russian word that no row has yet, or a
  // Finnish word whose rows have no Russian, takes one source's word.
  std::vector<std::size_t> common_russian, common_finnish;
};

// Nouns' genders by headword from the entries that give one; a word given two
// different genders has none here.
using GenderMap = std::map<std::string, std::string, std::less<>>;
GenderMap CollectGenders(const std::vector<const std::vector<DictEntry>*>& dictionaries);
// Nouns' pronunciations by headword, the first one given.
GenderMap CollectPronunciations(const std::vector<const std::vector<DictEntry>*>& dictionaries);

Rows AlignSources(const Sources& s);
// The same, letting each source go once its words are in the rows.
Rows AlignSources(Sources&& s);

// The exact-match rule for CLDR names: the row's Finnish word equals the
// Finnish name and at least two of its other words equal the names in their
// languages (one alone joined the genie "henki" to the spirit "henki").
bool ConceptMatchesRow(const Concept& c, const Row& r);

// Whether every character of the UTF-8 word has a code in the column's code page.
bool FitsColumn(const std::string& word, std::size_t lang);

// How many columns of the row have a word.
std::size_t FilledColumns(const Row& r);

}  // namespace dictbuild
