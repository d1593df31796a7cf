// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordnet.h"

#include <lzma.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace dictbuild {
namespace {

const char* PosName(char c) {
  switch (c) {
    case 'n':
      return "n";
    case 'v':
      return "v";
    case 'a':
    case 's':
      return "adj";
    case 'r':
      return "adv";
    default:
      return nullptr;
  }
}

// Mis-encoded lemmas carry a diaeresis or a replacement character of their own
// ("k¨ps"), and some carry markup; such text is no word.
bool PlausibleLemma(std::string_view w) {
  if (w.empty() || w.size() > 60) return false;
  for (std::string_view bad : {"\xC2\xA8", "\xEF\xBF\xBD", "[", "]", "{", "}", "|", "=", "\t"})
    if (w.find(bad) != std::string_view::npos) return false;
  return true;
}

}  // namespace

std::string_view NextField(std::string_view& line, char sep) {
  const std::size_t at = line.find(sep);
  const std::string_view field = line.substr(0, at);
  line = at == std::string_view::npos ? std::string_view() : line.substr(at + 1);
  return field;
}

bool ReadPlainFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool ReadXzFile(const std::string& path, std::string& out, std::string& error) {
  out.clear();
  std::string packed;
  if (!ReadPlainFile(path, packed)) {
    error = "cannot open " + path;
    return false;
  }
  lzma_stream strm = LZMA_STREAM_INIT;
  if (lzma_stream_decoder(&strm, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK) {
    error = path + ": cannot start the xz decoder";
    return false;
  }
  strm.next_in = reinterpret_cast<const std::uint8_t*>(packed.data());
  strm.avail_in = packed.size();
  std::vector<std::uint8_t> buf(1 << 18);
  lzma_ret rc = LZMA_OK;
  while (rc == LZMA_OK) {
    strm.next_out = buf.data();
    strm.avail_out = buf.size();
    rc = lzma_code(&strm, LZMA_FINISH);
    out.append(reinterpret_cast<const char*>(buf.data()), buf.size() - strm.avail_out);
  }
  lzma_end(&strm);
  if (rc != LZMA_STREAM_END) {
    error = path + ": damaged xz data";
    return false;
  }
  return true;
}

void AddOmwTab(const std::string& text, std::size_t lang, Wordnet& wn) {
  std::string_view rest(text);
  while (!rest.empty()) {
    std::string_view line = NextField(rest, '\n');
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::string_view synset = NextField(line, '\t');
    const std::string_view type = NextField(line, '\t');
    const std::string_view word = line;
    if (synset.size() != 10 || synset[8] != '-' || !type.ends_with(":lemma") || !PlausibleLemma(word))
      continue;
    const char* pos = PosName(synset[9]);
    if (pos == nullptr) continue;
    Synset& s = wn[std::string(synset)];
    s.pos = pos;
    auto& lemmas = s.lemmas[lang];
    if (std::find(lemmas.begin(), lemmas.end(), word) == lemmas.end()) lemmas.emplace_back(word);
  }
}

void AddPrincetonData(const std::string& text, char pos, Wordnet& wn) {
  std::string_view rest(text);
  while (!rest.empty()) {
    std::string_view line = NextField(rest, '\n');
    if (line.empty() || line.front() == ' ') continue;  // the licence header
    const std::string_view offset = NextField(line, ' ');
    NextField(line, ' ');  // lexicographer file
    NextField(line, ' ');  // synset type
    const auto count = std::strtoul(std::string(NextField(line, ' ')).c_str(), nullptr, 16);
    const auto it = wn.find(std::string(offset) + '-' + pos);
    if (it == wn.end()) continue;
    auto& lemmas = it->second.lemmas[1];
    for (unsigned long i = 0; i < count && !line.empty(); ++i) {
      std::string w(NextField(line, ' '));
      NextField(line, ' ');                                                                   // lexical id
      if (const std::size_t paren = w.find('('); paren != std::string::npos) w.erase(paren);  // "(p)" markers
      for (char& c : w)
        if (c == '_') c = ' ';
      if (!w.empty() && std::find(lemmas.begin(), lemmas.end(), w) == lemmas.end()) lemmas.push_back(w);
    }
  }
}

bool ReadWordnets(const std::string& dir, const std::string& wordnet_dir, Wordnet& wn, std::string& error) {
  wn.clear();
  static constexpr std::pair<const char*, std::size_t> kFiles[] = {
      {"fin", 0}, {"swe", 2}, {"deu", 3}, {"est", 4}, {"rus", 5}};
  for (const auto& [code, lang] : kFiles) {
    const std::string stem = dir + "/wn-wikt-" + code + ".tab";
    std::string text;
    if (std::filesystem::exists(stem + ".xz")) {
      if (!ReadXzFile(stem + ".xz", text, error)) return false;
    } else if (!ReadPlainFile(stem, text)) {
      error = "missing wordnet " + stem + ".xz (kept in the repository under tools/dictbuild/omw-wikt)";
      return false;
    }
    AddOmwTab(text, lang, wn);
  }
  for (const auto& [name, pos] : {std::pair{"noun", 'n'}, {"verb", 'v'}, {"adj", 'a'}, {"adv", 'r'}}) {
    const std::string path = wordnet_dir + "/data." + name;
    std::string text;
    if (!ReadPlainFile(path, text)) {
      error = "missing " + path + " (Debian package wordnet-base)";
      return false;
    }
    AddPrincetonData(text, pos, wn);
  }
  return true;
}

}  // namespace dictbuild
