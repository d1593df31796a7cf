// SPDX-License-Identifier: GPL-3.0-or-later
// Estonian word pairs from two sources kept in the repository: the English
// Wiktionary's Estonian entries (wikt-et-en/: an Estonian headword, its part
// of speech, the number of its sense and a short English equivalent) and
// PanLex's Estonian-Finnish lexicons (panlex-et-fi/: a pair and the
// directions of the lists that hold it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dictbuild {

struct WiktionaryPair {
  std::string et, en;
  std::string pos;  // the dictd name of the part of speech ("n", "v", "pn", ...) or empty
  std::uint16_t sense = 1;
};

struct PanlexPair {
  std::string et, fi;
  bool et_fi = false, fi_et = false;  // in an Estonian-Finnish list, in a Finnish-Estonian one
};

struct EstonianSources {
  std::vector<WiktionaryPair> wiktionary;
  std::vector<PanlexPair> panlex;
};

// Adds the lines of wikt-et-en.pairs.tsv ("et<TAB>pos<TAB>sense<TAB>en").
// Letters of the alphabet are no words and are left out.
void AddWiktionaryPairs(const std::string& text, EstonianSources& out);

// Adds the lines of panlex-et-fi.tsv ("et<TAB>fi<TAB>lists"). A pair whose
// Estonian word is in inflected_forms (an inflected form of another
// headword, "kommentaarid") is left out.
void AddPanlexPairs(const std::string& text, const std::vector<std::string>& inflected_forms,
                    EstonianSources& out);

// The forms of Wiktionary's table (wikt-et.forms.tsv, "form<TAB>lemma") that
// are among words and are no headword of their own (headwords: the first
// column of the pairs).
std::vector<std::string> InflectedForms(const std::string& forms_text, const std::vector<std::string>& words,
                                        const EstonianSources& headwords);

// Reads both sources from their folders (the .tsv.xz files, or plain .tsv).
// A missing file is an error naming it.
bool ReadEstonianSources(const std::string& wiktionary_dir, const std::string& panlex_dir,
                         EstonianSources& out, std::string& error);

}  // namespace dictbuild
