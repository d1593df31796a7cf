// SPDX-License-Identifier: GPL-3.0-or-later
#include "align.h"

#include "text/codepage.h"

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <bit>
#include <cctype>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace dictbuild {
namespace {

std::string Key(const std::string& word, const std::string& pos) {
  return word + '\t' + pos;
}

// Key as a 64-bit hash, for the index of every row (peak memory).
std::uint64_t KeyHash(const std::string& word, const std::string& pos) {
  std::uint64_t h = 1469598103934665603ull;
  auto add = [&](unsigned char c) {
    h ^= c;
    h *= 1099511628211ull;
  };
  for (unsigned char c : word) add(c);
  add('\t');
  for (unsigned char c : pos) add(c);
  return h;
}

bool PosAgrees(const std::string& a, const std::string& b) {
  return a.empty() || b.empty() || a == b;
}

// Affix entries of these sources lose their leading hyphen and the first letter
// of every translation; they are left out.
bool UsableEntry(const DictEntry& e) {
  return e.pos != "suffix" && e.pos != "affix" && FitsColumn(e.headword, kFi);
}

// The first translation that the column can hold; the others go to more.
std::string PickWord(const std::vector<std::string>& translations, std::size_t lang,
                     std::vector<std::string>* more) {
  std::string chosen;
  for (const std::string& t : translations) {
    if (!FitsColumn(t, lang)) continue;
    if (chosen.empty())
      chosen = t;
    else if (more != nullptr && t != chosen)
      more->push_back(t);
  }
  return chosen;
}

std::set<std::string> Tokens(const std::string& s) {
  std::set<std::string> out;
  std::string cur;
  auto flush = [&] {
    if (cur.size() >= 3) out.insert(text::ToLower(cur));
    cur.clear();
  };
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
      cur += c;
    else
      flush();
  }
  flush();
  return out;
}

double Overlap(const std::string& a, const std::string& b) {
  const auto ta = Tokens(a), tb = Tokens(b);
  if (ta.empty() || tb.empty()) return 0;
  std::size_t common = 0;
  for (const auto& t : ta) common += tb.count(t);
  return 2.0 * static_cast<double>(common) / static_cast<double>(ta.size() + tb.size());
}

class Aligner {
 public:
  explicit Aligner(Sources s) : s_(std::move(s)) {
    // Words of a language: the headwords of its own dictionaries and the
    // translations into it from the Swedish-German pair.
    for (const auto* d : {&s_.swe_fin, &s_.swe_deu, &s_.swe_rus})
      for (const DictEntry& e : *d) lexicon_[kSv].push_back(WordHash(e.headword));
    for (const auto* d : {&s_.deu_fin, &s_.deu_swe, &s_.deu_rus})
      for (const DictEntry& e : *d) lexicon_[kDe].push_back(WordHash(e.headword));
    for (const auto& [dict, lang] : {std::pair{&s_.deu_swe, kSv}, std::pair{&s_.swe_deu, kDe}})
      for (const DictEntry& e : *dict)
        for (const Sense& sense : e.senses)
          for (const std::string& t : sense.translations) lexicon_[lang].push_back(WordHash(t));
    for (std::vector<std::size_t>& words : lexicon_) {
      std::sort(words.begin(), words.end());
      words.erase(std::unique(words.begin(), words.end()), words.end());
      words.shrink_to_fit();
    }
    for (Sources::Pivot& p : s_.pivots) DropUnreachable(p);
  }

  // Each source is let go after its last step (peak memory).
  Rows Run() {
    Spine();
    Release(s_.fin_eng);
    AddEnglishFinnish();
    Release(s_.eng_fin);
    AddLanguage(s_.fin_swe, kSv);
    AddLanguage(s_.fin_deu, kDe);
    Release(s_.fin_swe);
    Release(s_.fin_deu);
    FillFromReverse(s_.swe_fin, kSv, kDe, s_.swe_deu, s_.deu_swe);
    FillFromReverse(s_.deu_fin, kDe, kSv, s_.deu_swe, s_.swe_deu);
    FillFromReverse(s_.swe_fin, kSv, kDe, s_.swe_deu, s_.deu_swe);
    AddReverseHeadwords(s_.swe_fin, kSv);
    AddReverseHeadwords(s_.deu_fin, kDe);
    FillFromReverse(s_.deu_fin, kDe, kSv, s_.deu_swe, s_.swe_deu);
    FillFromReverse(s_.swe_fin, kSv, kDe, s_.swe_deu, s_.deu_swe);
    IndexWordnet();
    AddEstonian();
    AddRussian();
    s_.pivots = {};
    Release(s_.swe_fin);
    Release(s_.deu_fin);
    AddFurtherTranslations();
    AddPairWords(s_.swe_deu, kSv, kDe);
    Release(s_.swe_deu);
    AddPairWords(s_.deu_swe, kDe, kSv);
    Release(s_.deu_swe);
    AddPairWords(s_.deu_rus, kDe, kRu);
    Release(s_.deu_rus);
    AddPairWords(s_.swe_rus, kSv, kRu);
    Release(s_.swe_rus);
    AddWordnetRussian();
    AddEstonianRows();
    s_.estonian = {};
    estonian_spare_ = {};
    estonian_placed_ = {};
    synsets_by_finnish_ = {};
    s_.wordnet = {};
    AddCldr();
    return std::move(rows_);
  }

 private:
  // Frees a source and hands the freed pages back to the system, so that they
  // do not count towards the peak while the rows grow.
  static void Release(std::vector<DictEntry>& d) {
    std::vector<DictEntry>().swap(d);
#ifdef __GLIBC__
    malloc_trim(0);
#endif
  }

  // The X-Russian entries that no Finnish-X translation names are never
  // looked up: most of them, let go before the rows grow (peak memory).
  static void DropUnreachable(Sources::Pivot& p) {
    std::unordered_set<std::string_view> reachable;
    for (const DictEntry& e : p.from_finnish)
      for (const Sense& sense : e.senses)
        reachable.insert(sense.translations.begin(), sense.translations.end());
    std::erase_if(p.to_russian, [&](const DictEntry& e) { return !reachable.count(e.headword); });
    p.to_russian.shrink_to_fit();
  }

  std::size_t NewRow(Row r) {
    by_key_[KeyHash(r.word[kFi], r.pos)].push_back(static_cast<std::uint32_t>(rows_.size()));
    rows_.push_back(std::move(r));
    return rows_.size() - 1;
  }

  void Spine() {
    for (const DictEntry& e : s_.fin_eng) {
      if (!UsableEntry(e)) continue;
      for (const Sense& sense : e.senses) {
        Row r;
        r.word[kFi] = e.headword;
        r.pos = e.pos;
        r.definition = sense.definition;
        r.word[kEn] = Pick(sense.translations, kEn, &r.more[kEn]);
        NewRow(std::move(r));
      }
    }
  }

  // English-Finnish: a Finnish word (of one or two words) that no row has yet
  // becomes a row with the English headword that gives it first (by its place
  // among the sense's translations, then by the sense's number: "open" gives
  // "auki" before "broke" does), the others its further translations; an
  // English headword that no row has yet becomes a row with the first
  // translation of its first sense.
  void AddEnglishFinnish() {
    // Views into the rows (a deque: they stay put) and the source: peak memory.
    std::unordered_set<std::string_view> finnish, english;
    for (const Row& r : rows_) {
      finnish.insert(r.word[kFi]);
      english.insert(r.word[kEn]);
    }
    auto usable = [](const DictEntry& e) {
      return e.pos != "suffix" && e.pos != "affix" && e.pos != "prefix" && FitsColumn(e.headword, kEn) &&
             e.headword.find(',') == std::string::npos;  // a saying the source split at its comma
    };
    auto usable_finnish = [](const std::string& t) {
      return FitsColumn(t, kFi) && std::count(t.begin(), t.end(), ' ') <= 1;
    };
    // Every (Finnish word, giver) pair, then grouped by word, best giver first.
    struct Giver {
      std::string_view finnish;
      std::size_t score;
      std::size_t seq;  // the order in which the words first come
      const DictEntry* entry;
    };
    std::vector<Giver> givers;
    for (const DictEntry& e : s_.eng_fin) {
      if (!usable(e)) continue;
      for (std::size_t si = 0; si < e.senses.size(); ++si)
        for (std::size_t ti = 0; ti < e.senses[si].translations.size(); ++ti) {
          const std::string& t = e.senses[si].translations[ti];
          // Two-word translations of later senses are mostly glosses, not words.
          if (usable_finnish(t) && !finnish.count(t) && (si == 0 || t.find(' ') == std::string::npos))
            givers.push_back({t, ti * 4 + si, givers.size(), &e});
        }
    }
    std::sort(givers.begin(), givers.end(), [](const Giver& a, const Giver& b) {
      return a.finnish != b.finnish ? a.finnish < b.finnish
             : a.score != b.score   ? a.score < b.score
                                    : a.seq < b.seq;
    });
    std::vector<std::pair<std::size_t, std::size_t>> groups;  // first seq, start in givers
    for (std::size_t i = 0; i < givers.size();) {
      std::size_t j = i, first = givers[i].seq;
      for (; j < givers.size() && givers[j].finnish == givers[i].finnish; ++j)
        first = std::min(first, givers[j].seq);
      groups.emplace_back(first, i);
      i = j;
    }
    std::sort(groups.begin(), groups.end());
    for (const auto& [first, start] : groups) {
      Row r;
      r.word[kFi] = std::string(givers[start].finnish);
      r.word[kEn] = givers[start].entry->headword;
      r.pos = givers[start].entry->pos;
      for (std::size_t i = start + 1;
           i < givers.size() && givers[i].finnish == givers[start].finnish && r.more[kEn].size() < 6; ++i)
        if (givers[i].entry->headword != r.word[kEn] &&
            std::find(r.more[kEn].begin(), r.more[kEn].end(), givers[i].entry->headword) == r.more[kEn].end())
          r.more[kEn].push_back(givers[i].entry->headword);
      english.insert(givers[start].entry->headword);
      NewRow(std::move(r));
    }
    givers = {};
    for (const DictEntry& e : s_.eng_fin) {
      if (english.count(e.headword) || !usable(e) || e.senses.empty()) continue;
      for (const std::string& t : e.senses.front().translations) {
        if (!usable_finnish(t)) continue;
        Row r;
        r.word[kFi] = t;
        r.word[kEn] = e.headword;
        r.pos = e.pos;
        NewRow(std::move(r));
        english.insert(e.headword);
        break;
      }
    }
  }

  // A headword of the Swedish- or German-Finnish dictionary that no row has in
  // its column becomes a row with the first Finnish translation of its first
  // sense ("inte" is "ei", which the Finnish dictionaries give as a verb).
  void AddReverseHeadwords(const std::vector<DictEntry>& reverse, std::size_t lang) {
    std::unordered_set<std::string> present;
    for (const Row& r : rows_) present.insert(r.word[lang]);
    for (const DictEntry& e : reverse) {
      if (e.pos == "affix" || e.pos == "suffix" || e.pos == "prefix" || e.senses.empty() ||
          !FitsColumn(e.headword, lang) || present.count(e.headword))
        continue;
      for (const std::string& t : e.senses.front().translations) {
        if (!FitsColumn(t, kFi) || std::count(t.begin(), t.end(), ' ') > 1) continue;
        Row r;
        r.word[kFi] = t;
        r.word[lang] = e.headword;
        r.pos = e.pos;
        NewRow(std::move(r));
        present.insert(e.headword);
        break;
      }
    }
  }

  // A further translation of a row that no row has in its column becomes a row
  // of its own: the same sense, with that word in the column ("usea" is
  // "flera, åtskilliga, många"; only "flera" was findable).
  void AddFurtherTranslations() {
    std::array<std::unordered_set<std::string>, kLangs> present;
    for (const Row& r : rows_)
      for (std::size_t l = 0; l < kLangs; ++l) present[l].insert(r.word[l]);
    const std::size_t n = rows_.size();
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t l : {kEn, kSv, kDe})
        for (std::size_t k = 0; k < rows_[i].more[l].size(); ++k) {
          const std::string t = rows_[i].more[l][k];
          if (!present[l].insert(t).second) continue;
          Row r = rows_[i];
          r.word[l] = t;
          r.more = {};
          NewRow(std::move(r));
        }
  }

  // Translations into column b of an a-b dictionary that no row has: the row
  // of the headword with b filled in, when the headword has one row and the
  // entry one sense; otherwise a row of the two words alone.
  void AddPairWords(const std::vector<DictEntry>& dict, std::size_t a, std::size_t b) {
    std::unordered_set<std::string> present;
    std::unordered_map<std::string, std::vector<std::size_t>> rows_of;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      present.insert(rows_[i].word[b]);
      if (!rows_[i].word[a].empty()) rows_of[rows_[i].word[a]].push_back(i);
    }
    // Senses per headword over all its entries ("Vogel" the bird and the surname).
    std::unordered_map<std::string_view, std::size_t> senses;
    for (const DictEntry& e : dict) senses[e.headword] += e.senses.size();
    for (const DictEntry& e : dict) {
      if (e.pos == "affix" || e.pos == "suffix" || e.pos == "prefix" || !FitsColumn(e.headword, a)) continue;
      for (const Sense& sense : e.senses) {
        std::string t;
        for (const std::string& w : Words(sense.translations, b))
          if (FitsColumn(w, b)) {
            t = w;
            break;
          }
        if (t.empty() || !present.insert(t).second) continue;
        auto it = rows_of.find(e.headword);
        // The headword's row must be of the entry's part of speech ("ragga" the
        // verb is no music).
        if (it != rows_of.end() && it->second.size() == 1 && !PosAgrees(rows_[it->second.front()].pos, e.pos))
          it = rows_of.end();
        Row r;
        if (it != rows_of.end() && it->second.size() == 1 && senses[e.headword] == 1 &&
            rows_[it->second.front()].word[b].empty()) {
          rows_[it->second.front()].word[b] = t;
          continue;
        }
        if (it != rows_of.end() && it->second.size() == 1 && senses[e.headword] == 1) {
          r = rows_[it->second.front()];
          r.more = {};
        } else {
          r.word[a] = e.headword;
          r.pos = e.pos;
        }
        r.word[b] = t;
        NewRow(std::move(r));
      }
    }
  }

  // A Russian lemma of a synset with a Finnish one that no row has becomes a
  // row of that synset, as the Estonian ones do.
  void AddWordnetRussian() {
    std::unordered_set<std::string> present;
    for (const Row& r : rows_) present.insert(r.word[kRu]);
    for (const auto& [name, syn] : s_.wordnet) {
      const std::string fi = FirstFitting(syn.lemmas[kFi], kFi);
      if (fi.empty()) continue;
      for (const std::string& ru : syn.lemmas[kRu]) {
        if (!FitsColumn(ru, kRu) || !present.insert(ru).second) continue;
        Row r;
        for (std::size_t l : {kFi, kEn, kSv, kDe, kEt}) r.word[l] = FirstFitting(syn.lemmas[l], l);
        r.word[kRu] = ru;
        r.pos = syn.pos;
        NewRow(std::move(r));
      }
    }
  }

  void IndexWordnet() {
    for (const auto& [name, synset] : s_.wordnet)
      for (const std::string& f : synset.lemmas[kFi]) synsets_by_finnish_[f].push_back(&synset);
  }

  // The synset of the row's sense with lemmas in lang: one that holds the row's
  // Finnish word and its English word (its Swedish or German one when either
  // has no English); failing that, the only
  // such synset of a Finnish word that has this one row.
  const Synset* RowSynset(const Row& r, std::size_t lang, bool* confirmed = nullptr) {
    if (confirmed != nullptr) *confirmed = false;
    const auto it = synsets_by_finnish_.find(r.word[kFi]);
    if (it == synsets_by_finnish_.end()) return nullptr;
    const Synset* only = nullptr;
    int with_lang = 0;
    for (const Synset* syn : it->second) {
      if (syn->lemmas[lang].empty() || !PosAgrees(r.pos, syn->pos)) continue;
      ++with_lang;
      only = syn;
      auto holds = [&](std::size_t l) {
        return std::find(syn->lemmas[l].begin(), syn->lemmas[l].end(), r.word[l]) != syn->lemmas[l].end();
      };
      // English, where both have it, decides: Swedish "låda" is both box and
      // casserole, English tells them apart.
      const bool english = !r.word[kEn].empty() && !syn->lemmas[kEn].empty();
      if (english ? holds(kEn)
                  : (!r.word[kSv].empty() && holds(kSv)) || (!r.word[kDe].empty() && holds(kDe))) {
        if (confirmed != nullptr) *confirmed = true;
        return syn;
      }
    }
    return with_lang == 1 && RowsOfKey(r.word[kFi], r.pos) == 1 ? only : nullptr;
  }

  static std::string FirstFitting(const std::vector<std::string>& words, std::size_t lang) {
    for (const std::string& w : words)
      if (FitsColumn(w, lang)) return w;
    return {};
  }

  // Estonian for the rows without it, by votes: Wiktionary's words whose
  // English equivalent is the row's English word (of its part of speech),
  // PanLex's words paired with its Finnish word, the lemmas of its synset. A
  // word that two sources agree on, or both PanLex directions, comes first;
  // failing that, a word of one source when its join is unambiguous: the
  // synset the wordnet rule finds, a Wiktionary word whose English word has this
  // one row, a PanLex word whose Finnish word has this one row. The wordnets'
  // Estonian lemmas still without a row become rows of their own here, the
  // other sources' words in AddEstonianRows.
  void AddEstonian() {
    enum : unsigned { kWikt = 1, kEtFi = 2, kFiEt = 4, kNet = 8 };
    const auto& wikt = s_.estonian.wiktionary;
    const auto& panlex = s_.estonian.panlex;
    std::unordered_map<std::string_view, std::vector<std::uint32_t>> wikt_by_en, wikt_by_et, panlex_by_fi;
    for (std::size_t i = 0; i < wikt.size(); ++i) {
      wikt_by_en[wikt[i].en].push_back(static_cast<std::uint32_t>(i));
      wikt_by_et[wikt[i].et].push_back(static_cast<std::uint32_t>(i));
    }
    for (std::size_t i = 0; i < panlex.size(); ++i)
      panlex_by_fi[panlex[i].fi].push_back(static_cast<std::uint32_t>(i));
    // Rows of a word over every part of speech (the sources have other ones).
    std::unordered_map<std::string_view, int> rows_of_en, rows_of_fi;
    for (const Row& r : rows_) {
      if (!r.word[kEn].empty()) ++rows_of_en[r.word[kEn]];
      if (!r.word[kFi].empty()) ++rows_of_fi[r.word[kFi]];
    }
    auto sources = [](unsigned b) {
      return ((b & kWikt) != 0) + ((b & (kEtFi | kFiEt)) != 0) + ((b & kNet) != 0);
    };
    auto agreed = [&](unsigned b) { return sources(b) >= 2 || (b & (kEtFi | kFiEt)) == (kEtFi | kFiEt); };
    struct Vote {
      std::string_view et;
      unsigned bits = 0;
      int sense = 100;  // the Wiktionary sense's number: its first senses are its commonest
    };
    // by_wordnet: the words the wordnet rule gives a row, whichever word the
    // row takes; its lemmas without one keep their rows of their own (the only
    // row of German "versteckt" is that of "peidetud").
    std::unordered_set<std::string> placed, by_wordnet, panlex_taken;
    std::vector<std::pair<std::string, std::size_t>> spare;  // agreed words a row did not take
    const std::size_t n = rows_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Row& r = rows_[i];
      if (!r.word[kEt].empty()) {
        placed.insert(r.word[kEt]);
        continue;
      }
      std::vector<Vote> votes;
      auto vote = [&](std::string_view et, unsigned bit, int sense) {
        if (!FitsColumn(std::string(et), kEt)) return;
        auto v = std::find_if(votes.begin(), votes.end(), [&](const Vote& x) { return x.et == et; });
        if (v == votes.end()) v = votes.insert(votes.end(), Vote{et});
        v->bits |= bit;
        v->sense = std::min(v->sense, sense);
      };
      if (const auto it = wikt_by_en.find(r.word[kEn]); !r.word[kEn].empty() && it != wikt_by_en.end())
        for (std::uint32_t k : it->second)
          if (PosAgrees(r.pos, wikt[k].pos)) vote(wikt[k].et, kWikt, wikt[k].sense);
      if (const auto it = panlex_by_fi.find(r.word[kFi]); !r.word[kFi].empty() && it != panlex_by_fi.end())
        for (std::uint32_t k : it->second)
          vote(panlex[k].et, (panlex[k].et_fi ? kEtFi : 0u) | (panlex[k].fi_et ? kFiEt : 0u), 100);
      const Synset* syn = r.word[kFi].empty() ? nullptr : RowSynset(r, kEt);
      if (syn != nullptr) {
        for (const std::string& et : syn->lemmas[kEt]) vote(et, kNet, 100);
        by_wordnet.insert(FirstFitting(syn->lemmas[kEt], kEt));
      }
      std::stable_sort(votes.begin(), votes.end(), [&](const Vote& a, const Vote& b) {
        const auto rank = [&](const Vote& v) {
          return std::tuple(!agreed(v.bits), -sources(v.bits), std::popcount(v.bits), v.sense);
        };
        const auto ra = rank(a), rb = rank(b);
        return std::get<0>(ra) != std::get<0>(rb)   ? std::get<0>(ra) < std::get<0>(rb)
               : std::get<1>(ra) != std::get<1>(rb) ? std::get<1>(ra) < std::get<1>(rb)
               : std::get<2>(ra) != std::get<2>(rb) ? std::get<2>(ra) > std::get<2>(rb)
                                                    : std::get<3>(ra) < std::get<3>(rb);
      });
      // PanLex pairs words, not senses: its word alone goes to the first row
      // of the Finnish word only (the first sense of the spine), not to each
      // ("aika" the adverb "pretty" is no "aeg").
      // Nor does a word, of PanLex or of the wordnets, whose Wiktionary senses
      // are all other than the row's English word: "tapa | way" takes no
      // "komme" (custom), which PanLex pairs with "tapa".
      const auto panlex_only = [&](const Vote& v) { return (v.bits & ~(kEtFi | kFiEt)) == 0; };
      const auto other_sense = [&](const Vote& v) {
        if (r.word[kEn].empty()) return false;
        const auto it = wikt_by_et.find(v.et);
        return it != wikt_by_et.end() &&
               std::none_of(it->second.begin(), it->second.end(),
                            [&](std::uint32_t k) { return wikt[k].en == r.word[kEn]; });
      };
      votes.erase(std::remove_if(votes.begin(), votes.end(),
                                 [&](const Vote& v) {
                                   return (!(v.bits & kWikt) && other_sense(v)) ||
                                          (panlex_only(v) && panlex_taken.count(std::string(r.word[kFi]) +
                                                                                '\t' + std::string(v.et)));
                                 }),
                  votes.end());
      std::string_view take;
      if (!votes.empty() && agreed(votes.front().bits)) {
        take = votes.front().et;
      } else if (syn != nullptr) {
        for (const std::string& et : syn->lemmas[kEt])
          if (FitsColumn(et, kEt) && !other_sense(Vote{et})) {
            r.word[kEt] = et;
            break;
          }
      } else {
        for (const Vote& v : votes)
          if (((v.bits & kWikt) && rows_of_en[r.word[kEn]] == 1) ||
              ((v.bits & (kEtFi | kFiEt)) && rows_of_fi[r.word[kFi]] == 1)) {
            take = v.et;
            break;
          }
      }
      if (!take.empty()) r.word[kEt] = std::string(take);
      for (const Vote& v : votes)
        if (panlex_only(v) && v.et == r.word[kEt]) panlex_taken.insert(r.word[kFi] + '\t' + r.word[kEt]);
      if (!r.word[kEt].empty()) placed.insert(r.word[kEt]);
      for (const Vote& v : votes)
        if (agreed(v.bits) && v.et != r.word[kEt]) spare.emplace_back(std::string(v.et), i);
    }
    for (const auto& [name, syn] : s_.wordnet)
      for (const std::string& et : syn.lemmas[kEt]) {
        if (!FitsColumn(et, kEt) || !by_wordnet.insert(et).second) continue;
        placed.insert(et);
        Row r;
        for (std::size_t l : {kFi, kEn, kSv, kDe, kRu}) r.word[l] = FirstFitting(syn.lemmas[l], l);
        r.word[kEt] = et;
        r.pos = syn.pos;
        NewRow(std::move(r));
      }
    estonian_spare_ = std::move(spare);
    estonian_placed_ = std::move(placed);
  }

  // The Estonian words that no row took become rows of their own: an agreed
  // word with the Finnish and English words of the row it was agreed for. Made
  // after Russian, so that these further rows of a sense do not make its
  // Finnish word look ambiguous to the Russian rules.
  void AddEstonianRows() {
    const auto& wikt = s_.estonian.wiktionary;
    const auto& panlex = s_.estonian.panlex;
    auto& placed = estonian_placed_;
    for (const auto& [et, i] : estonian_spare_) {
      if (!placed.insert(et).second) continue;
      Row r;
      r.word[kFi] = rows_[i].word[kFi];
      r.word[kEn] = rows_[i].word[kEn];
      r.word[kEt] = et;
      r.pos = rows_[i].pos;
      NewRow(std::move(r));
    }
    // Wiktionary's headwords left, names aside: a row for each sense, its first
    // English equivalent in the row, the others further translations.
    std::unordered_set<std::string> own;
    const WiktionaryPair* last = nullptr;  // the sense of the last row made here
    for (const WiktionaryPair& p : wikt) {
      if (p.pos == "pn" || placed.count(p.et) || !FitsColumn(p.et, kEt) || !FitsColumn(p.en, kEn)) continue;
      if (last != nullptr && last->et == p.et && last->pos == p.pos && last->sense == p.sense) {
        AddTo(rows_.back().more[kEn], p.en);
        continue;
      }
      last = &p;
      own.insert(p.et);
      Row r;
      r.word[kEt] = p.et;
      r.word[kEn] = p.en;
      r.pos = p.pos;
      NewRow(std::move(r));
    }
    for (const std::string& et : own) placed.insert(et);
    // PanLex's words left, from pairs in both directions; names only where
    // the two words are the same.
    for (const PanlexPair& p : panlex) {
      if (!p.et_fi || !p.fi_et || placed.count(p.et) || !FitsColumn(p.et, kEt) || !FitsColumn(p.fi, kFi))
        continue;
      const bool name = std::isupper(static_cast<unsigned char>(p.et[0])) != 0;
      if (name && p.et != p.fi) continue;
      placed.insert(p.et);
      Row r;
      r.word[kEt] = p.et;
      r.word[kFi] = p.fi;
      NewRow(std::move(r));
    }
  }

  static void AddTo(std::vector<std::string>& words, const std::string& w) {
    if (std::find(words.begin(), words.end(), w) == words.end()) words.push_back(w);
  }

  struct Pending {
    const DictEntry* entry;
    const Sense* sense;
    bool done = false;
  };

  void Assign(Row& r, std::size_t lang, const Sense& sense) {
    r.word[lang] = Pick(sense.translations, lang, &r.more[lang]);
    if (r.definition.empty()) r.definition = sense.definition;
  }

  void AddLanguage(const std::vector<DictEntry>& dict, std::size_t lang) {
    std::vector<Pending> pending;
    std::unordered_map<std::string, int> senses_per_key;
    for (const DictEntry& e : dict) {
      if (!UsableEntry(e)) continue;
      for (const Sense& sense : e.senses) {
        if (Pick(sense.translations, lang, nullptr).empty()) continue;
        pending.push_back({&e, &sense});
        ++senses_per_key[Key(e.headword, e.pos)];
      }
    }
    auto candidates = [&](const Pending& p) -> const std::vector<std::uint32_t>* {
      const auto it = by_key_.find(KeyHash(p.entry->headword, p.entry->pos));
      return it == by_key_.end() ? nullptr : &it->second;
    };
    // 1. The same Finnish definition.
    for (Pending& p : pending) {
      const auto* rows = candidates(p);
      if (rows == nullptr || p.sense->definition.empty()) continue;
      for (std::size_t ri : *rows) {
        Row& r = rows_[ri];
        if (r.word[lang].empty() && r.definition == p.sense->definition) {
          Assign(r, lang, *p.sense);
          p.done = true;
          break;
        }
      }
    }
    // 2. The clearly best overlapping definition.
    for (Pending& p : pending) {
      const auto* rows = p.done ? nullptr : candidates(p);
      if (rows == nullptr) continue;
      double best = 0, second = 0;
      std::size_t best_row = 0;
      for (std::size_t ri : *rows) {
        if (!rows_[ri].word[lang].empty()) continue;
        const double o = Overlap(rows_[ri].definition, p.sense->definition);
        if (o > best) {
          second = best;
          best = o;
          best_row = ri;
        } else if (o > second) {
          second = o;
        }
      }
      if (best >= 0.5 && best > second) {
        Assign(rows_[best_row], lang, *p.sense);
        p.done = true;
      }
    }
    // 3. A single sense on both sides.
    for (Pending& p : pending) {
      const auto* rows = p.done ? nullptr : candidates(p);
      if (rows == nullptr || rows->size() != 1 || senses_per_key[Key(p.entry->headword, p.entry->pos)] != 1)
        continue;
      Row& r = rows_[rows->front()];
      if (!r.word[lang].empty()) continue;
      Assign(r, lang, *p.sense);
      p.done = true;
    }
    // 4. A sense whose definition a row already has (taken by another sense of
    // this file) adds its words to that row's further translations; the rest
    // become rows of their own.
    for (const Pending& p : pending) {
      if (p.done) continue;
      if (const auto* rows = candidates(p); rows != nullptr && !p.sense->definition.empty()) {
        const auto same = std::find_if(rows->begin(), rows->end(), [&](std::size_t ri) {
          return rows_[ri].definition == p.sense->definition;
        });
        if (same != rows->end()) {
          Row& r = rows_[*same];
          for (const std::string& t : Words(p.sense->translations, lang))
            if (FitsColumn(t, lang) && t != r.word[lang] &&
                std::find(r.more[lang].begin(), r.more[lang].end(), t) == r.more[lang].end())
              r.more[lang].push_back(t);
          continue;
        }
      }
      Row r;
      r.word[kFi] = p.entry->headword;
      r.pos = p.entry->pos;
      Assign(r, lang, *p.sense);
      NewRow(std::move(r));
    }
  }

  // Pairs (word of a, word of b) that the a-b or the b-a dictionary translates.
  static std::unordered_set<std::string> Pairs(const std::vector<DictEntry>& ab,
                                               const std::vector<DictEntry>& ba) {
    std::unordered_set<std::string> pairs;
    for (const DictEntry& e : ab)
      for (const Sense& s : e.senses)
        for (const std::string& t : s.translations) pairs.insert(e.headword + '\t' + t);
    for (const DictEntry& e : ba)
      for (const Sense& s : e.senses)
        for (const std::string& t : s.translations) pairs.insert(t + '\t' + e.headword);
    return pairs;
  }

  // Fills the column lang of rows that lack it from the lang-Finnish dictionary.
  void FillFromReverse(const std::vector<DictEntry>& reverse, std::size_t lang, std::size_t third,
                       const std::vector<DictEntry>& lang_third, const std::vector<DictEntry>& third_lang) {
    struct Candidate {
      const std::string* word;
      const std::string* pos;
    };
    std::unordered_map<std::string, std::vector<Candidate>> by_finnish;
    for (const DictEntry& e : reverse) {
      if (e.pos == "affix" || e.pos == "suffix" || !FitsColumn(e.headword, lang)) continue;
      for (const Sense& s : e.senses)
        for (const std::string& t : s.translations) by_finnish[t].push_back({&e.headword, &e.pos});
    }
    const auto confirmed = Pairs(lang_third, third_lang);
    for (Row& r : rows_) {
      if (!r.word[lang].empty() || r.word[kFi].empty()) continue;
      const auto it = by_finnish.find(r.word[kFi]);
      if (it == by_finnish.end()) continue;
      std::vector<const std::string*> words;
      for (const Candidate& c : it->second) {
        if (!PosAgrees(r.pos, *c.pos)) continue;
        if (std::none_of(words.begin(), words.end(), [&](const std::string* w) { return *w == *c.word; }))
          words.push_back(c.word);
      }
      if (words.empty()) continue;
      const std::string* take = nullptr;
      if (!r.word[third].empty()) {
        for (const std::string* w : words)
          if (confirmed.count(*w + '\t' + r.word[third])) {
            take = w;
            break;
          }
      }
      if (take == nullptr && words.size() == 1 && RowsOfKey(r.word[kFi], r.pos) == 1) take = words[0];
      if (take != nullptr) r.word[lang] = *take;
    }
  }

  // Keyed by views of the headwords: the sources stay put while it is used.
  using Index = std::unordered_map<std::string_view, std::vector<const DictEntry*>>;

  // The pivot words that a Finnish-X dictionary gives for the row's sense: the
  // senses with the row's definition, or every sense when the Finnish word has
  // this one row of its part of speech.
  std::vector<const std::string*> PivotWords(const Index& from_finnish, const Row& r) {
    std::vector<const std::string*> out;
    const auto it = from_finnish.find(r.word[kFi]);
    if (it == from_finnish.end()) return out;
    std::vector<const Sense*> senses, same_definition;
    for (const DictEntry* e : it->second)
      if (PosAgrees(r.pos, e->pos))
        for (const Sense& s : e->senses) {
          senses.push_back(&s);
          if (!r.definition.empty() && s.definition == r.definition) same_definition.push_back(&s);
        }
    if (same_definition.empty() && RowsOfKey(r.word[kFi], r.pos) != 1) return out;
    for (const Sense* s : same_definition.empty() ? senses : same_definition)
      for (const std::string& t : s->translations) out.push_back(&t);
    return out;
  }

  void AddRussian() {
    Index de_ru, sv_ru;
    for (const DictEntry& e : s_.deu_rus) de_ru[e.headword].push_back(&e);
    for (const DictEntry& e : s_.swe_rus) sv_ru[e.headword].push_back(&e);
    // The pivot word's own definition of the sense that translates the Finnish word.
    std::unordered_map<std::string, const std::string*> de_def, sv_def;
    for (const DictEntry& e : s_.deu_fin)
      for (const Sense& s : e.senses)
        for (const std::string& t : s.translations) de_def.emplace(e.headword + '\t' + t, &s.definition);
    for (const DictEntry& e : s_.swe_fin)
      for (const Sense& s : e.senses)
        for (const std::string& t : s.translations) sv_def.emplace(e.headword + '\t' + t, &s.definition);

    auto senses_of = [](const Index& index, const std::string& word, const std::string& pos) {
      std::vector<const Sense*> out;
      if (word.empty()) return out;
      const auto it = index.find(word);
      if (it == index.end()) return out;
      for (const DictEntry* e : it->second)
        if (PosAgrees(pos, e->pos))
          for (const Sense& s : e->senses) out.push_back(&s);
      return out;
    };
    // The pivot's sense whose definition is the one the pivot-Finnish
    // dictionary gives for this Finnish word, if there is one.
    auto by_definition = [](const std::vector<const Sense*>& senses,
                            const std::unordered_map<std::string, const std::string*>& defs,
                            const std::string& pivot, const std::string& finnish) -> const Sense* {
      const auto it = defs.find(pivot + '\t' + finnish);
      if (it == defs.end() || it->second->empty()) return nullptr;
      for (const Sense* s : senses)
        if (s->definition == *it->second) return s;
      return nullptr;
    };

    struct PivotIndex {
      Index from_finnish, to_russian;
    };
    std::vector<PivotIndex> pivots(s_.pivots.size());
    for (std::size_t k = 0; k < s_.pivots.size(); ++k) {
      for (const DictEntry& e : s_.pivots[k].from_finnish) pivots[k].from_finnish[e.headword].push_back(&e);
      for (const DictEntry& e : s_.pivots[k].to_russian) pivots[k].to_russian[e.headword].push_back(&e);
    }

    std::array<std::unordered_map<std::string, int>, kLangs> pivot_rows, pair_rows;
    for (const Row& r : rows_)
      for (std::size_t l : {kSv, kDe})
        if (!r.word[l].empty()) {
          ++pivot_rows[l][Key(r.word[l], r.pos)];
          ++pair_rows[l][Key(r.word[kFi], r.word[l])];
        }

    auto folded = [](const std::string& w, std::size_t lang = kRu) {
      const auto page = text::PageOfLanguage(static_cast<int>(lang) + 1);
      return std::hash<std::string>()(text::ToLower(text::Utf8ToCodes(w, page), page));
    };
    auto common = [&](const std::string& w) {
      return std::binary_search(s_.common_russian.begin(), s_.common_russian.end(), folded(w));
    };
    // Rows still without Russian and what one source's known sense gives
    // them: its first common word, and its first word.
    struct OneSource {
      Row* row;
      std::string common, first;
    };
    std::vector<OneSource> one_source;
    for (Row& r : rows_) {
      if (!r.word[kRu].empty()) continue;
      const auto de = senses_of(de_ru, r.word[kDe], r.pos);
      const auto sv = senses_of(sv_ru, r.word[kSv], r.pos);
      // The pair (Finnish word, pivot word) names the sense only when no other
      // row has the same pair ("moukka" is both boor and pawn, "Bauer" both).
      const Sense* de_match = pair_rows[kDe][Key(r.word[kFi], r.word[kDe])] == 1
                                  ? by_definition(de, de_def, r.word[kDe], r.word[kFi])
                                  : nullptr;
      const Sense* sv_match = pair_rows[kSv][Key(r.word[kFi], r.word[kSv])] == 1
                                  ? by_definition(sv, sv_def, r.word[kSv], r.word[kFi])
                                  : nullptr;
      // Votes: each Russian word with the sources that give it. A pivot whose
      // sense is known by its definition takes part with that sense only
      // (German "Bremse" and Swedish "broms" share the senses brake and horsefly).
      std::vector<std::pair<std::string, unsigned>> votes;
      auto vote = [&](const std::string& t, unsigned source) {
        if (!FitsColumn(t, kRu)) return;
        const auto v = std::find_if(votes.begin(), votes.end(), [&](const auto& p) { return p.first == t; });
        if (v == votes.end())
          votes.emplace_back(t, 1u << source);
        else
          v->second |= 1u << source;
      };
      for (const Sense* s : de_match ? std::vector<const Sense*>{de_match} : de)
        for (const std::string& t : s->translations) vote(t, 0);
      for (const Sense* s : sv_match ? std::vector<const Sense*>{sv_match} : sv)
        for (const std::string& t : s->translations) vote(t, 1);
      for (std::size_t k = 0; k < pivots.size(); ++k)
        for (const std::string* w : PivotWords(pivots[k].from_finnish, r))
          if (const auto it = pivots[k].to_russian.find(*w); it != pivots[k].to_russian.end())
            for (const DictEntry* e : it->second)
              if (PosAgrees(r.pos, e->pos))
                for (const Sense& s : e->senses)
                  for (const std::string& t : s.translations) vote(t, static_cast<unsigned>(2 + k));
      bool synset_confirmed = false;
      const Synset* synset = RowSynset(r, kRu, &synset_confirmed);
      if (synset != nullptr)
        for (const std::string& t : synset->lemmas[kRu]) vote(t, 7);
      // 1. The word the most independent sources agree on, at least two.
      std::string ru;
      int best = 1;
      for (const auto& [t, sources] : votes)
        if (std::popcount(sources) > best) {
          best = std::popcount(sources);
          ru = t;
        }
      // 2. The first Russian lemma of the synset that holds the row's Finnish
      // word and another of its words: the synset names the sense.
      if (ru.empty() && synset_confirmed) ru = FirstFitting(synset->lemmas[kRu], kRu);
      // 3. The sense with the same definition of a pivot word that has no other.
      if (ru.empty() && de_match && de.size() == 1) ru = PickWord(de_match->translations, kRu, nullptr);
      if (ru.empty() && sv_match && sv.size() == 1) ru = PickWord(sv_match->translations, kRu, nullptr);
      // 4. A pivot word with a single sense, when the pivot word has this one
      // row of its part of speech: shared by several rows, it would be a guess.
      if (ru.empty() && de.size() == 1 && pivot_rows[kDe][Key(r.word[kDe], r.pos)] == 1)
        ru = PickWord(de[0]->translations, kRu, nullptr);
      if (ru.empty() && sv.size() == 1 && pivot_rows[kSv][Key(r.word[kSv], r.pos)] == 1)
        ru = PickWord(sv[0]->translations, kRu, nullptr);
      if (ru.empty()) {
        // Only a sense that is known: by its definition, or the pivot's only one.
        std::vector<const std::vector<std::string>*> known;
        if (de_match || de.size() == 1) known.push_back(&(de_match ? de_match : de[0])->translations);
        if (sv_match || sv.size() == 1) known.push_back(&(sv_match ? sv_match : sv[0])->translations);
        if (synset != nullptr) known.push_back(&synset->lemmas[kRu]);
        OneSource o{&r, {}, {}};
        for (const auto* words : known)
          for (const std::string& t : *words) {
            if (!FitsColumn(t, kRu)) continue;
            if (o.first.empty()) o.first = t;
            if (o.common.empty() && common(t)) o.common = t;
          }
        if (!o.first.empty()) one_source.push_back(std::move(o));
      }
      r.word[kRu] = ru;
    }
    // 5. A common Russian word that no row has after all: the first row that
    // one source gives it to, so that it is findable ("нужно", "поговорить").
    // Of several rows, the one with the most languages.
    std::unordered_set<std::size_t> present, with_russian;
    for (const Row& r : rows_)
      if (!r.word[kRu].empty()) {
        present.insert(folded(r.word[kRu]));
        with_russian.insert(folded(r.word[kFi], kFi));
      }
    std::stable_sort(one_source.begin(), one_source.end(), [](const auto& a, const auto& b) {
      return FilledColumns(*a.row) > FilledColumns(*b.row);
    });
    for (OneSource& o : one_source)
      if (!o.common.empty() && present.insert(folded(o.common)).second) {
        o.row->word[kRu] = o.common;
        with_russian.insert(folded(o.row->word[kFi], kFi));
      }
    // 6. Likewise a common Finnish word none of whose rows has Russian.
    for (OneSource& o : one_source) {
      const std::size_t fi = folded(o.row->word[kFi], kFi);
      if (o.row->word[kRu].empty() && !o.row->word[kFi].empty() &&
          std::binary_search(s_.common_finnish.begin(), s_.common_finnish.end(), fi) &&
          with_russian.insert(fi).second)
        o.row->word[kRu] = o.first;
    }
  }

  void AddCldr() {
    std::unordered_map<std::string, std::vector<std::size_t>> by_finnish;
    for (std::size_t i = 0; i < rows_.size(); ++i) by_finnish[rows_[i].word[kFi]].push_back(i);
    for (const Concept& c : s_.cldr) {
      if (c.name[kFi].empty() || !FitsColumn(c.name[kFi], kFi)) continue;
      Row* match = nullptr;
      if (const auto it = by_finnish.find(c.name[kFi]); it != by_finnish.end())
        for (std::size_t ri : it->second)
          if (ConceptMatchesRow(c, rows_[ri])) {
            match = &rows_[ri];
            break;
          }
      // An emoji's name of several words describes the picture ("käsi
      // kämmen alaspäin"); it is no word, and makes no row of its own.
      if (match == nullptr && c.kind == "emoji" && c.name[kFi].find(' ') != std::string::npos) continue;
      if (match == nullptr) {
        Row r;
        r.pos = c.kind == "emoji" ? "" : c.kind == "number" ? "numeral" : c.kind == "territory" ? "pn" : "n";
        by_finnish[c.name[kFi]].push_back(NewRow(std::move(r)));
        match = &rows_.back();
      }
      for (std::size_t l = 0; l < kLangs; ++l)
        if (match->word[l].empty() && FitsColumn(c.name[l], l)) match->word[l] = c.name[l];
    }
  }

  // The sources sometimes join two translations with a blank ("ända ände"): a
  // text that is no word of the language while each of its words is one, or a
  // word followed by a longer form of it, is taken as those words.
  std::vector<std::string> Words(const std::vector<std::string>& translations, std::size_t lang) const {
    std::vector<std::string> out;
    for (const std::string& t : translations) {
      std::vector<std::string> parts;
      std::size_t start = 0;
      while (start <= t.size()) {
        std::size_t end = t.find(' ', start);
        if (end == std::string::npos) end = t.size();
        parts.push_back(t.substr(start, end - start));
        start = end + 1;
      }
      // Little words that begin real phrases ("sich freuen", "att äta").
      static const std::unordered_set<std::string> kFunctionWords = {
          "sich", "zu",  "der", "die", "das", "den", "dem",   "ein",  "eine", "einen", "und",
          "mit",  "von", "im",  "am",  "zum", "zur", "nicht", "en",   "ett",  "att",   "sig",
          "och",  "av",  "på",  "i",   "med", "för", "till",  "inte", "som",  "om"};
      // A word and a longer form of it ("kommen herkommen", "nail fingernail").
      const bool variant = parts.size() == 2 && parts[0].size() >= 3 && parts[1].size() > parts[0].size() &&
                           parts[1].ends_with(parts[0]);
      // German nouns are capitalised: "psychologisch Kriegsführung" (sic) is
      // an adjective and its noun, not two translations.
      const bool mixed_case =
          lang == kDe &&
          std::any_of(parts.begin(), parts.end(),
                      [](const std::string& p) { return !p.empty() && p[0] >= 'a' && p[0] <= 'z'; }) &&
          std::any_of(parts.begin(), parts.end(),
                      [](const std::string& p) { return !p.empty() && p[0] >= 'A' && p[0] <= 'Z'; });
      const bool split =
          variant || (parts.size() > 1 && !mixed_case && !lexicon_[lang].empty() && !InLexicon(lang, t) &&
                      std::all_of(parts.begin(), parts.end(), [&](const std::string& p) {
                        return !p.empty() && InLexicon(lang, p) && !kFunctionWords.count(p);
                      }));
      if (split)
        out.insert(out.end(), parts.begin(), parts.end());
      else
        out.push_back(t);
    }
    return out;
  }

  std::string Pick(const std::vector<std::string>& translations, std::size_t lang,
                   std::vector<std::string>* more) const {
    return PickWord(Words(translations, lang), lang, more);
  }

  Sources s_;
  static std::size_t WordHash(std::string_view word) {
    return std::hash<std::string_view>()(word);
  }
  bool InLexicon(std::size_t lang, std::string_view word) const {
    return std::binary_search(lexicon_[lang].begin(), lexicon_[lang].end(), WordHash(word));
  }

  // The words of each language as sorted hashes: only asked whether it holds
  // a word, and a set of the strings would cost the build's peak memory.
  std::array<std::vector<std::size_t>, kLangs> lexicon_;
  Rows rows_;
  std::size_t RowsOfKey(const std::string& word, const std::string& pos) const {
    const auto it = by_key_.find(KeyHash(word, pos));
    return it == by_key_.end() ? 0 : it->second.size();
  }

  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> by_key_;
  std::unordered_map<std::string, std::vector<const Synset*>> synsets_by_finnish_;
  // From AddEstonian to AddEstonianRows: agreed words and the rows they were
  // agreed for, and the Estonian words that have a row.
  std::vector<std::pair<std::string, std::size_t>> estonian_spare_;
  std::unordered_set<std::string> estonian_placed_;
};

}  // namespace

std::size_t FilledColumns(const Row& r) {
  return static_cast<std::size_t>(
      std::count_if(r.word.begin(), r.word.end(), [](const std::string& w) { return !w.empty(); }));
}

bool FitsColumn(const std::string& word, std::size_t lang) {
  if (word.empty()) return false;
  const auto page = text::PageOfLanguage(static_cast<int>(lang) + 1);
  const std::string codes = text::Utf8ToCodes(word, page);
  return std::count(codes.begin(), codes.end(), '?') == std::count(word.begin(), word.end(), '?');
}

bool ConceptMatchesRow(const Concept& c, const Row& r) {
  if (c.name[kFi].empty() || c.name[kFi] != r.word[kFi]) return false;
  int agreeing = 0;
  for (std::size_t l = 1; l < kLangs; ++l)
    if (!c.name[l].empty() && c.name[l] == r.word[l]) ++agreeing;
  return agreeing >= 2;
}

GenderMap CollectGenders(const std::vector<const std::vector<DictEntry>*>& dictionaries) {
  GenderMap genders;
  std::set<std::string> conflicting;
  for (const auto* dict : dictionaries)
    for (const DictEntry& e : *dict) {
      if (e.pos != "n" || e.gender.empty() || conflicting.count(e.headword)) continue;
      auto [it, fresh] = genders.emplace(e.headword, e.gender);
      if (!fresh && it->second != e.gender) {
        conflicting.insert(e.headword);
        genders.erase(it);
      }
    }
  return genders;
}

GenderMap CollectPronunciations(const std::vector<const std::vector<DictEntry>*>& dictionaries) {
  GenderMap ipa;
  for (const auto* dict : dictionaries)
    for (const DictEntry& e : *dict)
      if (e.pos == "n" && !e.pronunciation.empty()) ipa.emplace(e.headword, e.pronunciation);
  return ipa;
}

}  // namespace dictbuild

namespace dictbuild {

Rows AlignSources(const Sources& s) {
  return Aligner(s).Run();
}

Rows AlignSources(Sources&& s) {
  return Aligner(std::move(s)).Run();
}

}  // namespace dictbuild
