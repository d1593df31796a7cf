// SPDX-License-Identifier: GPL-3.0-or-later
#include "estonian.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <unordered_set>

#include "wordnet.h"

namespace dictbuild {
namespace {

// Calls f(fields) for each line of a tab-separated text that is no header.
template <typename F>
void ForEachLine(const std::string& text, F f) {
  std::string_view rest(text);
  // Fields are views into the caller's text, so f may use them only while that text lives and must
  // copy what it keeps.
  while (!rest.empty()) {
    std::string_view line = NextField(rest, '\n');
    // Files with CRLF line ends would otherwise carry the '\r' into the last field. Stripping it
    // first also makes a line holding only '\r' count as blank.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> fields;
    while (!line.empty()) fields.push_back(NextField(line, '\t'));
    f(fields);
  }
}

// Wiktionary's parts of speech by the names the dictd sources use.
const char* PosOf(std::string_view pos) {
  static constexpr std::pair<std::string_view, const char*> kNames[] = {{"noun", "n"},
                                                                        {"verb", "v"},
                                                                        {"adj", "adj"},
                                                                        {"adv", "adv"},
                                                                        {"name", "pn"},
                                                                        {"num", "numeral"},
                                                                        {"intj", "interjection"},
                                                                        {"pron", "pronoun"},
                                                                        {"det", "pronoun"},
                                                                        {"postp", "postposition"},
                                                                        {"prep", "preposition"},
                                                                        {"conj", "conjunction"},
                                                                        {"particle", "particle"}};
  for (const auto& [name, dictd] : kNames)
    if (pos == name) return dictd;
  // A part of speech outside the table gives an empty name; the pair is still kept.
  return "";
}

bool ReadText(const std::string& stem, std::string& text, std::string& error) {
  // The compressed file wins when both exist, and a failure to read it is final: the plain file is
  // not tried then.
  if (std::filesystem::exists(stem + ".xz")) return ReadXzFile(stem + ".xz", text, error);
  if (ReadPlainFile(stem, text)) return true;
  error = "missing " + stem + ".xz (kept in the repository under tools/dictbuild)";
  return false;
}

}  // namespace

void AddWiktionaryPairs(const std::string& text, EstonianSources& out) {
  ForEachLine(text, [&](const std::vector<std::string_view>& f) {
    // "character" has to be tested on the raw name, because PosOf would turn it into an empty
    // string like any other unlisted one.
    if (f.size() < 4 || f[0].empty() || f[3].empty() || f[1] == "character") return;
    WiktionaryPair p;
    p.et = f[0];
    p.pos = PosOf(f[1]);
    // The view has no terminating NUL, so atoi needs a string copy. Text that is no number gives 0
    // and becomes sense 1; 250 becomes 99, which keeps the value within 16 bits.
    p.sense = static_cast<std::uint16_t>(std::clamp(std::atoi(std::string(f[2]).c_str()), 1, 99));
    p.en = f[3];
    out.wiktionary.push_back(std::move(p));
  });
}

void AddPanlexPairs(const std::string& text, const std::vector<std::string>& inflected_forms,
                    EstonianSources& out) {
  // The set holds views into inflected_forms, which stays unchanged during the call, so no word is
  // copied for the lookups.
  const std::unordered_set<std::string_view> inflected(inflected_forms.begin(), inflected_forms.end());
  ForEachLine(text, [&](const std::vector<std::string_view>& f) {
    if (f.size() < 3 || f[0].empty() || f[1].empty() || inflected.count(f[0])) return;
    PanlexPair p;
    p.et = f[0];
    p.fi = f[1];
    // The two tests are independent: a lists column naming both directions sets both flags, one
    // naming neither leaves both false.
    p.et_fi = f[2].find("et-fi") != std::string_view::npos;
    p.fi_et = f[2].find("fi-et") != std::string_view::npos;
    out.panlex.push_back(std::move(p));
  });
}

std::vector<std::string> InflectedForms(const std::string& forms_text, const std::vector<std::string>& words,
                                        const EstonianSources& headwords) {
  // Both sets view strings owned by the arguments. Narrowing to wanted words keeps the result
  // small however long the table of forms is.
  std::unordered_set<std::string_view> wanted(words.begin(), words.end()), lemmas;
  for (const WiktionaryPair& p : headwords.wiktionary) lemmas.insert(p.et);
  std::vector<std::string> out;
  ForEachLine(forms_text, [&](const std::vector<std::string_view>& f) {
    // A form that is also a headword stays out of the result, so its PanLex pairs survive. The
    // word is copied here, which lets the caller free the table's text afterwards.
    if (f.size() >= 2 && wanted.count(f[0]) && !lemmas.count(f[0])) out.emplace_back(f[0]);
  });
  // A form listed under several lemmas was added once for each; unique drops only neighbours,
  // hence the sort.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool ReadEstonianSources(const std::string& wiktionary_dir, const std::string& panlex_dir,
                         EstonianSources& out, std::string& error) {
  out = {};
  std::string pairs, forms, panlex;
  if (!ReadText(wiktionary_dir + "/wikt-et-en.pairs.tsv", pairs, error)) return false;
  // This has to come before InflectedForms, which takes its headwords from out.wiktionary.
  AddWiktionaryPairs(pairs, out);
  if (!ReadText(panlex_dir + "/panlex-et-fi.tsv", panlex, error)) return false;
  // Only the PanLex words are looked up in the table of forms; its text goes at once.
  std::vector<std::string> words;
  ForEachLine(panlex, [&](const std::vector<std::string_view>& f) {
    if (!f.empty()) words.emplace_back(f[0]);
  });
  if (!ReadText(wiktionary_dir + "/wikt-et.forms.tsv", forms, error)) return false;
  const std::vector<std::string> inflected = InflectedForms(forms, words, out);
  // Swapping with an empty string releases the buffer, which clear() need not do. The panlex text
  // must stay, as the next call parses it a second time.
  std::string().swap(forms);
  AddPanlexPairs(panlex, inflected, out);
  return true;
}

}  // namespace dictbuild
