#include "conventions.h"

#include "text/codepage.h"

#include <unordered_map>

namespace dictbuild {
namespace {

text::CodePage PageOf(std::size_t lang) {
  return lang == kRu ? text::CodePage::Cyrillic1251 : text::CodePage::Western1252;
}

bool EndsInVowel(std::string_view w) {
  const std::string codes = text::ToLower(text::Utf8ToCodes(w, text::CodePage::Western1252));
  if (codes.empty()) return false;
  // a e i o u y å ä ö é
  return std::string_view("aeiouy\xE5\xE4\xF6\xE9").find(codes.back()) != std::string_view::npos;
}

const char* PosName(const std::string& pos) {
  static const std::unordered_map<std::string, const char*> names = {{"n", "s."},
                                                                     {"v", "v."},
                                                                     {"adj", "adj."},
                                                                     {"adv", "adv."},
                                                                     {"pn", "erisnimi"},
                                                                     {"numeral", "num."},
                                                                     {"pronoun", "pron."},
                                                                     {"interjection", "interj."},
                                                                     {"conjunction", "konj."},
                                                                     {"postposition", "postp."},
                                                                     {"preposition", "prep."},
                                                                     {"prefix", "etuliite"},
                                                                     {"abbreviation", "lyh."},
                                                                     {"particle", "partikkeli"},
                                                                     {"phrase", "fraasi"}};
  const auto it = names.find(pos);
  return it == names.end() ? nullptr : it->second;
}

// The sources drop Latin names from definitions and leave "()" behind.
std::string CleanDefinition(const std::string& d) {
  std::string out;
  out.reserve(d.size());
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (d.compare(i, 2, "()") == 0) {
      if (!out.empty() && out.back() == ' ') out.pop_back();
      ++i;
      continue;
    }
    out += d[i];
  }
  return out;
}

}  // namespace

std::string GermanGenderMark(std::string_view gender) {
  if (gender == "masc") return " m";
  if (gender == "fem") return " f";
  if (gender == "neut") return " n";
  return {};
}

std::string SwedishDefiniteEnding(std::string_view word, std::string_view gender) {
  const bool vowel = EndsInVowel(word);
  if (gender == "ut") return vowel ? " -n" : " -en";
  if (gender == "neut") return vowel ? " -t" : " -et";
  return {};
}

std::vector<FieldTexts> FormatRows(const std::vector<Row>& rows, const GenderMap& swedish,
                                   const GenderMap& german) {
  std::vector<FieldTexts> out(rows.size());
  for (std::size_t lang = 0; lang < kLangs; ++lang) {
    // Rows per word as the lookup sees it: lower case in the column's code page.
    std::unordered_map<std::string, int> count, seen;
    std::vector<std::string> keys(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string& w = rows[i].word[lang];
      if (w.empty()) continue;
      keys[i] = text::ToLower(text::Utf8ToCodes(w, PageOf(lang)));
      ++count[keys[i]];
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      const std::string& w = r.word[lang];
      if (w.empty()) {
        out[i][lang] = "-";
        continue;
      }
      std::string field = w;
      if (r.pos == "n" && lang == kDe) {
        if (const auto g = german.find(w); g != german.end()) field += GermanGenderMark(g->second);
      } else if (r.pos == "n" && lang == kSv) {
        if (const auto g = swedish.find(w); g != swedish.end()) field += SwedishDefiniteEnding(w, g->second);
      }
      if (count[keys[i]] > 1) field += " " + std::to_string(std::min(++seen[keys[i]], 4));
      out[i][lang] = std::move(field);
    }
  }
  return out;
}

std::string Explanation(const Row& r) {
  const bool has_more = !r.more[kEn].empty() || !r.more[kSv].empty() || !r.more[kDe].empty();
  const std::string definition = CleanDefinition(r.definition);
  if (definition.empty() && !has_more) return {};
  std::string s;
  if (const char* pos = PosName(r.pos)) s = pos;
  if (!definition.empty()) {
    if (!s.empty()) s += ' ';
    s += definition;
  }
  static constexpr std::array<std::pair<std::size_t, const char*>, 3> kMore = {
      {{kEn, "en: "}, {kSv, "sv: "}, {kDe, "de: "}}};
  for (const auto& [lang, label] : kMore) {
    if (r.more[lang].empty()) continue;
    if (!s.empty()) s += '\n';
    s += label;
    for (std::size_t i = 0; i < r.more[lang].size(); ++i) s += (i ? ", " : "") + r.more[lang][i];
  }
  return s;
}

}  // namespace dictbuild
