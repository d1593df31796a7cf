// SPDX-License-Identifier: GPL-3.0-or-later
#include "lookup/lookup.h"

#include "data/schema.h"
#include "lookup/baseform_step.h"
#include "lookup/search.h"
#include "text/codepage.h"
#include "text/entrymarks.h"
#include "text/leadingnumber.h"
#include "text/wordorder.h"
#include "text/wordtext.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace lookup {
namespace {

// Turns a typed word into result rows: each table is positioned by a seek, up to listLength rows
// are read forward from there, and the merged rows are sorted by the searched panel's word. The
// front row then decides whether the word is an exact match and, if so, fills the other panels'
// boxes. When there is no match, the base-form lookup runs the same search again with a
// replacement word. The remaining functions resolve a selected row to its entry and read the
// list-length answer. Reader keeps a reference to the panel languages, which must outlive it.
struct Reader {
  const PanelLanguages& panelLang;
  int searched;  // the searched panel, 1..4

  // Reads the current row of table into row. Panels of the same language
  // share one field read.
  ResultRow Read(const data::Table& table, bool own) const {
    ResultRow row;
    row.own = own;
    row.id = EntryId(table.IntField(data::kIdField));
    for (int i = 1; i <= kPanelCount; ++i) {
      std::string& out = row.panels[static_cast<std::size_t>(i)];
      const int lang = panelLang[static_cast<std::size_t>(i)];
      // Finds the first panel with this language, stopping at i itself. With languages 1, 2, 1, 3,
      // panel 3 copies panel 1 while panel 4 reads its own field.
      int same = 1;
      while (same < i && panelLang[static_cast<std::size_t>(same)] != lang) ++same;
      if (same < i) {
        out = row.panels[static_cast<std::size_t>(same)];
        continue;
      }
      if (!ValidLanguage(lang)) continue;  // no such field: reads as empty
      out = table.Field(WordField(lang));
      if (!own) out = text::DecodeWord(out);
    }
    // Taken before the marker is appended, so the marker does not affect sorting; appending it
    // after all the copying also keeps shared text from getting it twice.
    row.sortText = row.panels[static_cast<std::size_t>(searched)];
    if (own) {
      for (int i = 1; i <= kPanelCount; ++i) row.panels[static_cast<std::size_t>(i)] += text::kOwnWordMarker;
    }
    return row;
  }
};

}  // namespace

void SortRows(std::vector<ResultRow>& rows, text::CodePage page) {
  // Inserting each row in reading order after the rows that compare equal to
  // it gives the same order as a stable sort; own words are read first.
  std::vector<std::pair<std::string, std::size_t>> keys;
  // Each word is folded once here instead of in every comparison; the index beside it tells which
  // row to move afterwards.
  keys.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) keys.emplace_back(text::ToLower(rows[i].sortText, page), i);
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    return text::CompareFoldedWords(a.first, b.first) < 0;
  });
  std::vector<ResultRow> sorted;
  sorted.reserve(rows.size());
  for (const auto& k : keys) sorted.push_back(std::move(rows[k.second]));
  rows = std::move(sorted);
}

LookupResult LookUpWord(data::Table& kaikki, data::Table& omat, const PanelLanguages& panelLang, int panel,
                        std::string_view typed, int listLength) {
  LookupResult result;
  if (panel < 1 || panel > kPanelCount) {
    for (int i = 1; i <= kPanelCount; ++i) result.wordBoxes[static_cast<std::size_t>(i)] = kNoMatch;
    return result;
  }
  const auto p = static_cast<std::size_t>(panel);
  const int language = panelLang[p];
  const text::CodePage page = text::PageOfLanguage(language);
  const std::string key = text::ToLower(typed, page);
  const std::string storedKey = text::EncodeWord(key);
  const Reader reader{panelLang, panel};
  // A negative length becomes 0; otherwise the conversion to size_t below would ask reserve for an
  // enormous size.
  const int limit = std::max(listLength, 0);
  result.rows.reserve(static_cast<std::size_t>(limit) * 2);

  // The first engine error of either table, in the order of the reads.
  auto note = [&result](const data::Table& table) {
    if (result.error == 0) result.error = table.LastError();
  };
  const bool kaikkiReady = ChooseWordIndex(kaikki, language);
  note(kaikki);
  const bool omatReady = ChooseWordIndex(omat, language);
  note(omat);
  const bool kaikkiFound = kaikkiReady && SeekFrom(kaikki, storedKey);
  note(kaikki);
  const bool omatFound = omatReady && SeekFrom(omat, key);
  note(omat);

  // An own word is listed only from a row whose word, lower-cased like the
  // key, is not below the key by code.
  if (omatFound && OwnRowListed(key, omat.Field(WordField(language)), page)) {
    while (result.ownCount < limit && !omat.Eof()) {
      result.rows.push_back(reader.Read(omat, true));
      ++result.ownCount;
      omat.MoveNext();
    }
    note(omat);
  }
  if (kaikkiFound) {
    while (result.dictionaryCount < limit && !kaikki.Eof()) {
      result.rows.push_back(reader.Read(kaikki, false));
      ++result.dictionaryCount;
      kaikki.MoveNext();
    }
    note(kaikki);
  }
  SortRows(result.rows, page);

  // This uses the panel text, not sortText, so an own word still carries its marker when it
  // reaches StripEntryMarks.
  const std::string first =
      result.rows.empty() ? std::string() : text::ToLower(result.rows.front().panels[p], page);
  // With an empty typed word and no rows both sides are empty and this is true, so the code below
  // tests rows again before using the front row.
  result.exactMatch = key == text::StripEntryMarks(first, text::BlankRule::On);
  for (std::size_t i = 1; i < result.wordBoxes.size(); ++i) {
    if (i == p) {
      result.wordBoxes[i] = key;
    } else if (!result.exactMatch) {
      result.wordBoxes[i] = kNoMatch;
    } else if (!result.rows.empty()) {
      result.wordBoxes[i] = result.rows.front().panels[i];
    }
  }
  if (result.exactMatch && !result.rows.empty()) result.currentEntryId = result.rows.front().id;
  return result;
}

LookupResult LookUpWithBaseForms(data::Table& kaikki, data::Table& omat, const PanelLanguages& panelLang,
                                 int panel, std::string_view typed, int listLength,
                                 baseforms::Finder* finder) {
  LookupResult result = LookUpWord(kaikki, omat, panelLang, panel, typed, listLength);
  // After a failed read, a missing match does not prove that the word is no entry, so an error
  // also ends the lookup here.
  if (finder == nullptr || result.exactMatch || result.error != 0 || panel < 1 || panel > kPanelCount)
    return result;
  const auto p = static_cast<std::size_t>(panel);
  const int language = panelLang[p];
  const std::string key = result.wordBoxes[p];
  // These seeks move both tables away from the rows just read; the lookup below seeks afresh and
  // does not depend on their position.
  std::vector<baseforms::BaseForm> entries = EntryBaseForms(&kaikki, &omat, language, key, finder);
  if (entries.empty()) return result;
  LookupResult based = LookUpWord(kaikki, omat, panelLang, panel, entries.front().word, listLength);
  // The second lookup put the base form in this box. For "talossa" resolved to "talo", the rows
  // are those of "talo" but the box shows "talossa" again.
  based.wordBoxes[p] = key;
  // Braced initialisers are evaluated left to right, so the front entry is copied before the
  // vector is moved from. The order of the fields in BaseFormUse matters for this.
  based.baseForm = BaseFormUse{key, entries.front(), std::move(entries)};
  return based;
}

std::int32_t EntryId(std::int64_t id) {
  // For example, 4294967301 gives 0, where a bare cast would give 5.
  return id >= INT32_MIN && id <= INT32_MAX ? static_cast<std::int32_t>(id) : 0;
}

std::optional<std::int32_t> SelectRowEntry(data::Table& kaikki, int language, std::string_view boxText,
                                           int* error) {
  if (error != nullptr) *error = 0;
  // The placeholder of a missing translation is no word: seeking it would
  // make the first entry stored as "-" current.
  if (boxText.empty() || boxText == "-") return std::nullopt;
  const bool ready = ChooseWordIndex(kaikki, language);
  // Only an equal match will do here: the fallback of SeekFrom would select a neighbouring entry.
  if (ready) kaikki.Seek(data::SeekOp::Equal, text::EncodeWord(boxText));
  if (error != nullptr) *error = kaikki.LastError();
  // ready is tested first because without an index no seek was made, and NoMatch would not be
  // about this word.
  if (!ready || kaikki.NoMatch()) return std::nullopt;
  return EntryId(kaikki.IntField(data::kIdField));
}

std::string PickRowWord(std::string_view rowText, text::CodePage page) {
  return text::StripEntryMarks(text::ToLower(rowText, page), text::BlankRule::Off);
}

ListLengthAnswer ReadListLength(std::string_view answer) {
  ListLengthAnswer out;
  if (answer.empty()) return out;

  const text::LeadingNumber number = text::ReadLeadingNumber(answer);
  // Set ahead of the checks, so each early return below reports it.
  out.outcome = ListLengthAnswer::Outcome::OutOfRange;
  if (!number.found || number.negative) return out;
  // The range is decided on the digits: 9.9 is below 10 and 200.1 above 200,
  // whatever they round to.
  text::LeadingNumber whole = number;
  whole.fraction.clear();
  const std::int64_t integer = text::RoundHalfEven(whole);
  // A fraction matters only at the upper end: 199.5 passes and is rounded to 200 below, while
  // 200.5 is refused.
  if (integer < 10 || integer > 200 || (integer == 200 && !number.fraction.empty())) return out;

  out.outcome = ListLengthAnswer::Outcome::Accepted;
  // A half goes to the even neighbour, so 10.5 gives 10 and 11.5 gives 12; the checks above keep
  // the result within 10..200.
  out.length = static_cast<int>(text::RoundHalfEven(number));
  out.number = number.whole;
  // The text keeps the fraction that length loses: "10.50" gives the text 10.5 and the length 10.
  if (!number.fraction.empty()) (out.number += '.') += number.fraction;
  return out;
}

}  // namespace lookup
