// SPDX-License-Identifier: GPL-3.0-or-later
#include "check.h"

#include "text/codepage.h"
#include "text/entrymarks.h"
#include "text/wordorder.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "sqlite_handles.h"
#include "writer.h"

namespace dictbuild {
namespace {

// Measures how well the rows of a dictionary keep the numbering and sense rules. CheckDictionary
// loads the rows and hands them to CheckRows, which goes over them twice. The first pass splits
// each filled field into headword and digit, and counts long fields and rows with too few
// languages. The second groups each column by headword and judges every group from those split
// fields. Faults are only counted and sampled; a false result means that the rows could not be
// read.
bool Filled(const std::string& field) {
  return !field.empty() && field != "-";
}

// Counts blanks plus one, so two blanks in a row add an extra word.
int WordCount(const std::string& field) {
  return field.empty() ? 0 : 1 + static_cast<int>(std::count(field.begin(), field.end(), ' '));
}

std::string RowText(const FieldTexts& f) {
  std::string s;
  for (std::size_t l = 0; l < kLangs; ++l) s += (l ? " | " : "") + f[l];
  return s;
}

}  // namespace

std::pair<std::string, int> HeadwordAndDigit(const std::string& field, std::size_t lang) {
  // Lower-casing comes first, so fields that differ only in case share a headword.
  const std::string codes = text::ToLower(text::Utf8ToCodes(field, PageOf(lang)), PageOf(lang));
  return {text::StripEntryMarks(codes, text::BlankRule::Off), text::HomonymDigit(codes)};
}

CheckFigures CheckRows(const std::vector<FieldTexts>& rows) {
  CheckFigures f;
  f.entries = static_cast<long>(rows.size());
  // A few rows of each fault, with the column the fault is in.
  auto example = [&](const char* what, std::size_t row, std::size_t lang = kLangs) {
    // Five samples of a fault are kept over all columns together, as the text compared leaves out
    // the column.
    if (std::count_if(f.examples.begin(), f.examples.end(),
                      [&](const std::string& e) { return e.starts_with(what); }) < 5)
      f.examples.push_back(std::string(what) +
                           (lang < kLangs ? std::string(" (") + kLangCodes[lang] + ")" : "") + ": " +
                           RowText(rows[row]));
  };
  // Unfilled fields keep an empty head and digit 0; the loops below test Filled before they read
  // either.
  std::vector<std::array<std::string, kLangs>> heads(rows.size());
  std::vector<std::array<int, kLangs>> digits(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    int languages = 0;
    for (std::size_t l = 0; l < kLangs; ++l) {
      if (!Filled(rows[i][l])) continue;
      ++languages;
      std::tie(heads[i][l], digits[i][l]) = HeadwordAndDigit(rows[i][l], l);
      if (WordCount(heads[i][l]) >= 6) {
        ++f.long_fields;
        f.long_texts.push_back(rows[i][l]);
      }
    }
    if (languages < 2) {
      ++f.one_language;
      example("one language", i);
    }
  }
  // Kept across columns, so a row found alike in several of them counts once.
  std::vector<bool> alike(rows.size());
  for (std::size_t l = 0; l < kLangs; ++l) {
    std::unordered_map<std::string, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (Filled(rows[i][l])) groups[heads[i][l]].push_back(i);
    for (const auto& [head, members] : groups) {
      if (members.size() > 4) {
        ++f.over_four;
        example("over four", members.front(), l);
      }
      std::vector<int> ds;
      for (std::size_t i : members) ds.push_back(digits[i][l]);
      std::sort(ds.begin(), ds.end());
      // Each row of a tie counts: digits 1, 2, 3, 4, 4 add 2 here, and 1 to digit_gaps below.
      for (std::size_t k = 0; k < ds.size(); ++k)
        if ((k > 0 && ds[k] == ds[k - 1]) || (k + 1 < ds.size() && ds[k] == ds[k + 1])) ++f.shared_digit;
      bool numbered = true;
      // A lone word has no digit, unless its text without one would read as
      // another headword ("MP3 1").
      if (ds.size() == 1) {
        const std::string& field = rows[members[0]][l];
        // Cutting two characters drops the blank and the digit, "MP3 1" to "MP3"; if the headword
        // stays the same, the digit was needless and counts as a fault.
        numbered = ds[0] == 0 ||
                   (ds[0] == 1 && HeadwordAndDigit(field.substr(0, field.size() - 2), l).first != head);
      } else
        for (std::size_t k = 0; k < ds.size(); ++k) numbered = numbered && ds[k] == static_cast<int>(k + 1);
      if (!numbered) {
        ++f.digit_gaps;
        example("digits", members.front(), l);
      }
      // Two rows of the headword that fill another column alike and differ in none.
      for (std::size_t a = 0; a < members.size() && members.size() <= 64; ++a)
        for (std::size_t b = a + 1; b < members.size(); ++b) {
          const std::size_t x = members[a], y = members[b];
          int same = 0, differ = 0;
          for (std::size_t m = 0; m < kLangs; ++m) {
            // A column empty in either row raises neither count, so rows that share no other
            // column end with same at 0 and are not alike.
            if (m == l || !Filled(rows[x][m]) || !Filled(rows[y][m])) continue;
            ++(heads[x][m] == heads[y][m] ? same : differ);
          }
          if (same > 0 && differ == 0) {
            if (!alike[x]) example("alike", x, l);
            alike[x] = alike[y] = true;
          }
        }
    }
  }
  f.alike = std::count(alike.begin(), alike.end(), true);
  return f;
}

bool CheckDictionary(const std::string& dir, CheckFigures& f, std::string& error) {
  std::vector<FieldTexts> rows;
  if (!ReadAllRows(dir, rows, error)) return false;
  f = CheckRows(rows);
  return true;
}

}  // namespace dictbuild
