// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/wordorder.h"

#include "text/entrymarks.h"

#include <algorithm>
#include <cstring>

namespace text {
namespace {

// Sorts words by code after case folding. CompareWords folds both words and hands them to
// CompareFoldedWords, where the homonym digit counts only between equal headwords and the whole
// text only when the digits tie too. Where one text begins another, the shorter comes first.
int CompareCodes(std::string_view a, std::string_view b) {
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));  // unsigned, byte by byte
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

int HomonymDigit(std::string_view word) {
  const std::string_view s = word.substr(0, word.find(kOwnWordMarker));
  return s.size() >= 2 && s.back() >= '1' && s.back() < '5' ? s.back() - '0' : 0;
}

int CompareFoldedWords(std::string_view a, std::string_view b) {
  const int byHeadword = CompareCodes(a.substr(0, HeadwordLength(a, BlankRule::On)),
                                      b.substr(0, HeadwordLength(b, BlankRule::On)));
  if (byHeadword != 0) return byHeadword;
  const int byDigit = HomonymDigit(a) - HomonymDigit(b);
  return byDigit != 0 ? byDigit : CompareCodes(a, b);
}

int CompareWords(std::string_view a, std::string_view b, CodePage page) {
  // The folded strings are temporaries that live until the call returns, so the views into them
  // stay valid.
  return CompareFoldedWords(ToLower(a, page), ToLower(b, page));
}

}  // namespace text
