// SPDX-License-Identifier: GPL-3.0-or-later
// The data work of the word lookup, the row selection, the double-click and
// the list-length command, without any widget. The main window fills its
// lists and word boxes from these results; the quick tools and benchmarks call
// the same code.
//
// Text is the program's 8-bit codes (std::string), as everywhere above the
// database adapter. Panels are numbered 1 to 4, languages 1 to 6.
#pragma once

#include "data/database.h"
#include "text/codepage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "baseforms/baseforms.h"

namespace lookup {

// Panels are numbered 1 to 4 wherever the program keeps something per
// panel: element 0 of a PerPanel array is unused.
inline constexpr int kPanelCount = 4;
template <typename T>
using PerPanel = std::array<T, kPanelCount + 1>;

// PanelLang(1..4): element i is the language of panel i.
using PanelLanguages = PerPanel<std::int16_t>;

// The word box text shown in the other panels when the looked-up word is not an entry.
inline constexpr std::string_view kNoMatch = "?";

// One row of the result lists: row r of sort, IDlist and Lista(1..4).
struct ResultRow {
  std::string sortText;          // the word in the searched panel's language, plain
  std::int32_t id = 0;           // the entry's ID (IDlist)
  PerPanel<std::string> panels;  // Lista(i) text: decoded word, own words with " %"
  bool own = false;              // from omat
};

// A lookup that went on with a base form of the typed word.
struct BaseFormUse {
  std::string typed;                         // the typed word, lower-cased
  baseforms::BaseForm used;                  // the base form the rows are of
  std::vector<baseforms::BaseForm> entries;  // every base form that is an entry, best first
};

struct LookupResult {
  // The text of every word box after the lookup: the searched panel's box
  // holds the lower-cased typed word, the others row 0 of their lists (on an
  // exact match) or "?".
  PerPanel<std::string> wordBoxes;
  // In the order of sort: the program's word order (text/wordorder.h) in
  // the searched panel's code page; own words first among rows that compare
  // equal, otherwise in the order they were read.
  std::vector<ResultRow> rows;
  bool exactMatch = false;          // false: the explanation box is emptied
  std::int32_t currentEntryId = 0;  // CurrentEntryId after the lookup
  int ownCount = 0;                 // rows taken from omat
  int dictionaryCount = 0;          // rows taken from kaikki
  // The engine's extended error code of the first failed read on either
  // table (a damaged file, a lock past the busy timeout), 0 when every read
  // went well. The rows read before it are kept; the lists may be short or
  // empty because of it, so a caller shows it rather than "no such word".
  int error = 0;
  // Set when the typed word was no entry and the lookup went on with a base
  // form of it (LookUpWithBaseForms).
  std::optional<BaseFormUse> baseForm;
};

// Puts rows in the order of sort by their sortText, in the word order of page;
// rows that compare equal keep their order.
void SortRows(std::vector<ResultRow>& rows, text::CodePage page);

// Looks up typed (the text of Sana(panel)) in the language of the panel:
// omat with the word lower-cased in the language's code page, kaikki with its stored form, at most
// listLength rows from each. Changes the current index and row of both
// tables. A table that is unavailable or lacks the needed index lists
// nothing; a panel outside 1..4 gives an empty result with "?" boxes.
LookupResult LookUpWord(data::Table& kaikki, data::Table& omat, const PanelLanguages& panelLang, int panel,
                        std::string_view typed, int listLength);

// LookUpWord with the base-form step: when typed is no entry and a base
// form of it that finder gives is one, the rows, the other word boxes and
// the current entry are those of the first such base form, while the
// searched panel's box keeps the typed word, lower-cased; baseForm tells
// which. Without a finder, or when no base form is an entry, it is
// LookUpWord itself.
LookupResult LookUpWithBaseForms(data::Table& kaikki, data::Table& omat, const PanelLanguages& panelLang,
                                 int panel, std::string_view typed, int listLength,
                                 baseforms::Finder* finder);

// Row selection: the dictionary entry whose stored word in language equals
// the stored form of boxText, exactly as the box shows it (an own-word marker
// or grammar marks included). Only kaikki is searched. Nothing when there is
// no such entry, and for an empty box or the placeholder "-" of a missing
// translation, which are not sought. A read that fails also gives nothing;
// then *error (when given) is the engine's extended error code, else 0.
std::optional<std::int32_t> SelectRowEntry(data::Table& kaikki, int language, std::string_view boxText,
                                           int* error = nullptr);

// The entry number of a row's ID: 0 (no entry) for one outside 32 bits,
// which must not wrap round to the number of another entry.
std::int32_t EntryId(std::int64_t id);

// Double-click: the word a clicked row is looked up as, lower-cased and
// without its entry marks (a final blank plus two characters is kept).
std::string PickRowWord(std::string_view rowText, text::CodePage page = text::CodePage::Western1252);

// The answer of the list-length dialog, read.
struct ListLengthAnswer {
  enum class Outcome {
    Unchanged,   // empty answer: nothing changes, no message
    OutOfRange,  // show "värdet bör vara mellan 10 och 200", nothing changes
    Accepted,    // set ListLength and the caption, look the active panel up again
  };
  Outcome outcome = Outcome::Unchanged;
  int length = 0;      // when accepted: the number rounded, a half to the even neighbour
  std::string number;  // when accepted: the number as read, in decimal (the menu item shows it)
};

// Reads the leading decimal number of answer (digits with an optional
// fraction; 0 when there is none) and checks it against 10..200. Leading
// blanks are skipped and one leading sign is read as part of the number, so
// " 20" and "+20" are 20 and "-20" is out of range. The number is written
// without leading zeros and without trailing zeros of its fraction
// ("010.50" reads as 10.5); rounding and range are decided on the digits
// themselves, never through floating point.
ListLengthAnswer ReadListLength(std::string_view answer);

}  // namespace lookup
