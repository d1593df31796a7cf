// SPDX-License-Identifier: GPL-3.0-or-later
#include "cldr.h"

#include <fstream>
#include <map>
#include <sstream>

#include "dictd.h"
#include "json.h"

namespace dictbuild {
namespace {

// Gathers the names of the same thing in six languages from the CLDR JSON packages. ReadCldr goes
// through the locales one at a time, loads each file into the same Json value and adds its names
// to one Collector per kind, where a language-neutral key (a code, a unit key, a number) joins the
// languages. Only after the last locale are the collectors emptied into the result, stress marks
// removed and untranslated units dropped. The first file that fails to load ends the run with an
// error and an empty result.
bool LoadJson(const std::string& dir, const std::string& package, const std::string& rel, Json& out,
              std::string& error) {
  const std::string path = dir + "/" + package + "/" + rel;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "missing CLDR file " + path + " (npm package " + package + ")";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (!ParseJson(ss.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Collects the concepts of one kind, keyed so that the six languages meet.
class Collector {
 public:
  // The first name under a key opens a concept, and other languages fill their own slot in it. The
  // map holds positions rather than pointers because concepts_ moves its elements as it grows. A
  // second name for the same key and language replaces the first.
  void Add(const std::string& key, std::size_t lang, const std::string& name) {
    if (name.empty()) return;
    auto [it, fresh] = index_.emplace(key, concepts_.size());
    if (fresh) concepts_.push_back({});
    concepts_[it->second].name[lang] = name;
  }
  // Concepts leave in the order their keys were first seen. index_ is not reset, so nothing may be
  // added to the collector afterwards.
  void MoveTo(const std::string& kind, std::vector<Concept>& out) {
    for (Concept& c : concepts_) {
      c.kind = kind;
      out.push_back(std::move(c));
    }
  }

 private:
  std::map<std::string, std::size_t> index_;
  std::vector<Concept> concepts_;
};

// Accepts only rules that are plain words: "seven;" passes, while a rule with a substitution, an
// optional part or a reference to another rule set does not, as its text is no finished word.
bool IsLiteralRule(const std::string& r) {
  if (r.empty() || r.back() != ';') return false;
  for (const char* mark : {"\xE2\x86\x90", "\xE2\x86\x92", "=", "<", ">", "[", "$", "%"})
    if (r.find(mark) != std::string::npos) return false;
  return true;
}

// Keeps out rule keys such as "-x" and "x.x", which stand for no single number.
bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// A unit's singular name from its "{0} X" or "X {0}" pattern, else its display name.
std::string UnitName(const Json& unit) {
  // "{0} hour" gives "hour". A pattern without "{0}", with nothing beside it or with a further
  // placeholder falls through to the display name.
  std::string p = unit["unitPattern-count-one"].text;
  const std::size_t at = p.find("{0}");
  if (at != std::string::npos) {
    p.erase(at, 3);
    while (!p.empty() && (p.front() == ' ' || p.front() == '\xC2' || p.front() == '\xA0')) p.erase(0, 1);
    while (!p.empty() && (p.back() == ' ' || p.back() == '\xC2' || p.back() == '\xA0')) p.pop_back();
    if (!p.empty() && p.find('{') == std::string::npos) return p;
  }
  return unit["displayName"].text;
}

}  // namespace

bool ReadCldr(const std::string& dir, std::vector<Concept>& out, std::string& error) {
  out.clear();
  // Each kind needs its own collector because keys repeat between kinds: "1" is both a month and a
  // number.
  Collector emoji, languages, territories, months, days, units, numbers;
  for (std::size_t l = 0; l < kCldrLocales.size(); ++l) {
    const std::string loc = kCldrLocales[l];
    Json j;
    if (!LoadJson(dir, "cldr-annotations-full", "annotations/" + loc + "/annotations.json", j, error))
      return false;
    for (const auto& [ch, a] : j["annotations"]["annotations"].members) {
      const Json& tts = a["tts"];
      // Only the first spoken name is taken; characters without one are skipped.
      if (!tts.items.empty()) emoji.Add(ch, l, tts.items[0].text);
    }

    if (!LoadJson(dir, "cldr-localenames-full", "main/" + loc + "/languages.json", j, error)) return false;
    // Keys with "-alt-" are variants of another key's name; as the whole key joins the languages,
    // each would become a concept of its own.
    for (const auto& [code, name] : j["main"][loc]["localeDisplayNames"]["languages"].members)
      if (code.find("-alt-") == std::string::npos) languages.Add(code, l, name.text);
    if (!LoadJson(dir, "cldr-localenames-full", "main/" + loc + "/territories.json", j, error)) return false;
    for (const auto& [code, name] : j["main"][loc]["localeDisplayNames"]["territories"].members)
      if (code.find("-alt-") == std::string::npos) territories.Add(code, l, name.text);

    if (!LoadJson(dir, "cldr-dates-full", "main/" + loc + "/ca-gregorian.json", j, error)) return false;
    const Json& greg = j["main"][loc]["dates"]["calendars"]["gregorian"];
    // The stand-alone forms are the ones used without a date: Russian month names are in the
    // nominative here, not the genitive.
    for (const auto& [n, name] : greg["months"]["stand-alone"]["wide"].members) months.Add(n, l, name.text);
    for (const auto& [d, name] : greg["days"]["stand-alone"]["wide"].members) days.Add(d, l, name.text);

    if (!LoadJson(dir, "cldr-units-full", "main/" + loc + "/units.json", j, error)) return false;
    // Entries without a display name, such as the patterns that combine units, are not units
    // themselves and are left out.
    for (const auto& [key, unit] : j["main"][loc]["units"]["long"].members)
      if (unit.kind == Json::Kind::Object && !unit["displayName"].text.empty())
        units.Add(key, l, UnitName(unit));

    if (!LoadJson(dir, "cldr-rbnf", "rbnf/" + loc + ".json", j, error)) return false;
    const Json& sets = j["rbnf"]["rbnf"]["SpelloutRules"];
    // The numbering rule set, or the one its "0" rule hands everything to.
    const Json* set = &sets["%spellout-numbering"];
    for (const Json& rule : set->items) {
      if (rule.items.size() == 2 && rule.items[0].text == "0" && rule.items[1].text.starts_with("=%") &&
          rule.items[1].text.ends_with("=;")) {
        const std::string& r = rule.items[1].text;
        // Drops the leading "=" and the closing "=;", so "=%spellout-cardinal=;" looks up
        // "%spellout-cardinal". The loop must end here, and only this one reference is followed.
        set = &sets[r.substr(1, r.size() - 3)];
        break;
      }
    }
    for (const Json& rule : set->items) {
      if (rule.items.size() != 2 || !AllDigits(rule.items[0].text) || !IsLiteralRule(rule.items[1].text))
        continue;
      std::string word = rule.items[1].text;
      // IsLiteralRule has made sure that the last character is the semicolon.
      word.pop_back();
      numbers.Add(rule.items[0].text, l, word);
    }
  }
  emoji.MoveTo("emoji", out);
  languages.MoveTo("language", out);
  territories.MoveTo("territory", out);
  months.MoveTo("month", out);
  days.MoveTo("day", out);
  units.MoveTo("unit", out);
  numbers.MoveTo("number", out);
  for (Concept& c : out)
    for (std::string& n : c.name) n = RemoveStressMarks(n);
  // A unit that CLDR leaves untranslated ("osaji [JP]" in every language) is no translation.
  std::erase_if(out, [](const Concept& c) {
    if (c.kind != "unit") return false;
    std::size_t filled = 0;
    for (const std::string& n : c.name) {
      if (n.empty()) continue;
      // Every filled name must equal the Finnish one for the unit to go. With no Finnish name, any
      // other name differs from the empty text and the unit stays.
      if (n != c.name[0]) return false;
      ++filled;
    }
    // A unit named in one language only has nothing to compare with and is kept.
    return filled >= 2;
  });
  return true;
}

}  // namespace dictbuild
