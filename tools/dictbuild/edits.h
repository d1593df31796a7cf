// SPDX-License-Identifier: GPL-3.0-or-later
// Hand edits of the commonest words' rows, applied after the sense rules.
//
// The rules get rare words right and the commonest ones, which have the most
// senses and the noisiest sources, least often; an editor's reading of each
// common word's rows mends what they leave. One edit a line, TAB-separated; a
// ROW is a row as the builder prints it (six fields joined by " | ", "-" for
// none, digits and marks as they stand), which finds the row again in a later
// build as long as its words have not changed:
//   first LANG ROW        ROW is the commonest sense of its LANG word: digit 1
//   add   LANG ROW        a new row, the commonest sense of its LANG word
//   clear COL[,COL] ROW   those columns' words leave the row
//   set   COL ROW WORD    the row's word of column COL becomes WORD
// A row is found by its words: every column that the row and ROW both fill
// agrees, but for one at most where ROW fills four or more (an earlier edit may
// have changed it), and the edit's own columns agree. Rows that the edits
// leave translating alike are merged; rows left with one language go; no word
// gets a fifth row. Where editors disagree, the one reading a word's own
// language keeps the word in the row it made the word's first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "align.h"
#include "conventions.h"

namespace dictbuild {

struct HandEdit {
  enum class Op { First, Add, Clear, Set };
  Op op = Op::First;
  unsigned columns = 0;  // bit per language: the word's column, or those cleared or set
  FieldTexts row;        // as printed, "" for "-"
  std::string word;      // the new word of a set
  std::string where;     // "FILE:LINE", for the report
  // The language whose words the editor was reading (the file's), kLangs
  // when unknown. An editor's first row of a word of that language keeps
  // the word against the other editors' clear and set.
  std::size_t editor = kLangs;
  // Rounds are applied in turn, each to the rows the one before left, as an
  // editor read them: LANG.tsv is round 1, LANG.2.tsv round 2 and so on.
  int round = 1;
};

// Reads the edits of dir/fi.tsv ... dir/ru.tsv, in that order, then those of
// the later rounds (fi.2.tsv ... ru.2.tsv, up to round 9). A missing file has
// no edits; a line that is no edit is an error naming its file and line.
bool ReadHandEdits(const std::string& dir, std::vector<HandEdit>& out, std::string& error);

// Parses one edit line; false with error when it is none.
bool ParseHandEdit(const std::string& line, HandEdit& out, std::string& error);

struct EditReport {
  long applied = 0;
  std::vector<std::string> unmatched;  // "FILE:LINE: why", for edits that found no row or broke a rule
  long merged = 0;                     // rows merged into another that translated alike
  long dropped = 0;                    // rows left with fewer than two languages
};

// What the edits ask of a language's words: how common a word is
// (WordScore), and whether it is one of the 1,000 commonest lemmas
// (CommonWord). Either may be empty.
struct WordFacts {
  std::function<double(std::size_t lang, const std::string& word)> score;
  std::function<bool(std::size_t lang, const std::string& word)> common;
};

// Applies the edits in order; rows that go are erased. facts.score tells
// which of two synonyms is the commoner (without it an added word always
// takes its synonym's place); a word of facts.common keeps its last row: no
// set takes it, and a row the clears leave with such a word alone keeps one
// of the words cleared from it.
EditReport ApplyHandEdits(Rows& rows, const std::vector<HandEdit>& edits, const WordFacts& facts = {});

}  // namespace dictbuild
