// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/entrymarks.h"

namespace text {
namespace {

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

void DropLast(std::string_view& s, std::size_t k) {
  s.remove_suffix(s.size() > k ? k : s.size());
}

}  // namespace

std::size_t HeadwordLength(std::string_view in, BlankRule rule) {
  std::string_view s = in.substr(0, in.find(kOwnWordMarker));

  // A homonym digit 1-4 goes with the character before it (normally a blank).
  if (!s.empty() && s.back() >= '1' && s.back() < '5') DropLast(s, 2);

  if (rule == BlankRule::On) {
    const auto blank = s.find(' ');
    if (blank != std::string_view::npos && s.size() >= 3 && blank == s.size() - 3) DropLast(s, 3);
  }

  // Both of the next two tests look at the same two final characters.
  const std::string_view e = s.size() > 2 ? s.substr(s.size() - 2) : s;
  if (e == " m" || e == " n" || e == " f") DropLast(s, 2);
  if (e == "-t" || e == "-n") DropLast(s, 3);

  if (EndsWith(s, " -et") || EndsWith(s, " -en")) DropLast(s, 4);
  return s.size();
}

std::string StripEntryMarks(std::string_view s, BlankRule rule) {
  return std::string(s.substr(0, HeadwordLength(s, rule)));
}

}  // namespace text
