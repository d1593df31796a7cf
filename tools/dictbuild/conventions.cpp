// SPDX-License-Identifier: GPL-3.0-or-later
#include "conventions.h"

#include "text/codepage.h"
#include "text/entrymarks.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "sqlite_handles.h"

namespace dictbuild {
namespace {

// a e i o u y å ä ö é, of lower-case code page 1252 codes.
bool IsVowelCode(char c) {
  return std::string_view("aeiouy\xE5\xE4\xF6\xE9").find(c) != std::string_view::npos;
}

bool EndsInVowel(std::string_view w) {
  const std::string codes = text::ToLower(text::Utf8ToCodes(w, text::CodePage::Western1252));
  return !codes.empty() && IsVowelCode(codes.back());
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

std::vector<std::uint32_t> CodePoints(std::string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    std::uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < n && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

bool IsIpaVowel(std::uint32_t cp) {
  static constexpr std::uint32_t kVowels[] = {'a',   'e',   'i',   'o',   'u',   'y',   0xE6,  0xF8,  0x153,
                                              0x250, 0x251, 0x252, 0x254, 0x259, 0x25B, 0x25C, 0x25E, 0x264,
                                              0x268, 0x26A, 0x26F, 0x275, 0x276, 0x289, 0x28A, 0x28C, 0x28F};
  return std::find(std::begin(kVowels), std::end(kVowels), cp) != std::end(kVowels);
}

// Whether the last syllable of an IPA text is unstressed: more than one vowel
// after the last primary stress mark, or, without one, a final schwa. Nothing
// when the text does not tell.
std::optional<bool> FinalSyllableUnstressed(std::string_view ipa) {
  const auto cps = CodePoints(ipa);
  std::size_t from = 0;
  bool marked = false;
  for (std::size_t i = 0; i < cps.size(); ++i)
    if (cps[i] == 0x2C8) from = i + 1, marked = true;
  int groups = 0;
  std::uint32_t last_vowel = 0;
  for (std::size_t i = from; i < cps.size(); ++i) {
    if (!IsIpaVowel(cps[i])) continue;
    if (i == from || !IsIpaVowel(cps[i - 1])) ++groups;
    last_vowel = cps[i];
  }
  if (marked && groups > 0) return groups > 1;
  if (last_vowel == 0x259) return true;
  return std::nullopt;
}

}  // namespace

std::string HeadwordKey(std::string_view text, std::size_t lang) {
  std::string codes = text::ToLower(text::Utf8ToCodes(text, PageOf(lang)), PageOf(lang));
  codes += " 1";
  return text::StripEntryMarks(codes, text::BlankRule::Off);
}

bool NeedsDigit(std::string_view text, std::size_t lang) {
  const std::string codes = text::ToLower(text::Utf8ToCodes(text, PageOf(lang)), PageOf(lang));
  return text::StripEntryMarks(codes, text::BlankRule::Off) != HeadwordKey(text, lang);
}

std::string GermanGenderMark(std::string_view gender) {
  if (gender == "masc") return " m";
  if (gender == "fem") return " f";
  if (gender == "neut") return " n";
  return {};
}

std::string SwedishDefiniteEnding(std::string_view word, std::string_view gender,
                                  std::string_view pronunciation) {
  if (gender != "ut" && gender != "neut") return {};
  const bool ut = gender == "ut";
  if (EndsInVowel(word)) return ut ? " -n" : " -t";
  const std::string codes = text::ToLower(text::Utf8ToCodes(word, text::CodePage::Western1252));
  const bool e_syllable = codes.size() >= 4 &&
                          (codes.ends_with("el") || codes.ends_with("er") || codes.ends_with("en")) &&
                          !IsVowelCode(codes[codes.size() - 3]);
  if (e_syllable) {
    const std::optional<bool> unstressed = FinalSyllableUnstressed(pronunciation);
    if (!unstressed) return {};
    if (*unstressed) return ut && !codes.ends_with("en") ? " -n" : "";
  }
  return ut ? " -en" : " -et";
}

std::vector<FieldTexts> FormatRows(const Rows& rows, const GenderMap& swedish, const GenderMap& german,
                                   const GenderMap& swedish_ipa) {
  std::vector<FieldTexts> out(rows.size());
  for (std::size_t lang = 0; lang < kLangs; ++lang) {
    // The field of every row without its digit, then the rows of each
    // headword as the lookup reads it. A word's rows are numbered by their
    // weight in the column, the heaviest 1, then in row order.
    std::vector<std::string> base(rows.size());
    std::unordered_map<std::string, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      const std::string& w = r.word[lang];
      if (w.empty()) continue;
      std::string field = w;
      if (r.pos == "n" && lang == kDe) {
        if (const auto g = german.find(w); g != german.end()) field += GermanGenderMark(g->second);
      } else if (r.pos == "n" && lang == kSv) {
        if (const auto g = swedish.find(w); g != swedish.end()) {
          const auto ipa = swedish_ipa.find(w);
          field += SwedishDefiniteEnding(w, g->second, ipa == swedish_ipa.end() ? "" : ipa->second);
        }
      }
      groups[HeadwordKey(field, lang)].push_back(i);
      base[i] = std::move(field);
    }
    std::vector<int> digit(rows.size());
    for (auto& [key, members] : groups) {
      if (members.size() < 2) {
        if (NeedsDigit(base[members[0]], lang)) digit[members[0]] = 1;
        continue;
      }
      std::stable_sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
        return rows[a].weight[lang] > rows[b].weight[lang];
      });
      for (std::size_t k = 0; k < members.size(); ++k)
        digit[members[k]] = static_cast<int>(std::min<std::size_t>(k + 1, 4));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].word[lang].empty()) {
        out[i][lang] = "-";
        continue;
      }
      std::string field = std::move(base[i]);
      if (digit[i] > 0) field += " " + std::to_string(digit[i]);
      out[i][lang] = std::move(field);
    }
  }
  return out;
}

namespace {

// Characters of a UTF-8 text.
std::size_t Length(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// s cut to at most limit characters at the last blank that allows it (a
// list's trailing comma or semicolon dropped too); s itself when it fits.
std::string CutAtWord(const std::string& s, std::size_t limit) {
  if (Length(s) <= limit) return s;
  std::size_t end = 0;
  for (std::size_t i = 0, chars = 0; i < s.size() && chars <= limit; ++i) {
    if (s[i] == ' ') end = i;  // the chars characters before it fit
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++chars;
  }
  std::string out = s.substr(0, end);
  while (!out.empty() && (out.back() == ',' || out.back() == ';' || out.back() == ' ')) out.pop_back();
  return out;
}

}  // namespace

std::string Explanation(const Row& r) {
  const bool has_more = !r.more[kEn].empty() || !r.more[kSv].empty() || !r.more[kDe].empty();
  const std::string definition = CleanDefinition(r.definition);
  if (definition.empty() && !has_more) return {};
  // The explanation box shows two lines of about kExplanationLine characters
  // and no scroll bar: the definition (part of speech first) takes the first
  // line and the further translations, on one line, the second; the one there
  // is takes both when the other is empty. What does not fit is cut at a word.
  std::string head;
  if (const char* pos = PosName(r.pos)) head = pos;
  if (!definition.empty()) {
    if (!head.empty()) head += ' ';
    head += definition;
  }
  std::string more;
  static constexpr std::array<std::pair<std::size_t, const char*>, 3> kMore = {
      {{kEn, "en: "}, {kSv, "sv: "}, {kDe, "de: "}}};
  for (const auto& [lang, label] : kMore) {
    if (r.more[lang].empty()) continue;
    if (!more.empty()) more += "; ";
    more += label;
    for (std::size_t i = 0; i < r.more[lang].size(); ++i) more += (i ? ", " : "") + r.more[lang][i];
  }
  if (more.empty()) return CutAtWord(head, 2 * kExplanationLine);
  if (head.empty()) return CutAtWord(more, 2 * kExplanationLine);
  return CutAtWord(head, kExplanationLine) + '\n' + CutAtWord(more, kExplanationLine);
}

}  // namespace dictbuild
