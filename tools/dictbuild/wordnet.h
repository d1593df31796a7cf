// SPDX-License-Identifier: GPL-3.0-or-later
// Wordnets joined by synset: the Wiktionary wordnets of the Open Multilingual
// Wordnet (tab files "SYNSET<TAB>LANG:lemma<TAB>WORD", xz-compressed or plain)
// and the English lemmas of Princeton WordNet 3.0 (its data.noun, data.verb,
// data.adj and data.adv files), whose synset offsets are the same.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dictbuild {

struct Synset {
  std::string pos;                                 // "n", "v", "adj" or "adv"
  std::array<std::vector<std::string>, 6> lemmas;  // by language number - 1, in file order
};

// Keyed by the synset's name, "00004171-a".
using Wordnet = std::map<std::string, Synset>;

// The text before sep in line, which is moved past it (to its end when
// there is no sep).
std::string_view NextField(std::string_view& line, char sep);

// Reads a whole file as it is; false when it cannot be opened.
bool ReadPlainFile(const std::string& path, std::string& out);

// Reads a whole xz-compressed file.
bool ReadXzFile(const std::string& path, std::string& out, std::string& error);

// Adds the lemmas of a tab file's text to the language column lang (0 = Finnish).
// Lines that are not "SYNSET<TAB>xxx:lemma<TAB>WORD" are skipped, and so are
// lemmas with characters no word has (the files hold a few mis-encoded ones).
void AddOmwTab(const std::string& text, std::size_t lang, Wordnet& wn);

// Adds the English lemmas of a Princeton data file's text to the synsets that
// wn already holds; pos is the file's letter (n, v, a, r).
void AddPrincetonData(const std::string& text, char pos, Wordnet& wn);

// Reads NAME.tab.xz (or NAME.tab) for the five languages from dir and the
// Princeton data files from wordnet_dir. A missing file is an error naming it.
bool ReadWordnets(const std::string& dir, const std::string& wordnet_dir, Wordnet& wn, std::string& error);

}  // namespace dictbuild
