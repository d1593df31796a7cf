// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictd.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace dictbuild {
namespace {

// Expects a code point that UTF-8 can hold; EntityCodePoint has turned surrogates and values above
// 0x10FFFF into 0 before it comes here. U+2013 takes the three-byte branch and gives E2 80 93.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The code point of an entity's name ("ndash", "#124", "#x7c"), 0 when unknown;
// U+00AD (soft hyphen) stands for "no character".
std::uint32_t EntityCodePoint(std::string_view name) {
  if (name.size() >= 2 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    // Seven digits, hexadecimal or decimal, stay below 2^32, so v cannot wrap round and slip past
    // the range check at the end.
    if (digits.empty() || digits.size() > 7) return 0;
    std::uint32_t v = 0;
    for (char c : digits) {
      int d = -1;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (hex && c >= 'a' && c <= 'f')
        d = c - 'a' + 10;
      else if (hex && c >= 'A' && c <= 'F')
        d = c - 'A' + 10;
      if (d < 0) return 0;
      v = v * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
    }
    // Zero, surrogates and values past the end of Unicode count as unknown, so the caller leaves
    // the entity's text as it stands.
    return v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF) ? 0 : v;
  }
  static const std::map<std::string_view, std::uint32_t> kNamed = {
      {"amp", '&'},     {"lt", '<'},     {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
      {"nbsp", 0xA0},   {"shy", 0xAD},   {"ndash", 0x2013}, {"mdash", 0x2014}, {"hellip", 0x2026},
      {"auml", 0xE4},   {"ouml", 0xF6},  {"uuml", 0xFC},    {"Auml", 0xC4},    {"Ouml", 0xD6},
      {"Uuml", 0xDC},   {"aring", 0xE5}, {"Aring", 0xC5},   {"szlig", 0xDF},   {"eacute", 0xE9},
      {"laquo", 0xAB},  {"raquo", 0xBB}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C},
      {"rdquo", 0x201D}};
  const auto it = kNamed.find(name);
  return it == kNamed.end() ? 0 : it->second;
}

int Base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The lines are views into text, which must outlive them. Empty lines inside the text are kept, so
// that ParseIndex can number lines by counting them; only those at the end go. A '\r' stays on its
// line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool AllDigits(std::string_view s) {
  // An empty text is no number; CutGroupStart relies on this to leave "koti ." alone.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// " N." alone on a line: a further definition under the same translations.
bool IsGroupMarker(std::string_view line) {
  return line.size() >= 3 && line.front() == ' ' && line.back() == '.' &&
         AllDigits(line.substr(1, line.size() - 2));
}

// "N. text": the number N, text in rest.
std::optional<int> SenseNumber(std::string_view line, std::string_view& rest) {
  const std::size_t dot = line.find(". ");
  // At most three digits may stand before the dot, so std::stoi cannot overflow. rest is written
  // only when a number is found.
  if (dot == std::string_view::npos || dot == 0 || dot > 3 || !AllDigits(line.substr(0, dot))) return {};
  rest = line.substr(dot + 2);
  return std::stoi(std::string(line.substr(0, dot)));
}

// Drops a trailing " N." and says whether there was one.
bool CutGroupStart(std::string_view& s) {
  if (s.size() < 3 || s.back() != '.') return false;
  const std::size_t blank = s.rfind(' ');
  // In "talo, koti 1." the last blank is at 10 of 13 characters, so one character, "1", is tested
  // and "talo, koti" remains. The last character is a dot, so blank is at most size - 2 and the
  // length cannot go below zero.
  if (blank == std::string_view::npos || !AllDigits(s.substr(blank + 1, s.size() - blank - 2))) return false;
  s = s.substr(0, blank);
  return true;
}

std::vector<std::string> SplitTranslations(std::string_view s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The last piece sets end to s.size() and start two past it, which ends the loop. An empty s
  // gives one empty piece, which is dropped, so the result is empty.
  while (start <= s.size()) {
    std::size_t end = s.find(", ", start);
    if (end == std::string_view::npos) end = s.size();
    std::string_view t = s.substr(start, end - start);
    // Some translations carry a wiki link tail such as "#Ruotsi".
    if (const std::size_t hash = t.find('#'); hash != std::string_view::npos) t = t.substr(0, hash);
    t = Trim(t);
    if (!t.empty()) out.push_back(DecodeHtmlEntities(t));
    start = end + 2;
  }
  return out;
}

// Takes the line apart from its end: first the "<...>" tag, then the pronunciations, and what is
// left is the headword. "hus /hʉːs/ <n, neut>" gives pos "n", gender "neut", pronunciation "hʉːs"
// and headword "hus".
void ParseHeadLine(std::string_view line, DictEntry& e) {
  line = Trim(line);
  if (line.size() > 2 && line.back() == '>') {
    const std::size_t open = line.rfind(" <");
    if (open != std::string_view::npos) {
      std::string_view pos = line.substr(open + 2, line.size() - open - 3);
      line = line.substr(0, open);
      const std::size_t comma = pos.find(", ");
      if (comma != std::string_view::npos) {
        const std::string_view g = pos.substr(comma + 2);
        // Another word after the comma is not stored as a gender, but it is still cut off the part
        // of speech.
        if (g == "ut" || g == "neut" || g == "masc" || g == "fem") e.gender = std::string(g);
        pos = pos.substr(0, comma);
      }
      e.pos = std::string(pos);
    }
  }
  // Pronunciations: one or more " /.../" at the end.
  while (line.size() > 2 && line.back() == '/') {
    const std::size_t open = line.rfind(" /", line.size() - 2);
    if (open == std::string_view::npos) break;
    // The loop runs from right to left and overwrites, so of "/a/ /b/" the first one, "a",
    // remains.
    e.pronunciation = std::string(line.substr(open + 2, line.size() - open - 3));
    line = Trim(line.substr(0, open));
  }
  e.headword = DecodeHtmlEntities(line);
}

}  // namespace

std::string DecodeHtmlEntities(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      const std::size_t semi = s.find(';', i + 1);
      // Allows nine characters between '&' and ';', enough for "#x" and seven digits. A plain
      // ampersand with a semicolon far behind it is thus copied as text.
      if (semi != std::string_view::npos && semi - i <= 10) {
        if (const std::uint32_t cp = EntityCodePoint(s.substr(i + 1, semi - i - 1)); cp != 0) {
          if (cp != 0xAD) AppendUtf8(out, cp);
          // Continues after the semicolon. The decoded character is not read again, so "&amp;lt;"
          // becomes "&lt;" and not "<".
          i = semi;
          continue;
        }
      }
    }
    out += s[i];
  }
  return out;
}

std::optional<std::uint64_t> DecodeBase64Number(std::string_view s) {
  // Ten digits of six bits make 60 bits, which always fit. The most significant digit comes first:
  // "BA" is 1 * 64 + 0 = 64.
  if (s.empty() || s.size() > 10) return {};
  std::uint64_t v = 0;
  for (char c : s) {
    const int d = Base64Digit(c);
    if (d < 0) return {};
    v = v * 64 + static_cast<std::uint64_t>(d);
  }
  return v;
}

bool ParseIndex(std::string_view text, std::vector<IndexLine>& out, std::string& error) {
  out.clear();
  int number = 0;
  for (std::string_view line : SplitLines(text)) {
    // Counted before empty lines are skipped, so that the number in a message is the line's place
    // in the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // The fields are split from the right, so a key that itself holds a tab stays whole. A tab at
    // position 0 is ruled out before t2 - 1 is formed, which would wrap round and search the whole
    // line.
    const std::size_t t2 = line.rfind('\t');
    const std::size_t t1 =
        t2 == std::string_view::npos || t2 == 0 ? std::string_view::npos : line.rfind('\t', t2 - 1);
    if (t1 == std::string_view::npos) {
      error = "index line " + std::to_string(number) + " does not have three fields";
      return false;
    }
    const auto offset = DecodeBase64Number(line.substr(t1 + 1, t2 - t1 - 1));
    const auto length = DecodeBase64Number(line.substr(t2 + 1));
    if (!offset || !length) {
      error = "index line " + std::to_string(number) + " has an invalid offset or length";
      return false;
    }
    out.push_back({std::string(line.substr(0, t1)), *offset, *length});
  }
  return true;
}

bool ReadGzipFile(const std::string& path, std::string& out, std::string& error) {
  out.clear();
  gzFile f = gzopen(path.c_str(), "rb");
  if (f == nullptr) {
    error = "cannot open " + path;
    return false;
  }
  // zlib accepts a new buffer size only before the first read.
  gzbuffer(f, 1 << 17);
  std::vector<char> buf(1 << 18);
  for (;;) {
    const int n = gzread(f, buf.data(), static_cast<unsigned>(buf.size()));
    if (n < 0) {
      int code = 0;
      // The message belongs to the open stream, so it is copied before gzclose frees it.
      error = path + ": " + gzerror(f, &code);
      gzclose(f);
      return false;
    }
    if (n == 0) break;
    out.append(buf.data(), static_cast<std::size_t>(n));
  }
  gzclose(f);
  return true;
}

std::string RemoveStressMarks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // U+0301 is the two bytes CC 81 in UTF-8. CC can only start a character, so the pair is never
    // found across two others; other combining marks stay.
    if (s[i] == '\xCC' && i + 1 < s.size() && s[i + 1] == '\x81') {
      ++i;
      continue;
    }
    out += s[i];
  }
  return out;
}

// Reads the lines after the headword with a small state machine. "1. talo, koti 1.", "building", "
// 2.", "family" gives two senses, both with talo and koti, defined as "building" and "family". An
// empty text gives an entry without headword or senses, which ReadDictionary skips.
DictEntry ParseEntry(std::string_view raw) {
  DictEntry e;
  const std::string text = RemoveStressMarks(raw);
  const auto lines = SplitLines(text);
  if (lines.empty()) return e;
  ParseHeadLine(lines[0], e);

  // Translation holds only for the first line after the headword. Definition means that no line of
  // the current definition has been read yet, More that further lines are joined to it.
  enum class Want { Translation, Definition, More } want = Want::Translation;
  bool numbered = false;
  int last = 0;
  std::vector<std::string> group;
  // Opens a sense and remembers its translations in group, from which later " N." lines copy them.
  // The trailing " N." must go before the split, or it would stay in the last translation.
  auto start_sense = [&](std::string_view translation) {
    CutGroupStart(translation);
    group = SplitTranslations(translation);
    e.senses.push_back({group, {}});
    want = Want::Definition;
  };
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    std::string_view rest;
    const auto n = SenseNumber(line, rest);
    if (want == Want::Translation) {
      if (n && *n == 1) {
        numbered = true;
        last = 1;
        start_sense(rest);
      } else {
        start_sense(line);
      }
      continue;
    }
    if (IsGroupMarker(line)) {
      e.senses.push_back({group, {}});
      want = Want::Definition;
      continue;
    }
    // Only the next number in turn opens a sense, and only in an entry that began with "1. ".
    // After sense 2 a line "5. ..." is therefore definition text. A sense may end without a
    // definition this way.
    if (numbered && n && *n == last + 1) {
      last = *n;
      start_sense(rest);
      continue;
    }
    std::string& def = e.senses.back().definition;
    const std::string_view d = Trim(line);
    if (want == Want::More && !d.empty()) def += ' ';
    def += d;
    want = Want::More;
  }
  for (Sense& s : e.senses) s.definition = DecodeHtmlEntities(s.definition);
  return e;
}

// Both files are held in memory whole. Every failure returns before the first entry is added, so
// out is empty whenever the result is false.
bool ReadDictionary(const std::string& index_path, const std::string& dict_path, std::vector<DictEntry>& out,
                    std::string& error, unsigned keep) {
  out.clear();
  std::string index_text;
  if (!ReadGzipFile(index_path, index_text, error)) return false;
  std::vector<IndexLine> index;
  if (!ParseIndex(index_text, index, error)) {
    // ParseIndex knows only line numbers, so the path is added here; the messages of ReadGzipFile
    // name it already.
    error = index_path + ": " + error;
    return false;
  }
  std::string data;
  if (!ReadGzipFile(dict_path, data, error)) return false;
  // Several keys may point to one entry: take each (offset, length) once, in
  // data order. The source's own header entries are the ones indexed under
  // 00database* keys (00databaseinfo, 00databaseshort, ...); their text looks
  // like any other entry.
  std::map<std::uint64_t, std::uint64_t> spans;
  // Header entries are remembered by offset, not by key, so that one stays out even when an
  // ordinary key points to it too.
  std::set<std::uint64_t> meta;
  for (const IndexLine& l : index) {
    if (l.key.starts_with("00database") || l.key.starts_with("00-database")) meta.insert(l.offset);
    // Written as a subtraction because offset + length could overflow; the first test keeps the
    // difference from going below zero. With 100 bytes of data, offset 90 and length 20 fail,
    // since only 10 are left.
    if (l.offset > data.size() || l.length > data.size() - l.offset) {
      error = index_path + ": entry \"" + l.key + "\" lies beyond the end of ";
      error += dict_path;
      return false;
    }
    auto [it, fresh] = spans.emplace(l.offset, l.length);
    // Where keys give different lengths for one offset, the longest is used, so an offset still
    // yields a single entry.
    if (!fresh) it->second = std::max(it->second, l.length);
  }
  out.reserve(spans.size());
  for (const auto& [offset, length] : spans) {
    if (meta.count(offset)) continue;
    const std::string_view text(data.data() + offset, length);
    DictEntry e = ParseEntry(text);
    if (e.headword.empty() || e.senses.empty()) continue;
    // Swapping with a temporary string gives the memory back, which clear() need not do. The
    // entries stay in out, so spare capacity would add up over a whole dictionary; the shrinking
    // below has the same purpose.
    if (!(keep & kKeepDefinitions))
      for (Sense& s : e.senses) std::string().swap(s.definition);
    if (!(keep & kKeepPronunciations)) std::string().swap(e.pronunciation);
    for (Sense& s : e.senses) s.translations.shrink_to_fit();
    e.senses.shrink_to_fit();
    out.push_back(std::move(e));
  }
  return true;
}

}  // namespace dictbuild
