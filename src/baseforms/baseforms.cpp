// SPDX-License-Identifier: GPL-3.0-or-later
#include "baseforms/baseforms.h"

#include "text/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <utility>

#include "baseforms/analyser.h"

namespace baseforms {
namespace {

// Indexed by language number, so element 0 is a filler: 5 gives Estonian.
constexpr const char* kLanguageNames[] = {"",       "Finnish",  "English", "Swedish",
                                          "German", "Estonian", "Russian"};

// Guards the arrays of seven, whose element 0 stays unused.
bool ValidLanguage(int language) {
  return language >= 1 && language <= 6;
}

}  // namespace

std::string_view OriginName(Origin origin) {
  switch (origin) {
    case Origin::Irregular:
      return "irregular";
    case Origin::Voikko:
      return "voikko";
    case Origin::Morphy:
      return "morphy";
    case Origin::FormsTable:
      return "forms table";
    case Origin::Hunspell:
      return "hunspell";
    case Origin::CompoundPart:
      return "compound part";
  }
  // Reached only by a value that is no enumerator; a new Origin needs its own case above.
  return "";
}

// The standard error output through stdio: <iostream>'s streams would be
// set up at every start of the program, language or no language.
BaseForms::BaseForms(DataPaths paths) : paths_(std::move(paths)) {}

// The stream is kept by address, so it must outlive this object.
BaseForms::BaseForms(DataPaths paths, std::ostream& notes) : paths_(std::move(paths)), notes_(&notes) {}

BaseForms::~BaseForms() = default;

// tried_ is set before the maker runs, so a failure is remembered: later calls return false
// without another attempt or a second note.
bool BaseForms::Load(int language) {
  if (!ValidLanguage(language)) return false;
  const auto l = static_cast<std::size_t>(language);
  if (tried_[l]) return analysers_[l] != nullptr;
  tried_[l] = true;
  std::string why;
  switch (language) {
    case 1:
      analysers_[l] = MakeVoikko(paths_, why);
      break;
    case 2:
      analysers_[l] = MakeMorphy(paths_, why);
      break;
    case 3:
      analysers_[l] = MakeHunspell(paths_, "sv_SE", why);
      break;
    case 4:
      analysers_[l] = MakeHunspell(paths_, "de_DE", why);
      break;
    case 5:
      analysers_[l] = MakeEstonianForms(why);
      break;
    case 6:
      analysers_[l] = MakeHunspell(paths_, "ru_RU", why);
      break;
  }
  if (!analysers_[l]) {
    const std::string note =
        std::string("polyglotta: no base forms for ") + kLanguageNames[l] + " words: " + why;
    if (notes_ != nullptr)
      *notes_ << note << std::endl;
    else
      std::fprintf(stderr, "%s\n", note.c_str());
  }
  return analysers_[l] != nullptr;
}

// Load comes before the irregular table, so a language whose analyser failed gets nothing from
// that table either.
std::vector<BaseForm> BaseForms::Of(int language, std::string_view word) {
  std::vector<BaseForm> out;
  if (word.empty() || !Load(language)) return out;
  const text::CodePage page = text::PageOfLanguage(language);
  const std::string lower = text::ToLower(word, page);

  // Back to the program's codes: a form the code page cannot hold is no
  // word of the dictionary.
  const auto add = [&](const std::string& utf8, Origin origin) {
    // The round trip through the code page exposes letters it lacks, as the text then comes back
    // different.
    const std::string codes = text::Utf8ToCodes(utf8, page);
    if (text::CodesToUtf8(codes, page) != utf8) return;
    std::string form = text::ToLower(codes, page);
    if (form.empty() || form == lower) return;
    // The first origin given for a form is the one kept, and the candidates stay in the order they
    // arrived.
    if (std::any_of(out.begin(), out.end(), [&](const BaseForm& b) { return b.word == form; })) return;
    out.push_back({std::move(form), origin});
  };

  const std::string utf8 = text::CodesToUtf8(lower, page);
  const std::vector<std::string> irregular = IrregularForms(language, utf8);
  // A word the table knows ends here even if add rejected all its forms, so the result can be
  // empty without the analyser being asked.
  if (!irregular.empty()) {
    for (const std::string& form : irregular) add(form, Origin::Irregular);
    return out;
  }
  Word w{utf8, utf8};
  std::string first = lower.substr(0, 1);
  // Upper-cased as a code, where a letter is one byte, and not as UTF-8, where ä takes two: haus
  // becomes Haus. The unsigned cast keeps codes above 127 from turning negative.
  first[0] = static_cast<char>(text::ToUpperCode(static_cast<std::uint8_t>(first[0]), page));
  w.capitalised = text::CodesToUtf8(first + lower.substr(1), page);
  for (const BaseForm& b : analysers_[static_cast<std::size_t>(language)]->Analyse(w)) add(b.word, b.origin);
  return out;
}

}  // namespace baseforms
