// SPDX-License-Identifier: GPL-3.0-or-later
// Base forms of an inflected word, per language, behind one interface: the
// lookup asks for the candidate base forms of a word that is no entry and
// keeps those that are entries. No Qt, no database.
//
// Words in and out are the program's 8-bit codes in the code page of their
// language (text::PageOfLanguage), lower-cased. Languages are 1..6.
//
// Each language has a small table of irregular forms kept in the source
// (irregular.cpp) in front of its analyser: Voikko for Finnish, Hunspell for
// Swedish, German and Russian, WordNet's morphy rules and exception lists for
// English, the Wiktionary forms table for Estonian. A word the table knows is
// answered by the table alone. An analyser is loaded when its language is
// first asked for, never before; one whose library or data is missing leaves
// its language without base forms and says so once on the notes stream.
#pragma once

#include <array>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace baseforms {

// Where a base form came from.
enum class Origin {
  Irregular,     // the table of irregular forms
  Voikko,        // a full analysis (Finnish)
  Morphy,        // WordNet's exception lists or rules, checked against its lemmas
  FormsTable,    // a table of inflected forms (Estonian)
  Hunspell,      // a stemmer's guess
  CompoundPart,  // the last part of a compound the analyser split (a hint)
};

// The name the tools print: "irregular", "voikko", "morphy", "forms table",
// "hunspell", "compound part".
std::string_view OriginName(Origin origin);

// A full analysis or a table gives a base form that may be typed for the
// user; a stemmer's guess and a compound's last part are only offered.
constexpr bool Reliable(Origin origin) {
  return origin != Origin::Hunspell && origin != Origin::CompoundPart;
}

struct BaseForm {
  std::string word;  // lower-cased, in the language's code page
  Origin origin = Origin::Irregular;
  bool operator==(const BaseForm&) const = default;
};

class Finder {
 public:
  virtual ~Finder() = default;
  // The candidate base forms of word (lower-cased, in the language's code
  // page), best first, without word itself and without repeats. Empty for a
  // language without base forms or outside 1..6.
  virtual std::vector<BaseForm> Of(int language, std::string_view word) = 0;
};

// Where the analysers' libraries and data are; the defaults are Debian's.
struct DataPaths {
  std::string voikkoLibrary = "libvoikko.so.1";
  std::string voikkoDictionary;  // empty: libvoikko's own search path
  std::string hunspellLibrary = "libhunspell-1.7.so.0";
  std::string hunspellDirectory = "/usr/share/hunspell";
  std::string wordnetDirectory = "/usr/share/wordnet";
};

class Analyser;

class BaseForms final : public Finder {
 public:
  // notes: where a language whose data is missing is told, once (without
  // it, on the standard error output).
  explicit BaseForms(DataPaths paths = {});
  BaseForms(DataPaths paths, std::ostream& notes);
  ~BaseForms() override;
  BaseForms(const BaseForms&) = delete;
  BaseForms& operator=(const BaseForms&) = delete;

  std::vector<BaseForm> Of(int language, std::string_view word) override;

  // Loads the analyser of language now, if it is not loaded yet; whether the
  // language has base forms. The lookup need not call it.
  bool Load(int language);

 private:
  DataPaths paths_;
  std::ostream* notes_ = nullptr;  // none: the standard error output
  std::array<bool, 7> tried_{};
  std::array<std::unique_ptr<Analyser>, 7> analysers_;
};

}  // namespace baseforms
