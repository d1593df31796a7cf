// SPDX-License-Identifier: GPL-3.0-or-later
// English through WordNet's morphy: a word's exceptions (noun.exc, verb.exc,
// adj.exc, adv.exc), then its detachment rules, each candidate kept only when
// it is a lemma of that part of speech (index.noun, index.verb, index.adj,
// index.adv).
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unordered_map>

#include "baseforms/analyser.h"

namespace baseforms {
namespace {

// Each value is a bit of its own because a lemma can belong to several parts of speech: one found
// in both the noun and the verb index is stored as 1 | 2 = 3, and IsLemma tests a single bit of
// that.
enum Pos : std::uint8_t { kNoun = 1, kVerb = 2, kAdj = 4, kAdv = 8 };

struct PosFiles {
  Pos pos;
  const char* name;
};
constexpr std::array<PosFiles, 4> kParts = {{{kNoun, "noun"}, {kVerb, "verb"}, {kAdj, "adj"}, {kAdv, "adv"}}};

struct Rule {
  Pos pos;
  std::string_view suffix;
  std::string_view ending;
};
// WordNet's detachment rules, in its order.
constexpr Rule kRules[] = {
    {kNoun, "s", ""},      {kNoun, "ses", "s"},   {kNoun, "xes", "x"},   {kNoun, "zes", "z"},
    {kNoun, "ches", "ch"}, {kNoun, "shes", "sh"}, {kNoun, "men", "man"}, {kNoun, "ies", "y"},
    {kVerb, "s", ""},      {kVerb, "ies", "y"},   {kVerb, "es", "e"},    {kVerb, "es", ""},
    {kVerb, "ed", "e"},    {kVerb, "ed", ""},     {kVerb, "ing", "e"},   {kVerb, "ing", ""},
    {kAdj, "er", ""},      {kAdj, "est", ""},     {kAdj, "er", "e"},     {kAdj, "est", "e"},
};

class Morphy final : public Analyser {
 public:
  explicit Morphy(const std::filesystem::path& dir, std::string& why) {
    for (const PosFiles& part : kParts) {
      // A missing index ends the loading with ready_ still false, so MakeMorphy returns null. A
      // missing exception file only leaves that part of speech without exceptions.
      if (!ReadIndex(dir / (std::string("index.") + part.name), part.pos, why)) return;
      ReadExceptions(dir / (std::string(part.name) + ".exc"), part.pos);
    }
    ready_ = !lemmas_.empty();
    if (!ready_) why = "no lemmas in " + dir.string();
  }

  bool Ready() const { return ready_; }

  std::vector<BaseForm> Analyse(const Word& word) override {
    std::vector<BaseForm> out;
    const std::string& w = word.lower;
    for (const PosFiles& part : kParts) {
      const auto e = exceptions_.find(Key(w, part.pos));
      if (e == exceptions_.end()) continue;
      for (const std::string& base : e->second) out.push_back({base, Origin::Morphy});
    }
    for (const Rule& r : kRules) {
      // The word must be longer than the suffix, so a base never comes from the suffix alone: men
      // does not become man by the rule for men. The test also keeps the subtraction below from
      // wrapping round.
      if (w.size() <= r.suffix.size() ||
          w.compare(w.size() - r.suffix.size(), r.suffix.size(), r.suffix) != 0)
        continue;
      std::string base = w.substr(0, w.size() - r.suffix.size());
      base += r.ending;
      // The rules do not stop at the first hit. For glasses, the rule s gives glasse, which is
      // dropped unless it is a lemma, and ses gives glas + s = glass. The same base can be added
      // twice, once as a noun and once as a verb. The unchanged word is not tried.
      if (IsLemma(base, r.pos)) out.push_back({std::move(base), Origin::Morphy});
    }
    return out;
  }

 private:
  // The part of speech goes in front as one byte, so a word's noun and verb exceptions stay apart
  // in one map.
  static std::string Key(const std::string& w, Pos pos) { return std::string(1, static_cast<char>(pos)) + w; }

  bool IsLemma(const std::string& w, Pos pos) const {
    const auto l = lemmas_.find(w);
    return l != lemmas_.end() && (l->second & pos) != 0;
  }

  // Lines "lemma pos synset_cnt ..."; the licence lines at the top begin
  // with blanks. Multi-word lemmas (with "_") are no single word.
  bool ReadIndex(const std::filesystem::path& file, Pos pos, std::string& why) {
    std::ifstream in(file);
    if (!in) {
      why = file.string() + " is missing";
      return false;
    }
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == ' ') continue;
      const std::size_t end = line.find(' ');
      // Only an underscore inside the lemma counts. If there is none, find returns npos, which is
      // never below end.
      if (end == std::string::npos || line.find('_', 0) < end) continue;
      lemmas_[line.substr(0, end)] |= pos;
    }
    return true;
  }

  // Lines "inflected base [base...]".
  void ReadExceptions(const std::filesystem::path& file, Pos pos) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      std::size_t at = line.find(' ');
      if (at == std::string::npos) continue;
      std::vector<std::string>& bases = exceptions_[Key(line.substr(0, at), pos)];
      while (at < line.size()) {
        const std::size_t from = at + 1;
        at = line.find(' ', from);
        if (at == std::string::npos) at = line.size();
        // Skips the empty piece between two blanks. In "geese goose" the blank is at 5, so from is
        // 6, at becomes 11 and goose is stored.
        if (at > from) bases.push_back(line.substr(from, at - from));
      }
    }
  }

  std::unordered_map<std::string, std::uint8_t> lemmas_;
  std::unordered_map<std::string, std::vector<std::string>> exceptions_;
  bool ready_ = false;
};

}  // namespace

std::unique_ptr<Analyser> MakeMorphy(const DataPaths& paths, std::string& why) {
  auto m = std::make_unique<Morphy>(paths.wordnetDirectory, why);
  if (!m->Ready()) return nullptr;
  return m;
}

}  // namespace baseforms
