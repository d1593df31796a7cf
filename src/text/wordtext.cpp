// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/wordtext.h"

#include "text/codepage.h"
#include "text/entrymarks.h"

#include <cstdint>

namespace text {
namespace {

// Converts words between plain and stored form and tests characters and result-list entries.
// EncodeWord and DecodeWord share Shift with opposite signs, and a lone "-" passes through it
// unchanged.
std::string Shift(std::string_view s, int by) {
  if (s == "-") return "-";
  std::string out(s);
  for (char& c : out) c = static_cast<char>(static_cast<std::uint8_t>(c) + by);  // wraps mod 256
  return out;
}

}  // namespace

std::string EncodeWord(std::string_view s) {
  return Shift(s, -kScrambleOffset);
}

std::string DecodeWord(std::string_view s) {
  return Shift(s, kScrambleOffset);
}

bool IsCapitalInitial(std::string_view c) {
  if (c.size() != 1) return false;
  const auto code = static_cast<std::uint8_t>(c[0]);
  return (code >= 'A' && code <= 'Z') || code == 0xC4 || code == 0xD6 || code == 0xC5;
}

bool IsSeparator(std::string_view c) {
  return c.size() == 1 && std::string_view(" .!:,;?\"").find(c[0]) != std::string_view::npos;
}

bool WordMatchesEntry(std::string_view word, std::string_view entry) {
  // Folding comes first because the marks are matched in small letters: "Apfel M" becomes "apfel
  // m", then "apfel". Only the entry loses its marks.
  return ToLower(word) == StripEntryMarks(ToLower(entry), BlankRule::On);
}

}  // namespace text
