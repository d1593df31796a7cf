// SPDX-License-Identifier: GPL-3.0-or-later
#include "edits.h"

#include "text/codepage.h"
#include "text/entrymarks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "check.h"
#include "sqlite_handles.h"

namespace dictbuild {
namespace {

constexpr std::size_t kMaxRows = 4;  // rows of one word in its column

std::optional<std::size_t> LangOf(std::string_view code) {
  for (std::size_t l = 0; l < kLangs; ++l)
    if (code == kLangCodes[l]) return l;
  return std::nullopt;
}

std::vector<std::string> Split(const std::string& s, const std::string& by) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t at; (at = s.find(by, start)) != std::string::npos; start = at + by.size())
    out.push_back(s.substr(start, at - start));
  out.push_back(s.substr(start));
  return out;
}

// The key a field's word is found by: lower case, marks and digit stripped.
std::string FieldKey(const std::string& field, std::size_t lang) {
  return field.empty() ? std::string() : HeadwordAndDigit(field, lang).first;
}

// A printed field as a row's word: digit and marks stripped, case kept; noun
// is set when a German gender or a Swedish ending was among the marks.
std::string PlainWord(const std::string& field, std::size_t lang, bool& noun) {
  const auto page = PageOf(lang);
  const std::string codes = text::Utf8ToCodes(field, page);
  const std::size_t length = text::HeadwordLength(codes, text::BlankRule::Off);
  std::string marks = codes.substr(length);
  if (marks.size() >= 2 && marks[marks.size() - 2] == ' ' && marks.back() >= '1' && marks.back() <= '9')
    marks.resize(marks.size() - 2);
  if (!marks.empty() && (lang == kDe || lang == kSv)) noun = true;
  return text::CodesToUtf8(codes.substr(0, length), page);
}

class Editor {
 public:
  Editor(Rows& rows, const WordFacts& facts) : rows_(rows), gone_(rows.size()), facts_(facts) {
    for (auto& column : index_) column.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) Index(i);
  }

  bool Apply(const HandEdit& e, std::string& why) {
    std::array<std::string, kLangs> key;
    for (std::size_t l = 0; l < kLangs; ++l) key[l] = FieldKey(e.row[l], l);
    row_text_ = &e.row;
    switch (e.op) {
      case HandEdit::Op::First: {
        const std::size_t lang = Lowest(e.columns);
        const auto i = Find(key, e.columns, false);
        if (!i) return Miss(why, "no such row");
        MakeFirst(*i, lang);
        return true;
      }
      case HandEdit::Op::Add:
        return Add(e, key, why);
      case HandEdit::Op::Clear: {
        const auto i = Find(key, e.columns, false);
        if (!i) return Miss(why, "no such row");
        for (std::size_t l = 0; l < kLangs; ++l)
          if (e.columns & (1u << l)) {
            cleared_[*i][l] = rows_[*i].word[l];
            SetWord(*i, l, {});
          }
        return true;
      }
      case HandEdit::Op::Set: {
        const std::size_t lang = Lowest(e.columns);
        bool noun = false;
        const std::string word = PlainWord(e.word, lang, noun);
        const std::string k = HeadwordKey(word, lang);
        auto i = Find(key, key[lang].empty() ? 0u : e.columns, false);
        if (!i) {
          // The word there may have been cleared or set already.
          i = Find(key, 0, false);
          if (i && Key(*i, lang) == k) return true;
          if (!i || !rows_[*i].word[lang].empty()) return Miss(why, "no such row");
        }
        // The editor of one file may have made the row another sense: the
        // others' words would not fit it.
        const std::string file = e.where.substr(0, e.where.find(':'));
        if (const auto o = owner_.find(*i); o != owner_.end() && o->second != file)
          return Miss(why, "the row was changed by the edits of " + o->second);
        if (k == Key(*i, lang)) return true;
        if (const std::string& there = rows_[*i].word[lang];
            !there.empty() && Common(lang, there) && Live(lang, Key(*i, lang)) == 1)
          return Miss(why, "the word there is a common one and this is its last row");
        if (!MakeRoom(lang, k, true)) return Miss(why, "the word would stand in a fifth row");
        SetWord(*i, lang, word);
        owner_.emplace(*i, file);
        Row& r = rows_[*i];
        // The further translations went with the word they stood beside; a
        // row whose Finnish word or three words were set is another sense,
        // and its definition and part of speech go too.
        r.more[lang].clear();
        if (lang == kFi || ++sets_[*i] >= 3) {
          r.definition.clear();
          for (auto& m : r.more) m.clear();
          r.pos.clear();
        }
        if (noun) r.pos = "n";
        return true;
      }
    }
    return false;
  }

  // Ends a round: rows that translate alike in every column both fill, or
  // that editors each kept another of, are merged, the lighter into the
  // heavier; rows left with one language go (Erase takes them out).
  void Finish(EditReport& report) {
    // Only rows that the edits changed can translate alike now (the rules
    // left none). Each round merges disjoint pairs, so that every pair was
    // alike when found.
    long merged_here = 0;
    for (bool merged = true; merged;) {
      std::vector<bool> touched(rows_.size());
      std::vector<std::pair<std::size_t, std::size_t>> pairs;
      for (const std::size_t x : std::vector<std::size_t>(changed_))
        for (std::size_t l = 0; l < kLangs && !gone_[x] && !touched[x]; ++l) {
          if (rows_[x].word[l].empty()) continue;
          for (const std::size_t y : index_[l][Key(x, l)]) {
            if (y == x || gone_[y] || touched[y] || !(Alike(x, y, l) || ClearedRepeats(x, y))) continue;
            touched[x] = touched[y] = true;
            const bool y_heavier = rows_[y].weight[l] > rows_[x].weight[l];
            pairs.emplace_back(y_heavier ? y : x, y_heavier ? x : y);
            break;
          }
        }
      for (const auto& [into, from] : pairs) MergeInto(into, from);
      merged_here += static_cast<long>(pairs.size());
      merged = !pairs.empty();
    }
    // A common word that the clears left alone in its last row keeps a
    // translation: the first word cleared from it.
    for (const std::size_t i : changed_) {
      if (gone_[i] || FilledColumns(rows_[i]) != 1) continue;
      const auto c = cleared_.find(i);
      if (c == cleared_.end()) continue;
      std::size_t lone = 0;
      while (rows_[i].word[lone].empty()) ++lone;
      if (!Common(lone, rows_[i].word[lone]) || Live(lone, Key(i, lone)) > 1) continue;
      for (std::size_t m = 0; m < kLangs; ++m)
        if (!c->second[m].empty() && Live(m, HeadwordKey(c->second[m], m)) < kMaxRows) {
          SetWord(i, m, c->second[m]);
          break;
        }
    }
    for (const std::size_t i : changed_)
      if (!gone_[i] && FilledColumns(rows_[i]) < 2) {
        gone_[i] = true;
        ++report.dropped;
      }
    report.merged += merged_here;
    // The next round reads the rows as this one left them, as its editor did.
    found_.clear();
    owner_.clear();
    sets_.clear();
    cleared_.clear();
  }

  // The rows that stay move up in place.
  void Erase() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (gone_[i] || FilledColumns(rows_[i]) < 2) continue;
      if (kept != i) rows_[kept] = std::move(rows_[i]);
      ++kept;
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(kept), rows_.end());
  }

 private:
  bool Common(std::size_t lang, const std::string& word) const {
    return facts_.common && facts_.common(lang, word);
  }

  static std::size_t Lowest(unsigned columns) {
    for (std::size_t l = 0; l < kLangs; ++l)
      if (columns & (1u << l)) return l;
    return 0;
  }

  static bool Miss(std::string& why, const std::string& text) {
    why = text;
    return false;
  }

  std::string Key(std::size_t i, std::size_t lang) const {
    const std::string& w = rows_[i].word[lang];
    return w.empty() ? std::string() : HeadwordKey(w, lang);
  }

  void Index(std::size_t i) {
    for (std::size_t l = 0; l < kLangs; ++l)
      if (!rows_[i].word[l].empty()) index_[l][Key(i, l)].push_back(i);
  }

  std::size_t Live(std::size_t lang, const std::string& key) const {
    const auto it = index_[lang].find(key);
    if (it == index_[lang].end()) return 0;
    return static_cast<std::size_t>(
        std::count_if(it->second.begin(), it->second.end(), [&](std::size_t i) { return !gone_[i]; }));
  }

  void SetWord(std::size_t i, std::size_t lang, std::string word) {
    Changed(i);
    if (!rows_[i].word[lang].empty()) {
      auto& members = index_[lang][Key(i, lang)];
      members.erase(std::remove(members.begin(), members.end(), i), members.end());
    }
    rows_[i].word[lang] = std::move(word);
    if (!rows_[i].word[lang].empty()) index_[lang][Key(i, lang)].push_back(i);
  }

  void Changed(std::size_t i) {
    if (is_changed_.size() <= i) is_changed_.resize(i + 1);
    if (!is_changed_[i]) changed_.push_back(i);
    is_changed_[i] = true;
  }

  void MakeFirst(std::size_t i, std::size_t lang) {
    float top = rows_[i].weight[lang];
    for (std::size_t j : index_[lang][Key(i, lang)])
      if (!gone_[j]) top = std::max(top, rows_[j].weight[lang]);
    rows_[i].weight[lang] = top + 1;
    firsts_.emplace(i, lang);
  }

  // The live row that the printed row names, with every column of must
  // agreeing; the best of several. A row once found stays the row of that
  // text, whatever later edits change in it.
  std::optional<std::size_t> Find(const std::array<std::string, kLangs>& key, unsigned must, bool exact) {
    if (const auto it = found_.find(*row_text_); it != found_.end()) {
      const std::size_t i = it->second;
      bool ok = !gone_[i];
      for (std::size_t l = 0; l < kLangs && ok; ++l)
        ok = !(must & (1u << l)) || (!rows_[i].word[l].empty() && Key(i, l) == key[l]);
      return ok ? std::optional<std::size_t>(i) : std::nullopt;
    }
    const auto i = Search(key, must, exact);
    if (i) found_.emplace(*row_text_, *i);
    return i;
  }

  std::optional<std::size_t> Search(const std::array<std::string, kLangs>& key, unsigned must,
                                    bool exact) const {
    int filled = 0;
    std::size_t anchor = kLangs;
    for (std::size_t l = 0; l < kLangs; ++l) {
      if (key[l].empty()) {
        if (must & (1u << l)) return std::nullopt;
        continue;
      }
      ++filled;
      if (anchor == kLangs || ((must & (1u << l)) && !(must & (1u << anchor)))) anchor = l;
    }
    if (anchor == kLangs) return std::nullopt;
    const auto it = index_[anchor].find(key[anchor]);
    if (it == index_[anchor].end()) return std::nullopt;
    std::optional<std::size_t> best;
    int best_score = 0;
    for (std::size_t i : it->second) {
      if (gone_[i]) continue;
      int agree = 0, differ = 0;
      bool ok = true;
      for (std::size_t l = 0; l < kLangs && ok; ++l) {
        if (key[l].empty() || rows_[i].word[l].empty()) {
          ok = !(must & (1u << l));
          continue;
        }
        const bool same = Key(i, l) == key[l];
        ++(same ? agree : differ);
        ok = same || !(must & (1u << l));
      }
      const int allowed = exact || filled < 4 ? 0 : 1;
      // A row with more words than the printed one, but for one an edit may
      // have filled, is another row: the thin row was merged into it.
      const bool wider = static_cast<int>(FilledColumns(rows_[i])) > filled + 1;
      if (!ok || wider || differ > allowed || agree < std::min(2, filled)) continue;
      const int score = agree - 3 * differ;
      if (!best || score > best_score) {
        best = i;
        best_score = score;
      }
    }
    return best;
  }

  bool Add(const HandEdit& e, const std::array<std::string, kLangs>& key, std::string& why) {
    const std::size_t lang = Lowest(e.columns);
    if (const auto i = Find(key, e.columns, true)) {
      MakeFirst(*i, lang);  // the row is there already
      return true;
    }
    bool noun = false;
    std::string word = PlainWord(e.row[lang], lang, noun);
    // A row of the same sense under a synonym takes the word, the synonym
    // going to its further translations, so that the other columns' words
    // do not stand in two rows of one sense; unless the synonym would lose
    // its only row and is the commoner word.
    if (const auto j = SameSense(key, lang)) {
      const std::string& there = rows_[*j].word[lang];
      if (there.empty() || Live(lang, Key(*j, lang)) > 1 || !facts_.score ||
          facts_.score(lang, word) >= facts_.score(lang, there)) {
        MakeRoom(lang, key[lang], false);
        if (!there.empty()) rows_[*j].more[lang].insert(rows_[*j].more[lang].begin(), there);
        SetWord(*j, lang, std::move(word));
        MakeFirst(*j, lang);
        return true;
      }
    }
    Row r;
    for (std::size_t l = 0; l < kLangs; ++l)
      // A word of another column that has four senses already keeps them.
      if (!key[l].empty() && (l == lang || Live(l, key[l]) < kMaxRows))
        r.word[l] = PlainWord(e.row[l], l, noun);
    if (FilledColumns(r) < 2) return Miss(why, "the new row would have fewer than two languages");
    MakeRoom(lang, key[lang], false);
    if (noun) r.pos = "n";
    rows_.push_back(std::move(r));
    gone_.push_back(false);
    Index(rows_.size() - 1);
    Changed(rows_.size() - 1);
    MakeFirst(rows_.size() - 1, lang);
    return true;
  }

  // A word with four rows gives up its lightest for a sense it is given,
  // never a row an edit made its first; with thin_only, only a row of two
  // languages, which would go with it. False when it has no room.
  bool MakeRoom(std::size_t lang, const std::string& key, bool thin_only) {
    if (Live(lang, key) < kMaxRows) return true;
    std::optional<std::size_t> lightest;
    for (std::size_t j : index_[lang][key])
      if (!gone_[j] && !firsts_.count({j, lang}) &&
          (!lightest || rows_[j].weight[lang] < rows_[*lightest].weight[lang]))
        lightest = j;
    if (!lightest || (thin_only && FilledColumns(rows_[*lightest]) > 2)) return false;
    SetWord(*lightest, lang, {});
    return true;
  }

  // The live row that agrees with the printed row in two columns or more
  // other than lang and differs in at most one, the best of several.
  std::optional<std::size_t> SameSense(const std::array<std::string, kLangs>& key, std::size_t lang) const {
    std::optional<std::size_t> best;
    int best_score = 0;
    for (std::size_t c = 0; c < kLangs; ++c) {
      if (c == lang || key[c].empty()) continue;
      const auto it = index_[c].find(key[c]);
      if (it == index_[c].end()) continue;
      for (std::size_t j : it->second) {
        if (gone_[j]) continue;
        int agree = 0, differ = 0;
        for (std::size_t m = 0; m < kLangs; ++m) {
          if (m == lang || key[m].empty() || rows_[j].word[m].empty()) continue;
          ++(Key(j, m) == key[m] ? agree : differ);
        }
        const int score = agree - 2 * differ;
        if (agree >= 2 && differ <= 1 && agree > differ && (!best || score > best_score)) {
          best = j;
          best_score = score;
        }
      }
    }
    return best;
  }

  // Whether rows x and y, which share column lang's word, fill another column
  // alike and differ in none.
  bool Alike(std::size_t x, std::size_t y, std::size_t lang) const {
    int same = 0;
    for (std::size_t m = 0; m < kLangs; ++m) {
      if (m == lang || rows_[x].word[m].empty() || rows_[y].word[m].empty()) continue;
      if (Key(x, m) != Key(y, m)) return false;
      ++same;
    }
    return same > 0;
  }

  // Whether rows x and y, which share column lang's word and differ in no
  // column, are one sense that editors took words out of: a word cleared from
  // one stands in the other. Two editors may each have kept another of two
  // repeated rows; their words belong together.
  bool ClearedRepeats(std::size_t x, std::size_t y) const {
    const auto cx = cleared_.find(x), cy = cleared_.find(y);
    if (cx == cleared_.end() && cy == cleared_.end()) return false;
    bool evidence = false;
    for (std::size_t m = 0; m < kLangs; ++m) {
      const bool fx = !rows_[x].word[m].empty(), fy = !rows_[y].word[m].empty();
      if (fx && fy && Key(x, m) != Key(y, m)) return false;
      if (fy && cx != cleared_.end() && !cx->second[m].empty() && HeadwordKey(cx->second[m], m) == Key(y, m))
        evidence = true;
      if (fx && cy != cleared_.end() && !cy->second[m].empty() && HeadwordKey(cy->second[m], m) == Key(x, m))
        evidence = true;
    }
    return evidence;
  }

  void MergeInto(std::size_t into, std::size_t from) {
    Row& a = rows_[into];
    Row& b = rows_[from];
    for (std::size_t m = 0; m < kLangs; ++m) {
      if (a.word[m].empty() && !b.word[m].empty()) {
        std::string w = b.word[m];
        SetWord(from, m, {});
        SetWord(into, m, std::move(w));
      } else if (!b.word[m].empty()) {
        SetWord(from, m, {});
      }
      for (std::string& w : b.more[m])
        if (std::find(a.more[m].begin(), a.more[m].end(), w) == a.more[m].end()) a.more[m].push_back(w);
      a.weight[m] = std::max(a.weight[m], b.weight[m]);
    }
    if (a.pos.empty()) a.pos = b.pos;
    if (a.definition.empty()) a.definition = b.definition;
    gone_[from] = true;
  }

  Rows& rows_;
  std::vector<bool> gone_;
  const WordFacts& facts_;
  const FieldTexts* row_text_ = nullptr;  // the row of the edit being applied, as printed
  std::map<FieldTexts, std::size_t> found_;
  std::unordered_map<std::size_t, std::string> owner_;    // the file whose edits set words in a row
  std::set<std::pair<std::size_t, std::size_t>> firsts_;  // (row, column) an edit made the word's first
  std::unordered_map<std::size_t, std::array<std::string, kLangs>> cleared_;  // words clears took out
  std::unordered_map<std::size_t, int> sets_;                                 // words set in a row
  std::vector<std::size_t> changed_;  // rows whose words the edits changed, and added rows
  std::vector<bool> is_changed_;
  std::array<std::unordered_map<std::string, std::vector<std::size_t>>, kLangs> index_;
};

}  // namespace

bool ParseHandEdit(const std::string& line, HandEdit& out, std::string& error) {
  const std::vector<std::string> parts = Split(line, "\t");
  static const std::array<std::pair<const char*, HandEdit::Op>, 4> kOps = {{{"first", HandEdit::Op::First},
                                                                            {"add", HandEdit::Op::Add},
                                                                            {"clear", HandEdit::Op::Clear},
                                                                            {"set", HandEdit::Op::Set}}};
  const auto op = std::find_if(kOps.begin(), kOps.end(), [&](const auto& o) { return parts[0] == o.first; });
  if (op == kOps.end()) {
    error = "an edit is first, add, clear or set, not \"" + parts[0] + "\"";
    return false;
  }
  out = {};
  out.op = op->second;
  const std::size_t wanted = out.op == HandEdit::Op::Set ? 4 : 3;
  if (parts.size() != wanted) {
    error = std::string(op->first) + " takes " + std::to_string(wanted - 1) + " fields after it";
    return false;
  }
  for (const std::string& code : Split(parts[1], ",")) {
    const auto lang = LangOf(code);
    if (!lang) {
      error = "\"" + code + "\" is no language (fi, en, sv, de, et, ru)";
      return false;
    }
    out.columns |= 1u << *lang;
  }
  if (out.op != HandEdit::Op::Clear && parts[1].find(',') != std::string::npos) {
    error = std::string(op->first) + " takes one language";
    return false;
  }
  const std::vector<std::string> fields = Split(parts[2], " | ");
  if (fields.size() != kLangs) {
    error = "a row has six fields joined by \" | \", this one " + std::to_string(fields.size());
    return false;
  }
  for (std::size_t l = 0; l < kLangs; ++l) out.row[l] = fields[l] == "-" ? "" : fields[l];
  for (std::size_t l = 0; l < kLangs; ++l)
    if ((out.columns & (1u << l)) && out.row[l].empty() && out.op != HandEdit::Op::Set) {
      error = std::string("the row has no word in column ") + kLangCodes[l];
      return false;
    }
  if (out.op == HandEdit::Op::Set) {
    out.word = parts[3] == "-" ? "" : parts[3];
    if (out.word.empty()) {
      error = "set needs a word (clear takes a word out)";
      return false;
    }
  }
  return true;
}

namespace {

// Edits of one round are read off the rows the round before left: round 1
// is LANG.tsv, round N LANG.N.tsv.
constexpr int kRounds = 9;

bool ReadEditFile(const std::string& dir, const std::string& name, int round, std::vector<HandEdit>& out,
                  std::string& error) {
  const std::string path = (std::filesystem::path(dir) / name).string();
  std::ifstream in(path);
  if (!in) return true;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    HandEdit e;
    if (!ParseHandEdit(line, e, error)) {
      error.insert(0, path + ":" + std::to_string(number) + ": ");
      return false;
    }
    e.where = name + ":" + std::to_string(number);
    e.editor = *LangOf(name.substr(0, 2));
    e.round = round;
    out.push_back(std::move(e));
  }
  return true;
}

}  // namespace

bool ReadHandEdits(const std::string& dir, std::vector<HandEdit>& out, std::string& error) {
  for (int round = 1; round <= kRounds; ++round)
    for (const char* code : kLangCodes) {
      const std::string name =
          std::string(code) + (round == 1 ? std::string() : "." + std::to_string(round)) + ".tsv";
      if (!ReadEditFile(dir, name, round, out, error)) return false;
    }
  return true;
}

namespace {

// One round of edits, read off the rows the round before left.
void ApplyRound(Editor& editor, const std::vector<const HandEdit*>& edits, EditReport& report) {
  // The words that their own editor gave a first row, by that row's text.
  std::set<std::pair<FieldTexts, std::size_t>> kept;
  for (const HandEdit* e : edits)
    if (e->op == HandEdit::Op::First && e->columns == 1u << e->editor) kept.emplace(e->row, e->editor);
  auto others_word = [&](const HandEdit& e, std::size_t lang) {
    return e.editor != lang && kept.count({e.row, lang}) > 0;
  };
  // Words leave their rows first, so that a word set or added elsewhere finds
  // the places they free.
  for (const bool clearing : {true, false})
    for (const HandEdit* e : edits) {
      if ((e->op == HandEdit::Op::Clear) != clearing) continue;
      std::string why;
      HandEdit mine = *e;
      for (std::size_t l = 0; l < kLangs; ++l)
        if ((e->op == HandEdit::Op::Clear || e->op == HandEdit::Op::Set) && (e->columns & (1u << l)) &&
            others_word(*e, l))
          mine.columns &= ~(1u << l);
      if (mine.columns == 0)
        report.unmatched.push_back(e->where + ": the word's own editor made this row its first");
      else if (editor.Apply(mine, why))
        ++report.applied;
      else
        report.unmatched.push_back(e->where + ": " + why);
    }
  editor.Finish(report);
}

}  // namespace

EditReport ApplyHandEdits(Rows& rows, const std::vector<HandEdit>& edits, const WordFacts& facts) {
  EditReport report;
  Editor editor(rows, facts);
  int last = 0;
  for (const HandEdit& e : edits) last = std::max(last, e.round);
  for (int round = 1; round <= last; ++round) {
    std::vector<const HandEdit*> these;
    for (const HandEdit& e : edits)
      if (e.round == round) these.push_back(&e);
    if (!these.empty()) ApplyRound(editor, these, report);
  }
  editor.Erase();
  return report;
}

}  // namespace dictbuild
