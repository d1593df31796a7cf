#include "text/wordorder.h"

#include "text/entrymarks.h"

#include <algorithm>
#include <cstring>

namespace text {
namespace {

int CompareCodes(std::string_view a, std::string_view b) {
  const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));  // unsigned, byte by byte
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

int CompareFoldedWords(std::string_view a, std::string_view b) {
  const int byHeadword = CompareCodes(a.substr(0, HeadwordLength(a, BlankRule::On)),
                                      b.substr(0, HeadwordLength(b, BlankRule::On)));
  return byHeadword != 0 ? byHeadword : CompareCodes(a, b);
}

int CompareWords(std::string_view a, std::string_view b, CodePage page) {
  return CompareFoldedWords(ToLower(a, page), ToLower(b, page));
}

}  // namespace text
