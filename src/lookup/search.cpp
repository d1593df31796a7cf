// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/search.h"

#include "data/schema.h"
#include "text/wordorder.h"

#include <algorithm>
#include <cstdint>

namespace lookup {
namespace {

// Maps a language number to its field and index names, positions a table at a key or the next
// greater one, and compares words either by character code or in the program's word order.
// ChooseWordIndex must succeed before SeekFrom, because the seek runs on the table's current
// index. Both arrays are indexed by language - 1, so they need a name for each language that
// ValidLanguage accepts.
constexpr std::string_view kWordFields[] = {"kieli1", "kieli2", "kieli3", "kieli4", "kieli5", "kieli6"};
constexpr std::string_view kWordIndexes[] = {"Kieli1", "Kieli2", "Kieli3", "Kieli4", "Kieli5", "Kieli6"};

}  // namespace

bool ValidLanguage(int language) {
  return language >= 1 && language <= data::kLanguageCount;
}

std::string_view WordField(int language) {
  return ValidLanguage(language) ? kWordFields[language - 1] : std::string_view();
}

std::string_view WordIndex(int language) {
  return ValidLanguage(language) ? kWordIndexes[language - 1] : std::string_view();
}

bool ChooseWordIndex(data::Table& table, int language) {
  if (!table.Available() || !ValidLanguage(language)) return false;
  table.SetIndex(data::kIdIndex);
  return table.SetIndex(WordIndex(language));
}

bool SeekFrom(data::Table& table, std::string_view key) {
  table.Seek(data::SeekOp::Equal, key);
  if (table.NoMatch()) table.Seek(data::SeekOp::Greater, key);
  return !table.NoMatch();
}

bool OwnRowListed(std::string_view key, std::string_view rowWord, text::CodePage page) {
  const std::string word = text::ToLower(rowWord, page);
  // Plain char may be signed, which would put codes above 127, such as 0xE4, below the ASCII
  // letters; the casts compare them as 0..255.
  return !std::lexicographical_compare(word.begin(), word.end(), key.begin(), key.end(), [](char x, char y) {
    return static_cast<std::uint8_t>(x) < static_cast<std::uint8_t>(y);
  });
}

std::size_t SortedInsertPosition(const std::vector<std::string>& sorted, std::string_view word,
                                 text::CodePage page) {
  const std::string folded = text::ToLower(word, page);
  // The search relies on sorted already being in this order for the same page. Adding "b" to "a",
  // "b", "c" gives position 2, behind the equal item.
  const auto at = std::upper_bound(sorted.begin(), sorted.end(), folded,
                                   [page](const std::string& w, const std::string& item) {
                                     return text::CompareFoldedWords(w, text::ToLower(item, page)) < 0;
                                   });
  return static_cast<std::size_t>(at - sorted.begin());
}

}  // namespace lookup
