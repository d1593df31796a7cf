// SPDX-License-Identifier: GPL-3.0-or-later
#include "glance/watcher.h"

#include "lookup/baseform_step.h"
#include "lookup/search.h"
#include "text/codepage.h"
#include "text/entrymarks.h"
#include "text/uitexts.h"
#include "text/wordtext.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace glance {
namespace {

// UTF-8 needs at most four bytes a character: a longer text has more than
// the allowed characters without being converted.
constexpr std::size_t kMaxCopiedBytes = kMaxCopiedLength * 4;

// Between the copied word and a base form in the pop-up's source list; a
// character both code pages have.
constexpr std::string_view kBaseFormMark = " \xBB ";

// The placeholder the dictionary stores for a missing translation.
constexpr std::string_view kMissingTranslation = "-";

std::string_view First(const std::string& s) {
  return std::string_view(s).substr(0, 1);
}
std::string_view Last(const std::string& s) {
  return std::string_view(s).substr(s.size() - 1, 1);
}

// The capital test of the copied word. Western words use IsCapitalInitial as
// it stands (A-Z, Ä, Ö, Å). Its codes mean other letters in the Cyrillic
// page, where it would find Д, Е and Ц and miss the rest, so Russian words
// count the Latin and the Russian capitals of that page.
bool CapitalInitial(const std::string& word, text::CodePage page) {
  if (word.empty()) return false;
  if (page == text::CodePage::Western1252) return text::IsCapitalInitial(First(word));
  const auto c = static_cast<std::uint8_t>(word[0]);
  return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF) || c == 0xA8;
}

std::string RowText(const data::Table& table, int language) {
  return table.Field(lookup::WordField(language));
}

}  // namespace

Watcher::Watcher(Host& host, platform::Desktop& desktop, platform::Clipboard& clipboard, Sources sources)
    : host_(host), desktop_(desktop), clipboard_(clipboard), sources_(std::move(sources)) {
  clipboard_.SetChangeHandler([this] { OnCopy(); });
}

Watcher::~Watcher() {
  clipboard_.SetChangeHandler({});
}

void Watcher::Switch() {
  if (!host_.Activated()) {
    if (!host_.AskYesNo(text::ui::kAskGlance)) return;
    // A word copied before the switch is not translated.
    clipboard_.Clear();
    host_.SetActivated(true);
    host_.SetMainCaption(text::ui::kTitleGlance);
    host_.SetTimerEnabled(true);
    host_.MinimizeMainWindow();
    return;
  }
  SwitchOff();
}

void Watcher::SwitchOff() {
  host_.SetActivated(false);
  host_.SetMainCaption(text::ui::kTitlePro);
  host_.SetTimerEnabled(false);
}

void Watcher::End() {
  if (!host_.Activated()) return;
  SwitchOff();
  host_.ShowMessage(text::ui::kGlanceOff);
}

void Watcher::OnCopy() {
  if (host_.TimerEnabled()) Tick();
}

void Watcher::Handled(bool typed) {
  handled_ = true;
  typed_ = typed;
  handledAt_ = now_();
}

TickOutcome Watcher::Tick() {
  const platform::CopyOrigin origin = clipboard_.Origin();
  if (origin.serial != 0 && origin.serial == skipped_) return TickOutcome::Skipped;
  // A word copied while one of our windows is in use is not taken, then or
  // later: it was not meant for another program.
  if (host_.OwnWindowInUse()) {
    skipped_ = origin.serial;
    return TickOutcome::Skipped;
  }
  if (!clipboard_.HasText()) return TickOutcome::NoText;
  const std::string copied = clipboard_.Text();
  if (copied.empty() || copied.size() > kMaxCopiedBytes) return TickOutcome::Ignored;
  // The word's program copying it again right after it was handled is no
  // new copy: a program focused again after a pick or cancel takes its
  // clipboard back with the same text, and a terminal's triple-click copies
  // the word at the second click and its whole line ("word,\n") at the
  // third. A word typed at once left its program unfocused, so there the
  // same text copied again is a new copy.
  const bool lineOfIt =
      copied.ends_with('\n') && copied != takenText_ && copied.find(takenText_) != std::string::npos;
  const bool sameAgain = lineOfIt || (copied == takenText_ && !typed_);
  if (handled_ && origin.owner != 0 && origin.owner == takenFrom_.owner && origin != takenFrom_ &&
      sameAgain && now_() - handledAt_ <= kComebackWindow) {
    skipped_ = origin.serial;
    return TickOutcome::Skipped;
  }

  const int source = sources_.qtSource;
  const int dest = sources_.qtDest;
  const text::CodePage page = text::PageOfLanguage(source);
  std::string w = text::Utf8ToCodes(copied, page);
  if (w.size() > kMaxCopiedLength) return TickOutcome::Ignored;
  // A character the source's table has no code for would arrive as "?", a
  // separator, and be cut off as if it had been punctuation; no word of the
  // source language holds one, so the text is not a word to look up.
  if (text::CodesToUtf8(w, page) != copied) return TickOutcome::Ignored;
  // One trailing blank is allowed; any other blank ends the tick.
  const std::size_t blank = w.find(' ');
  if (blank != std::string::npos && blank + 1 < w.size()) return TickOutcome::Ignored;

  state_.qtActiveWnd = desktop_.GetActiveWindow();
  state_.qtFocusWnd = desktop_.GetFocus();
  takenText_ = copied;
  takenFrom_ = origin;
  handled_ = false;
  // No second tick may start while this word is handled or the pop-up waits.
  host_.SetTimerEnabled(false);
  lists_ = Candidates{{}, {}, source, dest};
  host_.SetPopupLists(lists_);
  state_.qtPrefix.clear();
  state_.qtSuffix.clear();
  state_.qtCapital = false;

  if (w[0] >= '0' && w[0] <= '9') {
    host_.SetTimerEnabled(true);
    return TickOutcome::Digit;
  }

  // On X11 a selection made by triple-click ends in its line break: one
  // trailing LF or CR LF is cut as a separator too, and typed back after a
  // pick as the platform's line break.
  if (w.ends_with("\r\n") || w.ends_with('\n')) {
    w.erase(w.size() - (w.ends_with("\r\n") ? 2 : 1));
    state_.qtSuffix = "\n";
  }
  while (!w.empty() && text::IsSeparator(Last(w))) {
    state_.qtSuffix.insert(state_.qtSuffix.begin(), w.back());
    w.pop_back();
  }
  std::size_t cut = 0;
  while (cut < w.size() && text::IsSeparator(std::string_view(w).substr(cut, 1))) ++cut;
  state_.qtPrefix = w.substr(0, cut);
  w.erase(0, cut);
  state_.qtCapital = CapitalInitial(w, page);

  w = text::ToLower(w, page);
  Collect(w, source, dest);

  if (Unambiguous(w, source) || DecideOnBaseForms(w, source, dest)) {
    // Only the translation: the cut separators are typed back by a pick
    // from the pop-up alone.
    desktop_.TypeText(TypedTranslation(lists_.dlang.front(), state_.qtCapital, dest));
    clipboard_.SetText("");
    Handled(true);
    host_.SetTimerEnabled(true);
    return TickOutcome::Typed;
  }
  host_.SetPopupLists(lists_);
  host_.ShowPopup();
  return TickOutcome::PopupShown;
}

void Watcher::Collect(const std::string& word, int source, int dest) {
  const text::CodePage page = text::PageOfLanguage(source);
  data::Table* omat = sources_.dbs.omat.get();
  data::Table* kaikki = sources_.dbs.kaikki.get();
  const bool omatReady = omat && lookup::ChooseWordIndex(*omat, source);
  const bool kaikkiReady = kaikki && lookup::ChooseWordIndex(*kaikki, source);

  const auto add = [&](std::string sourceWord, std::string translation) {
    const std::size_t at = lookup::SortedInsertPosition(lists_.slang, sourceWord, page);
    const auto offset = static_cast<std::ptrdiff_t>(at);
    lists_.slang.insert(lists_.slang.begin() + offset, std::move(sourceWord));
    lists_.dlang.insert(lists_.dlang.begin() + offset, std::move(translation));
  };

  int n = 0;
  // Own words only from a row that is not below the word: a seek that found
  // nothing equal may stand on an unrelated later word, which is still
  // listed, but never on an earlier one.
  if (omatReady && lookup::SeekFrom(*omat, word) &&
      lookup::OwnRowListed(word, RowText(*omat, source), page)) {
    while (n < kMaxOwnRows && !omat->Eof()) {
      add(RowText(*omat, source), RowText(*omat, dest));
      omat->MoveNext();
      ++n;
    }
  }
  if (kaikkiReady && lookup::SeekFrom(*kaikki, text::EncodeWord(word))) {
    while (n < kMaxRows && !kaikki->Eof()) {
      add(text::DecodeWord(RowText(*kaikki, source)), text::DecodeWord(RowText(*kaikki, dest)));
      kaikki->MoveNext();
      ++n;
    }
  }
}

// The copied word has no exact entry. With exactly one base form that is an
// entry and the analysis's only one, from a full analysis or a table (never
// a stemmer's guess or a compound's part), and unambiguous by the same rule
// as a copied word, its
// rows are the lists and true says it is typed. Otherwise the base forms'
// own rows go first in the lists, then the copied word's.
bool Watcher::DecideOnBaseForms(const std::string& word, int source, int dest) {
  baseforms::Finder* finder = sources_.baseForms ? sources_.baseForms() : nullptr;
  if (finder == nullptr || word.empty()) return false;
  const text::CodePage page = text::PageOfLanguage(source);
  if (!lists_.slang.empty() && text::WordMatchesEntry(word, text::ToLower(lists_.slang[0], page)))
    return false;
  const std::vector<baseforms::BaseForm> entries =
      lookup::EntryBaseForms(sources_.dbs.kaikki.get(), sources_.dbs.omat.get(), source, word, finder);
  if (entries.empty()) return false;

  // The analysis itself must be unambiguous too: a word of two readings
  // whose other base form is no entry is not typed as the one that is.
  const std::vector<baseforms::BaseForm> readings = finder->Of(source, word);
  const auto reliable = std::count_if(readings.begin(), readings.end(), [](const baseforms::BaseForm& b) {
    return baseforms::Reliable(b.origin);
  });

  Candidates own = std::move(lists_);
  if (entries.size() == 1 && reliable == 1 && baseforms::Reliable(entries[0].origin)) {
    lists_ = Candidates{{}, {}, source, dest};
    Collect(entries[0].word, source, dest);
    if (Unambiguous(entries[0].word, source)) return true;
  }
  Candidates merged{{}, {}, source, dest};
  for (const baseforms::BaseForm& b : entries) {
    lists_ = Candidates{{}, {}, source, dest};
    Collect(b.word, source, dest);
    for (std::size_t r = 0; r < lists_.slang.size(); ++r) {
      if (merged.slang.size() >= static_cast<std::size_t>(kMaxRows)) break;
      if (!text::WordMatchesEntry(b.word, text::ToLower(lists_.slang[r], page))) continue;
      merged.slang.push_back(word + std::string(kBaseFormMark) + lists_.slang[r]);
      merged.dlang.push_back(lists_.dlang[r]);
    }
  }
  for (std::size_t r = 0; r < own.slang.size() && merged.slang.size() < static_cast<std::size_t>(kMaxRows);
       ++r) {
    merged.slang.push_back(std::move(own.slang[r]));
    merged.dlang.push_back(std::move(own.dlang[r]));
  }
  lists_ = std::move(merged);
  return false;
}

bool Watcher::Unambiguous(const std::string& word, int source) const {
  const text::CodePage page = text::PageOfLanguage(source);
  const auto& slang = lists_.slang;
  const std::string f = slang.empty() ? std::string() : text::ToLower(slang[0], page);
  const std::string s = slang.size() < 2 ? std::string() : text::ToLower(slang[1], page);
  const bool firstIsTheWord = text::WordMatchesEntry(word, f);
  const bool secondIsTheSame = text::WordMatchesEntry(text::StripEntryMarks(f, text::BlankRule::On), s);
  if (!firstIsTheWord || secondIsTheSame) return false;
  // Without a translation there is nothing to put in the word's place: the
  // pop-up shows the row instead of typing the placeholder over the word.
  const std::string t = text::StripEntryMarks(lists_.dlang.front(), text::BlankRule::Off);
  return !t.empty() && t != kMissingTranslation;
}

std::string Watcher::TypedTranslation(const std::string& translation, bool capital, int dest) {
  const text::CodePage page = text::PageOfLanguage(dest);
  std::string t = text::StripEntryMarks(translation, text::BlankRule::Off);
  if (capital && !t.empty())
    t[0] = static_cast<char>(text::ToUpperCode(static_cast<std::uint8_t>(t[0]), page));
  return text::CodesToUtf8(t, page);
}

void Watcher::Type(const std::string& translation, int dest) {
  // A pick types the separators back around the translation; one call, so
  // they arrive in this order.
  desktop_.TypeText(state_.qtPrefix + TypedTranslation(translation, state_.qtCapital, dest) +
                    state_.qtSuffix);
}

void Watcher::Pick(std::size_t row) {
  if (row >= lists_.dlang.size()) {
    Cancel();
    return;
  }
  // Emptied before the word's program is focused again, which may take its
  // clipboard back at once.
  clipboard_.Clear();
  const bool back = desktop_.SetActiveWindow(state_.qtActiveWnd);
  if (state_.qtFocusWnd != 0) desktop_.SetFocus(state_.qtFocusWnd);
  // Keys sent while the word's window could not be made active again would
  // land in whatever window has the focus now.
  if (back) {
    Type(lists_.dlang[row], lists_.dest);
    desktop_.SetActiveWindow(state_.qtActiveWnd);
  }
  Handled();
  Resume();
}

void Watcher::Cancel() {
  clipboard_.Clear();
  desktop_.SetActiveWindow(state_.qtActiveWnd);
  Handled();
  Resume();
}

void Watcher::Resume() {
  if (host_.Activated()) host_.SetTimerEnabled(true);
}

}  // namespace glance
