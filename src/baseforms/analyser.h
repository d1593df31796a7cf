// SPDX-License-Identifier: GPL-3.0-or-later
// The backends behind BaseForms. They work in UTF-8; BaseForms converts to
// and from the program's codes and puts the table of irregular forms in
// front of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "baseforms/baseforms.h"

namespace baseforms {

// A word as the analysers are given it: lower-cased, and with its first
// letter upper-cased (German nouns are only known capitalised).
struct Word {
  std::string lower;
  std::string capitalised;
};

class Analyser {
 public:
  virtual ~Analyser() = default;
  // Candidates in UTF-8, best first; may hold the word itself and repeats,
  // which BaseForms removes.
  virtual std::vector<BaseForm> Analyse(const Word& word) = 0;
};

// Each maker gives nothing and sets why when its library or data cannot be
// loaded.
std::unique_ptr<Analyser> MakeVoikko(const DataPaths& paths, std::string& why);
std::unique_ptr<Analyser> MakeHunspell(const DataPaths& paths, std::string_view dictionary, std::string& why);
std::unique_ptr<Analyser> MakeMorphy(const DataPaths& paths, std::string& why);
std::unique_ptr<Analyser> MakeEstonianForms(std::string& why);

// The base forms the table of irregular forms gives for a lower-cased UTF-8
// word of language; empty when the table does not know it.
std::vector<std::string> IrregularForms(int language, std::string_view word);

}  // namespace baseforms
