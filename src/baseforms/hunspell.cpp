// SPDX-License-Identifier: GPL-3.0-or-later
// Swedish, German and Russian through libhunspell's stemmer. Its stems are
// guesses: they are ordered by how much of the word's beginning they keep,
// and a stem that lost a prefix of the word gets it back, since a dropped
// prefix can turn the meaning round (German Ungültiger: gültig -> ungültig).
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <vector>

#include "baseforms/analyser.h"
#include "baseforms/shared_library.h"

namespace baseforms {
namespace {

// libhunspell's C interface, bound at run time (hunspell/hunspell.h).
struct Hunhandle;
using CreateFn = Hunhandle*(const char*, const char*);
using DestroyFn = void(Hunhandle*);
using StemFn = int(Hunhandle*, char***, const char*);
using FreeListFn = void(Hunhandle*, char***, int);
using SpellFn = int(Hunhandle*, const char*);

// The length of the common beginning of a and b, in bytes.
std::size_t CommonPrefix(std::string_view a, std::string_view b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// At least this many bytes of a stem must stand in the word for a lost
// prefix to be given back (three letters, two of them possibly two bytes).
constexpr std::size_t kRepairMatch = 3;

// A stem the word begins with, followed by a word of its own of at least
// this many bytes, is a compound's first part, not its base form (Swedish
// buffertstorlek gives buffert). Swedish allows three (värdepar) when the
// rest is none of the endings, or ending and doubled letter (programmen), that
// are also words.
constexpr std::size_t kCompoundRest = 4;
constexpr std::size_t kSwedishCompoundRest = 3;
constexpr std::string_view kSwedishEndingWords[] = {"ens", "ets", "ena", "are", "ast", "ade", "men", "mer",
                                                    "ers", "ren", "ern", "nas", "rna", "ors", "ars", "ans",
                                                    "tes", "des", "tas", "das", "het", "dom", "lig"};

// Derivational endings: a word built with one keeps it in its base form
// (German Meldungen -> Meldung, never melden; erkennbare -> erkennbar;
// Swedish alfabetiska -> alfabetisk, never alfabet), each with the
// inflections that may follow it.
struct Derivation {
  std::string_view suffix;
  std::vector<std::string_view> endings;
};

const std::vector<Derivation>& DerivationsOf(std::string_view dictionary) {
  static const std::vector<Derivation> german = {
      {"ung", {"", "en"}},
      {"heit", {"", "en"}},
      {"keit", {"", "en"}},
      {"schaft", {"", "en"}},
      {"bar", {"", "e", "en", "er", "es", "em"}},
      {"lich", {"", "e", "en", "er", "es", "em"}},
  };
  // Swedish nouns in -ande/-ende (meddelandes, not meddela): only the forms a
  // present participle never takes.
  static const std::vector<Derivation> swedish = {
      {"isk", {"", "a", "t"}},
      {"ande", {"s", "t", "n", "na", "ts", "ns", "nas"}},
      {"ende", {"s", "t", "n", "na", "ts", "ns", "nas"}},
  };
  static const std::vector<Derivation> none;
  if (dictionary.substr(0, 2) == "de") return german;
  if (dictionary.substr(0, 2) == "sv") return swedish;
  return none;
}

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The derivational ending word is built with, if any.
std::string_view SuffixOf(std::string_view word, const std::vector<Derivation>& derivations) {
  for (const Derivation& d : derivations)
    for (std::string_view ending : d.endings) {
      const std::size_t n = d.suffix.size() + ending.size();
      if (word.size() > n + 2 && EndsWith(word, ending) &&
          word.substr(word.size() - n, d.suffix.size()) == d.suffix)
        return d.suffix;
    }
  return {};
}

class Hunspell final : public Analyser {
 public:
  Hunspell(const DataPaths& paths, std::string_view dictionary, std::string& why)
      : library_(paths.hunspellLibrary, why),
        german_(dictionary.substr(0, 2) == "de"),
        swedish_(dictionary.substr(0, 2) == "sv"),
        derivations_(DerivationsOf(dictionary)),
        compounds_(dictionary.substr(0, 2) != "ru") {
    if (!library_.Loaded()) return;
    if (!library_.Bind(create_, "Hunspell_create", why) ||
        !library_.Bind(destroy_, "Hunspell_destroy", why) || !library_.Bind(stem_, "Hunspell_stem", why) ||
        !library_.Bind(spell_, "Hunspell_spell", why) || !library_.Bind(freeList_, "Hunspell_free_list", why))
      return;
    const std::filesystem::path dir(paths.hunspellDirectory);
    const std::filesystem::path aff = dir / (std::string(dictionary) + ".aff");
    const std::filesystem::path dic = dir / (std::string(dictionary) + ".dic");
    std::error_code ec;
    if (!std::filesystem::exists(aff, ec) || !std::filesystem::exists(dic, ec)) {
      why = dic.string() + " is missing";
      return;
    }
    handle_ = create_(aff.c_str(), dic.c_str());
    if (handle_ == nullptr) why = "libhunspell cannot read " + dic.string();
  }
  ~Hunspell() override {
    if (handle_ != nullptr) destroy_(handle_);
  }
  Hunspell(const Hunspell&) = delete;
  Hunspell& operator=(const Hunspell&) = delete;

  bool Ready() const { return handle_ != nullptr; }

  std::vector<BaseForm> Analyse(const Word& word) override {
    std::vector<std::string> stems = Stems(word.lower);
    if (word.capitalised != word.lower)
      for (std::string& s : Stems(word.capitalised)) stems.push_back(std::move(s));

    // Stems are compared in lower case; hunspell gives nouns capitalised.
    // German nouns go first: a word like Punkte is more often the noun's
    // plural than a verb's form.
    struct Ranked {
      bool noun;
      std::size_t keep;
      std::string stem;
    };
    std::vector<Ranked> ranked;
    std::vector<BaseForm> parts;
    const std::string_view suffix = SuffixOf(word.lower, derivations_);
    // A Swedish definite plural in -erna is a noun's (filerna: fil), never
    // the form of a verb in -a (fila).
    const std::string pluralVerb =
        swedish_ && EndsWith(word.lower, "erna") ? word.lower.substr(0, word.lower.size() - 4) + "a" : "";
    for (std::string& s : stems) {
      const bool noun = german_ && s.compare(0, FirstCharBytes(word.capitalised), word.capitalised, 0,
                                             FirstCharBytes(word.capitalised)) == 0;
      std::string lowered = LowerAscii(s, word.capitalised, word.lower);
      std::size_t keep = CommonPrefix(lowered, word.lower);
      if (keep == 0) {
        lowered = GiveBackPrefix(lowered, word.lower);
        if (lowered.empty()) continue;
        keep = CommonPrefix(lowered, word.lower);
      }
      if (compounds_ && keep == lowered.size() && IsWord(word.lower.substr(keep))) {
        // The compound's first part: its last part is offered as a hint.
        for (std::string& p : Stems(word.lower.substr(keep)))
          parts.push_back({std::move(p), Origin::CompoundPart});
        parts.push_back({word.lower.substr(keep), Origin::CompoundPart});
        continue;
      }
      if (!pluralVerb.empty() && lowered == pluralVerb) continue;
      if (!suffix.empty() && lowered.find(suffix, keep > 3 ? keep - 3 : 0) == std::string::npos) continue;
      ranked.push_back({noun, keep, std::move(lowered)});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
      return a.noun != b.noun ? a.noun : a.keep > b.keep;
    });
    std::vector<BaseForm> out;
    out.reserve(ranked.size() + parts.size());
    for (Ranked& r : ranked) out.push_back({std::move(r.stem), Origin::Hunspell});
    // BaseForms lower-cases the parts' stems.
    out.insert(out.end(), parts.begin(), parts.end());
    return out;
  }

 private:
  // Whether rest is a word of its own, long enough not to be an ending.
  bool IsWord(const std::string& rest) const {
    if (rest.size() < (swedish_ ? kSwedishCompoundRest : kCompoundRest)) return false;
    if (swedish_ && rest.size() == kSwedishCompoundRest &&
        std::find(std::begin(kSwedishEndingWords), std::end(kSwedishEndingWords), rest) !=
            std::end(kSwedishEndingWords))
      return false;
    if (spell_(handle_, rest.c_str()) != 0) return true;
    if (!german_) return false;
    std::string capital = rest;  // German nouns are only known capitalised
    if (static_cast<unsigned char>(capital[0]) < 0x80) capital[0] = static_cast<char>(capital[0] - 'a' + 'A');
    return capital[0] >= 'A' && capital[0] <= 'Z' && spell_(handle_, capital.c_str()) != 0;
  }

  std::vector<std::string> Stems(const std::string& w) {
    char** list = nullptr;
    const int n = stem_(handle_, &list, w.c_str());
    std::vector<std::string> out;
    if (n > 0) out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.emplace_back(list[i]);
    if (list != nullptr) freeList_(handle_, &list, n);
    return out;
  }

  // A stem of the capitalised word begins with the word's capital: it is
  // given the lower-case first letter back (the rest is hunspell's own case).
  static std::string LowerAscii(std::string s, const std::string& capitalised, const std::string& lower) {
    const std::size_t first = FirstCharBytes(capitalised);
    if (first > 0 && s.compare(0, first, capitalised, 0, first) == 0 && capitalised != lower)
      s.replace(0, first, lower, 0, FirstCharBytes(lower));
    return s;
  }

  static std::size_t FirstCharBytes(const std::string& s) {
    if (s.empty()) return 0;
    std::size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
    return n;
  }

  // The stem stands later in the word: the word's beginning before it is a
  // prefix the stemmer dropped, which goes back in front of the stem.
  static std::string GiveBackPrefix(const std::string& stem, const std::string& word) {
    if (stem.size() < kRepairMatch) return {};
    const std::size_t at = word.find(std::string_view(stem).substr(0, kRepairMatch), 1);
    if (at == std::string::npos) return {};
    return word.substr(0, at) + stem;
  }

  SharedLibrary library_;
  CreateFn* create_ = nullptr;
  DestroyFn* destroy_ = nullptr;
  StemFn* stem_ = nullptr;
  FreeListFn* freeList_ = nullptr;
  SpellFn* spell_ = nullptr;
  Hunhandle* handle_ = nullptr;
  bool german_ = false;
  bool swedish_ = false;
  const std::vector<Derivation>& derivations_;
  bool compounds_ = false;  // the language writes compounds as one word
};

}  // namespace

std::unique_ptr<Analyser> MakeHunspell(const DataPaths& paths, std::string_view dictionary,
                                       std::string& why) {
  auto h = std::make_unique<Hunspell>(paths, dictionary, why);
  if (!h->Ready()) return nullptr;
  return h;
}

}  // namespace baseforms
