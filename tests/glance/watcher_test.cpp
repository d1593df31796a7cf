// SPDX-License-Identifier: GPL-3.0-or-later
#include "glance/watcher.h"

#include "glance/recording_host.h"
#include "lookup/fake_table.h"
#include "text/codepage.h"
#include "text/wordtext.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_finder.h"

namespace glance {
namespace {

using lookup::testing::FakeRow;
using lookup::testing::FakeTable;
using testing::Log;
using testing::LoggingClipboard;
using testing::LoggingDesktop;
using testing::RecordingHost;

// A language number is also the position of that language's word in a row: in {"talo", "house",
// "hus", "Haus n", ...} number 1 is "talo", 2 is "house" and 4 is "Haus n". The index chosen for a
// source follows the same number, Kieli1 for Finnish and Kieli6 for Russian.
constexpr int kFinnish = 1, kEnglish = 2, kGerman = 4, kRussian = 6;
// The two handles differ so that a log line shows which window was meant: "activate 7" is the
// program, "focus 8" and "type 8" the field in it. Neither is 0, which a test below uses for no
// focus window.
constexpr platform::WindowHandle kActive = 7, kFocus = 8;

// Russian words are written here in UTF-8 and kept in the Cyrillic page's codes.
std::string Ru(std::string_view utf8) {
  return text::Utf8ToCodes(utf8, text::CodePage::Cyrillic1251);
}
// Rows and pop-up lists hold one-byte page codes, not UTF-8, so an expected row with a letter such
// as ä has to go through here before it is compared.
std::string We(std::string_view utf8) {
  return text::Utf8ToCodes(utf8, text::CodePage::Western1252);
}

// Encodes each word as the dictionary table expects, since SetTables builds that table with
// WordForm::Stored. Words must already be in page codes when they get here, which is why Ru and We
// are called inside the row. Own rows are passed without this step.
FakeRow Stored(FakeRow row) {
  for (auto& w : row.words) w = text::EncodeWord(w);
  return row;
}

// Several rows exist for one edge case: the two kuusi rows are homonyms, sauna has "-" where the
// English word is missing, and omena's Russian word ends in a homonym digit. Adding a row changes
// the full lists that the pop-up tests compare.
std::vector<FakeRow> DictionaryRows() {
  return {
      Stored({1, {"talo", "house", "hus", "Haus n", "maja", Ru("дом")}}),
      Stored({2, {"kuusi 1", "six", "sex", "sechs", "kuus", Ru("шесть")}}),
      Stored({3, {"kuusi 2", "spruce", "gran", "Fichte f", "kuusk", Ru("ель")}}),
      Stored({4, {"talvi", "winter", "vinter", "Winter m", "talv", Ru("зима")}}),
      Stored({5, {"omena", "apple", We("äpple"), "Apfel m", We("õun"), Ru("яблоко 2")}}),
      Stored({6, {"sauna", "-", "bastu", "Sauna f", "saun", Ru("баня")}}),
      Stored({7, {"vaimo", "wife", "hustru", "Frau f", "naine", Ru("жена")}}),
      Stored({8, {We("äiti"), "mother", "mor", "Mutter f", "ema", Ru("мать")}}),
  };
}

std::vector<FakeRow> OwnRows() {
  return {{1001, {"talonpoika", "peasant", "bonde", "Bauer m", "talupoeg", Ru("крестьянин")}}};
}

// A watcher over small tables, with the word copied in window kFocus of the
// active window kActive and Glance on and watching.
class WatcherTest : public ::testing::Test {
 protected:
  // The body runs after the watcher member has been built, so the tables arrive later than the
  // watcher. That works because the watcher reaches them through dbs when it ticks, and it lets a
  // test swap or drop them midway.
  WatcherTest() : host(log), desktop(log), clipboard(log) {
    SetTables(DictionaryRows(), OwnRows());
    desktop.active = kActive;
    desktop.focus = kFocus;
  }

  // The raw pointers are taken before ownership moves to dbs, so that tests can still read which
  // indexes a lookup chose. They stay valid until the next SetTables call or until dbs drops the
  // tables; the old tables are destroyed when new ones come in.
  void SetTables(std::vector<FakeRow> dictionary, std::vector<FakeRow> own) {
    auto k = std::make_unique<FakeTable>(std::move(dictionary), data::WordForm::Stored);
    auto o = std::make_unique<FakeTable>(std::move(own));
    kaikki = k.get();
    omat = o.get();
    dbs.kaikki = std::move(k);
    dbs.omat = std::move(o);
  }

  // Copies utf8 in the other program and lets one tick run.
  TickOutcome CopyAndTick(const std::string& utf8) {
    // The text is set directly instead of through Copy, which would make the watcher tick by
    // itself. So exactly one tick runs, the one below, and nothing is added to the log for the
    // copying.
    clipboard.text = utf8;
    return watcher.Tick();
  }

  // Must stay above the host, desktop and clipboard: they keep a reference to it, and members are
  // built in the order they are declared.
  Log log;
  RecordingHost host;
  LoggingDesktop desktop;
  LoggingClipboard clipboard;
  data::Dictionaries dbs;
  FakeTable* kaikki = nullptr;
  FakeTable* omat = nullptr;
  std::int16_t qtSource = kFinnish;
  std::int16_t qtDest = kEnglish;
  fixture::FakeFinder* finder = nullptr;  // base forms while set
  // Declared last because it is built from the members above and is destroyed before them. The
  // lambda reads finder at each call, so a test can set or clear it after the watcher exists; a
  // null finder means no base forms.
  Watcher watcher{host, desktop, clipboard,
                  Sources{dbs, qtSource, qtDest, [this] { return static_cast<baseforms::Finder*>(finder); }}};
};

// Lets a failed comparison print the outcome's name instead of a bare number. A new outcome needs
// a case here, or it shows as "?" and could compare equal to another unnamed one.
const char* Name(TickOutcome o) {
  switch (o) {
    case TickOutcome::NoText:
      return "NoText";
    case TickOutcome::Ignored:
      return "Ignored";
    case TickOutcome::Skipped:
      return "Skipped";
    case TickOutcome::Digit:
      return "Digit";
    case TickOutcome::Typed:
      return "Typed";
    case TickOutcome::PopupShown:
      return "PopupShown";
  }
  return "?";
}

// The last three fields are compared with the watcher's state after the tick, not with what was
// typed. For an Ignored case they are not looked at, because such a tick leaves the state alone.
struct TickCase {
  const char* name;
  std::string copied;  // UTF-8, as the other program put it
  int source, dest;
  TickOutcome outcome;
  std::string typed;  // UTF-8, everything typed into the focused window
  std::string prefix, suffix;
  bool capital;
};

TEST_F(WatcherTest, TickHandlesEachCopiedText) {
  // The Russian letter takes two bytes in UTF-8, so this string has 30 characters but 60 bytes. It
  // shows that the length limit counts characters; a count of bytes would refuse it as longer than
  // 30.
  const std::string thirty(30, 'k'), cyrillicThirty = [] {
    std::string s;
    for (int i = 0; i < 30; ++i) s += "ж";
    return s;
  }();
  // Separators are cut off, kept in the state and left out when the word is typed at once.
  // "\"talo!\"" splits into prefix "\"", word "talo" and suffix "!\"", and only "house" is typed.
  // Just one line break is cut, so "talo\n\n" leaves one in the word, no entry fits and the pop-up
  // opens.
  const std::vector<TickCase> cases = {
      {"plain word", "talo", kFinnish, kEnglish, TickOutcome::Typed, "house", "", "", false},
      {"capital initial", "Talo", kFinnish, kEnglish, TickOutcome::Typed, "House", "", "", true},
      {"capital A with diaeresis", "Äiti", kFinnish, kEnglish, TickOutcome::Typed, "Mother", "", "", true},
      {"own word", "talonpoika", kFinnish, kEnglish, TickOutcome::Typed, "peasant", "", "", false},
      {"comma after the word: cut, only the translation typed", "house,", kEnglish, kFinnish,
       TickOutcome::Typed, "talo", "", ",", false},
      {"separators on both sides, in their order", "\"talo!\"", kFinnish, kEnglish, TickOutcome::Typed,
       "house", "\"", "!\"", false},
      {"one trailing blank", "talo ", kFinnish, kEnglish, TickOutcome::Typed, "house", "", " ", false},
      {"line break of a triple-click selection, after a comma", "omena,\n", kFinnish, kEnglish,
       TickOutcome::Typed, "apple", "", ",\n", false},
      {"CR LF kept as the platform's line break", "talo\r\n", kFinnish, kEnglish, TickOutcome::Typed, "house",
       "", "\n", false},
      {"only one line break is cut", "talo\n\n", kFinnish, kEnglish, TickOutcome::PopupShown, "", "", "\n",
       false},
      {"same language on both sides", "talo", kFinnish, kFinnish, TickOutcome::Typed, "talo", "", "", false},
      {"German gender mark is not typed", "talo", kFinnish, kGerman, TickOutcome::Typed, "Haus", "", "",
       false},
      {"Russian destination: homonym digit dropped, capital by the Cyrillic pairs", "Omena", kFinnish,
       kRussian, TickOutcome::Typed, "Яблоко", "", "", true},
      {"Russian source with a capital IsCapitalInitial does not know", "Жена", kRussian, kFinnish,
       TickOutcome::Typed, "Vaimo", "", "", true},
      {"Russian source, 30 letters are 30 characters", cyrillicThirty, kRussian, kFinnish,
       TickOutcome::PopupShown, "", "", "", false},
      {"leading parenthesis is no separator", "(Talo", kFinnish, kEnglish, TickOutcome::PopupShown, "", "",
       "", false},
      {"homonyms", "kuusi", kFinnish, kEnglish, TickOutcome::PopupShown, "", "", "", false},
      {"no row found", "öööö", kFinnish, kEnglish, TickOutcome::PopupShown, "", "", "", false},
      {"missing translation is not typed over the word", "sauna", kFinnish, kEnglish, TickOutcome::PopupShown,
       "", "", "", false},
      {"30 characters", thirty, kFinnish, kEnglish, TickOutcome::PopupShown, "", "", "", false},
      {"31 characters", thirty + "k", kFinnish, kEnglish, TickOutcome::Ignored, "", "", "", false},
      {"two words", "talo talvi", kFinnish, kEnglish, TickOutcome::Ignored, "", "", "", false},
      {"leading blank", " talo", kFinnish, kEnglish, TickOutcome::Ignored, "", "", "", false},
      {"empty text", "", kFinnish, kEnglish, TickOutcome::Ignored, "", "", "", false},
      {"letters the source's table lacks", "дом", kFinnish, kEnglish, TickOutcome::Ignored, "", "", "",
       false},
      {"year", "1990", kFinnish, kEnglish, TickOutcome::Digit, "", "", "", false},
      {"ordinal", "3rd", kFinnish, kEnglish, TickOutcome::Digit, "", "", "", false},
  };
  // One watcher runs through all cases, so what a case leaves behind has to be reset: the typed
  // text adds up in desktop.calls, and a case that ends in the pop-up leaves the timer off and
  // shown set.
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.name);
    qtSource = static_cast<std::int16_t>(c.source);
    qtDest = static_cast<std::int16_t>(c.dest);
    desktop.calls.clear();
    host.timer = true;
    host.shown = false;
    clipboard.text = c.copied;

    const TickOutcome outcome = watcher.Tick();
    EXPECT_STREQ(Name(outcome), Name(c.outcome));
    EXPECT_EQ(desktop.TypedInto(kFocus), c.typed);
    EXPECT_EQ(host.shown, c.outcome == TickOutcome::PopupShown);
    EXPECT_EQ(host.timer, c.outcome != TickOutcome::PopupShown) << "watching goes on unless the pop-up waits";
    // An ignored text must not even ask for the active window. The state still belongs to an
    // earlier case here, so the checks below would compare the wrong values.
    if (c.outcome == TickOutcome::Ignored) {
      EXPECT_TRUE(desktop.calls.empty());
      continue;
    }
    EXPECT_EQ(watcher.state().qtActiveWnd, kActive);
    EXPECT_EQ(watcher.state().qtFocusWnd, kFocus);
    EXPECT_EQ(watcher.state().qtPrefix, c.prefix);
    EXPECT_EQ(watcher.state().qtSuffix, c.suffix);
    EXPECT_EQ(watcher.state().qtCapital, c.capital);
    // After typing, the clipboard holds a text of length zero, which is not the same as holding no
    // text: the optional has a value. A pick or a cancel clears it instead. Outcomes that type
    // nothing leave the copied text in place.
    if (c.outcome == TickOutcome::Typed) {
      EXPECT_EQ(clipboard.text, std::optional<std::string>("")) << "the clipboard holds an empty text";
    } else {
      EXPECT_EQ(clipboard.text, std::optional<std::string>(c.copied));
    }
  }
}

TEST_F(WatcherTest, ATickThatTypesStopsTheTimerFirstAndClearsTheClipboardAfter) {
  EXPECT_EQ(CopyAndTick("Talo"), TickOutcome::Typed);
  // The timer is off from before the lookup until the clipboard is emptied, so no second tick can
  // take the same word while it is being typed. "lists 0" empties the pop-up's old rows before the
  // new lookup.
  EXPECT_EQ(log, (Log{"timer off", "lists 0", "type 8 House", "clipboard put \"\"", "timer on"}));
}

TEST_F(WatcherTest, AnAmbiguousWordFillsAndShowsThePopupAndLeavesTheTimerOff) {
  EXPECT_EQ(CopyAndTick("kuusi"), TickOutcome::PopupShown);
  // There is no "timer on" at the end: Pick or Cancel turns it on again. The nine rows are the
  // eight of the dictionary and the one own word, all of which sort at or after "kuusi".
  EXPECT_EQ(log, (Log{"timer off", "lists 0", "lists 9", "show pop-up"}));
  // The rows as stored, marks included, so that homonyms can be told apart;
  // the own word sorted in among the dictionary's.
  EXPECT_EQ(host.popup.slang, (std::vector<std::string>{"kuusi 1", "kuusi 2", "omena", "sauna", "talo",
                                                        "talonpoika", "talvi", "vaimo", We("äiti")}));
  EXPECT_EQ(host.popup.dlang, (std::vector<std::string>{"six", "spruce", "apple", "-", "house", "peasant",
                                                        "winter", "wife", "mother"}));
  EXPECT_EQ(host.popup.source, kFinnish);
  EXPECT_EQ(host.popup.dest, kEnglish);
}

TEST_F(WatcherTest, TextsThatAreNoWordTouchNothingButTheClipboard) {
  // Typing "talo," first leaves "," as the suffix, which gives the ignored text a value that it
  // could wrongly overwrite.
  ASSERT_EQ(CopyAndTick("talo,"), TickOutcome::Typed);
  const GlanceState before = watcher.state();
  log.clear();
  // No text at all gives NoText, while an empty text, as in the table of cases above, gives
  // Ignored.
  clipboard.text.reset();
  EXPECT_EQ(watcher.Tick(), TickOutcome::NoText);
  EXPECT_EQ(CopyAndTick("two words"), TickOutcome::Ignored);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(watcher.state().qtSuffix, before.qtSuffix);
  // The same text is tested again at the next tick.
  EXPECT_EQ(watcher.Tick(), TickOutcome::Ignored);
}

TEST_F(WatcherTest, ADigitResetsTheStateAndEmptiesThePopupButLooksNothingUp) {
  // Starts from a filled pop-up with both a prefix and a suffix, so that the empty values checked
  // below come from the digit's tick and not from a fresh state.
  ASSERT_EQ(CopyAndTick("\"kuusi,"), TickOutcome::PopupShown);
  log.clear();
  // Forgets the index choices of the first lookup; if the list is still empty at the end, the
  // digit's tick has not searched the table.
  kaikki->indexChoices.clear();
  EXPECT_EQ(CopyAndTick("3rd"), TickOutcome::Digit);
  EXPECT_EQ(log, (Log{"timer off", "lists 0", "timer on"}));
  EXPECT_TRUE(host.popup.slang.empty());
  EXPECT_EQ(watcher.state().qtPrefix, "");
  EXPECT_EQ(watcher.state().qtSuffix, "");
  EXPECT_TRUE(kaikki->indexChoices.empty());
}

TEST_F(WatcherTest, OwnWordsComeFirstAmongEqualWordsAndMakeTheWordAmbiguous) {
  // Now "talo" is an exact entry in both tables. Either one alone would be typed at once, but two
  // matches leave the choice to the user, with the own word's "home" above the dictionary's
  // "house".
  SetTables(DictionaryRows(), {{1002, {"talo", "home", "hem", "Heim n", "kodu", Ru("дом")}}});
  EXPECT_EQ(CopyAndTick("talo"), TickOutcome::PopupShown);
  ASSERT_GE(host.popup.slang.size(), 2u);
  EXPECT_EQ(host.popup.dlang[0], "home");
  EXPECT_EQ(host.popup.dlang[1], "house");
  EXPECT_EQ(omat->indexChoices, (std::vector<std::string>{"ID", "Kieli1"}));
  EXPECT_EQ(kaikki->indexChoices, (std::vector<std::string>{"ID", "Kieli1"}));
}

TEST_F(WatcherTest, OwnWordsAreListedOnlyFromARowNotBelowTheWord) {
  SetTables(DictionaryRows(), {{1003, {"abca", "own", "", "", "", ""}}});
  // Looks for the translation "own", which no other row has. Comparing with 1 also catches the row
  // being listed twice.
  const auto listsOwnWord = [this] {
    return std::count(host.popup.dlang.begin(), host.popup.dlang.end(), "own") == 1;
  };
  ASSERT_EQ(CopyAndTick("abc"), TickOutcome::PopupShown);
  EXPECT_TRUE(listsOwnWord());
  // The index orders by headword ("abc" once "-n" and the letter before it
  // are dropped), so the seek stands on "abca", which is below "abcx-n" by code.
  ASSERT_EQ(CopyAndTick("abcx-n"), TickOutcome::PopupShown);
  EXPECT_FALSE(listsOwnWord());
}

TEST_F(WatcherTest, AtMostFiveOwnRowsAndTenInAll) {
  std::vector<FakeRow> own, dictionary;
  // Seven own rows, kalaa to kalag, and twelve dictionary rows, kalba to kalbl, so both limits are
  // exceeded. The characters serve as numbers in the IDs, which keeps them distinct.
  for (char c = 'a'; c <= 'g'; ++c)
    own.push_back({1000 + c, {std::string("kala") + c, std::string("own ") + c, "", "", "", ""}});
  for (char c = 'a'; c <= 'l'; ++c)
    dictionary.push_back(Stored({c, {std::string("kalb") + c, std::string("fish ") + c, "", "", "", ""}}));
  SetTables(dictionary, own);
  qtSource = kRussian;  // the languages' own columns and indexes
  EXPECT_EQ(CopyAndTick("kala"), TickOutcome::PopupShown);
  EXPECT_TRUE(host.popup.slang.empty()) << "no Russian words in these rows";
  EXPECT_EQ(omat->indexChoices.back(), "Kieli6");

  qtSource = kFinnish;
  EXPECT_EQ(CopyAndTick("kala"), TickOutcome::PopupShown);
  // Five own rows and then five from the dictionary. "kalaf" and "kalag" would sort before
  // "kalba", so their absence comes from the limit on own rows and not from the limit of ten.
  EXPECT_EQ(host.popup.slang, (std::vector<std::string>{"kalaa", "kalab", "kalac", "kalad", "kalae", "kalba",
                                                        "kalbb", "kalbc", "kalbd", "kalbe"}));
  EXPECT_EQ(host.popup.dlang.front(), "own a");
  EXPECT_EQ(host.popup.dlang.back(), "fish e");
}

TEST_F(WatcherTest, WithoutTablesNothingIsListed) {
  // Both tables are null from here on, and the raw pointers kaikki and omat no longer point to
  // anything, so this test must not use them. The tick still opens the pop-up, with empty lists.
  dbs.kaikki.reset();
  dbs.omat.reset();
  EXPECT_EQ(CopyAndTick("talo"), TickOutcome::PopupShown);
  EXPECT_TRUE(host.popup.slang.empty());
  EXPECT_TRUE(desktop.TypedInto(kFocus).empty());
}

// The row counts from 0 in the list as shown: for "kuusi", row 0 is "kuusi 1" with "six" and row 1
// is "kuusi 2" with "spruce".
struct PickCase {
  const char* name;
  std::string copied;
  int dest;
  std::size_t row;
  std::string typed;
};

TEST_F(WatcherTest, APickTypesPrefixTranslationAndSuffixIntoTheWordsWindow) {
  // Unlike a word typed at once, a pick puts the cut separators back: "kuusi," with row 1 gives
  // "spruce" + ",". The capital is applied to the translation, and a "\r\n" comes back as "\n".
  const std::vector<PickCase> cases = {
      {"comma after the word", "kuusi,", kEnglish, 1, "spruce,"},
      {"quotes around the word", "\"kuusi\"", kEnglish, 1, "\"spruce\""},
      {"capital initial", "Kuusi", kEnglish, 0, "Six"},
      {"trailing blank", "kuusi ", kEnglish, 0, "six "},
      {"gender mark not typed", "kuusi", kGerman, 1, "Fichte"},
      {"Russian destination", "kuusi", kRussian, 1, "ель"},
      {"Russian destination with a capital", "Kuusi", kRussian, 1, "Ель"},
      {"missing translation shown is typed as picked", "sauna", kEnglish, 0, "-"},
      {"line break typed back after the translation", "kuusi,\r\n", kEnglish, 1, "spruce,\n"},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    qtDest = static_cast<std::int16_t>(c.dest);
    desktop.active = kActive;
    desktop.focus = kFocus;
    ASSERT_EQ(CopyAndTick(c.copied), TickOutcome::PopupShown);
    // Moves the focus away as a real pop-up would, so the text reaches window 8 only if Pick goes
    // back to the windows remembered at the tick.
    desktop.active = desktop.focus = 99;  // the pop-up
    desktop.calls.clear();
    log.clear();
    watcher.Pick(c.row);
    EXPECT_EQ(desktop.TypedInto(kFocus), c.typed);
    EXPECT_EQ(
        log, (Log{"clipboard clear", "activate 7", "focus 8", "type 8 " + c.typed, "activate 7", "timer on"}))
        << "emptied before the program is focused again";
    EXPECT_FALSE(clipboard.HasText());
  }
}

TEST_F(WatcherTest, APickWithoutAFocusWindowOnlyActivates) {
  desktop.focus = 0;
  ASSERT_EQ(CopyAndTick("kuusi"), TickOutcome::PopupShown);
  log.clear();
  watcher.Pick(1);
  // With no focus window remembered, the "focus" call is left out and the text goes to the active
  // window, hence "type 7".
  EXPECT_EQ(log, (Log{"clipboard clear", "activate 7", "type 7 spruce", "activate 7", "timer on"}));
}

TEST_F(WatcherTest, APickAfterGlanceWasSwitchedOffTypesButDoesNotWatchAgain) {
  ASSERT_EQ(CopyAndTick("kuusi"), TickOutcome::PopupShown);
  // The tick has already turned the timer off, so it is enough that Pick does not turn it on. The
  // word the user chose is still typed.
  host.activated = false;  // the main window was restored meanwhile
  log.clear();
  watcher.Pick(1);
  EXPECT_EQ(desktop.TypedInto(kFocus), "spruce");
  EXPECT_FALSE(host.timer);
  EXPECT_EQ(std::count(log.begin(), log.end(), "timer on"), 0);
}

TEST_F(WatcherTest, APickWhoseWindowIsGoneTypesNothing) {
  ASSERT_EQ(CopyAndTick("kuusi"), TickOutcome::PopupShown);
  // Both remembered windows are gone while window 99 has the focus. Typing anyway would put the
  // word into a window the user never copied from, so no TypeText call may appear at all.
  desktop.vanished = {kActive, kFocus};
  desktop.active = desktop.focus = 99;
  watcher.Pick(1);
  for (const auto& call : desktop.calls) EXPECT_NE(call.kind, platform::FakeDesktop::CallKind::TypeText);
  EXPECT_TRUE(host.timer) << "watching goes on";
}

TEST_F(WatcherTest, CancelTypesNothingAndResumesOnlyWhileGlanceIsOn) {
  ASSERT_EQ(CopyAndTick("kuusi"), TickOutcome::PopupShown);
  log.clear();
  watcher.Cancel();
  // Cancel gives the program its window back but sets no focus and types nothing. The timer comes
  // on last, after the clipboard has been cleared.
  EXPECT_EQ(log, (Log{"clipboard clear", "activate 7", "timer on"}));

  ASSERT_EQ(CopyAndTick("kuusi"), TickOutcome::PopupShown);
  host.activated = false;
  log.clear();
  watcher.Cancel();
  EXPECT_EQ(log, (Log{"clipboard clear", "activate 7"}));
}

TEST_F(WatcherTest, SwitchingOnAsksThenClearsTheClipboardBeforeWatching) {
  host.activated = false;
  host.answer = false;
  watcher.Switch();
  // A "no" changes nothing: no tick in the box, no caption, no timer.
  EXPECT_EQ(log, (Log{"ask Aktivera Glance?"}));

  log.clear();
  host.answer = true;
  watcher.Switch();
  // Clearing comes before "timer on", so a text copied before Glance was switched on is not taken
  // by the first tick.
  EXPECT_EQ(log, (Log{"ask Aktivera Glance?", "clipboard clear", "tick Activate",
                      "caption Translator   [Glance active]", "timer on", "minimize"}));

  log.clear();
  clipboard.text = "talo";
  watcher.Switch();
  // Switching off asks nothing and leaves the clipboard to the user.
  EXPECT_EQ(log, (Log{"untick Activate", "caption Polyglotta Pro", "timer off"}));
  EXPECT_EQ(clipboard.text, std::optional<std::string>("talo"));
}

TEST_F(WatcherTest, ACopyTicksAtOnceOnlyWhileWatching) {
  // No Tick is called here: the copy itself starts one. The second argument is the owner, the
  // program that made the copy.
  clipboard.Copy("talo", 5);
  EXPECT_EQ(desktop.TypedInto(kFocus), "house");
  EXPECT_TRUE(host.timer);

  clipboard.Copy("kuusi", 5);
  ASSERT_TRUE(host.shown);
  desktop.calls.clear();
  log.clear();
  clipboard.Copy("talo", 5);  // while the pop-up waits
  // An empty log proves that no tick began, since even a digit's tick would have written "timer
  // off".
  EXPECT_TRUE(log.empty());
  host.activated = false;
  host.timer = false;
  clipboard.Copy("talo", 5);  // Glance off
  EXPECT_TRUE(log.empty());
}

TEST_F(WatcherTest, ACopyMadeWhileOurWindowIsInUseIsNeverTaken) {
  host.ownWindow = true;
  clipboard.Copy("talo", 5);
  EXPECT_TRUE(log.empty()) << "no state taken, the timer untouched";
  EXPECT_EQ(watcher.Tick(), TickOutcome::Skipped);
  host.ownWindow = false;
  // It is the copy that is passed over, not the moment: the text stays skipped after the program's
  // own window is left, until something is copied anew.
  EXPECT_EQ(watcher.Tick(), TickOutcome::Skipped) << "not later in another program either";
  EXPECT_TRUE(desktop.calls.empty());
  clipboard.Copy("talo", 5);
  EXPECT_EQ(desktop.TypedInto(kFocus), "house");
}

TEST_F(WatcherTest, AProgramTakingItsWordBackAfterAPickOrCancelIsNoNewCopy) {
  auto now = Watcher::Clock::now();
  // The watcher reads this local variable through the reference, so adding to now moves its time
  // without waiting. It must not tick after the test's body has ended.
  watcher.SetClock([&now] { return now; });
  // Copies the word as the given owner and tells whether that opened the pop-up. The flag is reset
  // first because the host never resets it.
  const auto popupFor = [&](const std::string& word, std::uint64_t owner) {
    host.shown = false;
    clipboard.Copy(word, owner);
    return host.shown;
  };
  ASSERT_TRUE(popupFor("kuusi", 5));
  watcher.Pick(1);
  now += std::chrono::milliseconds(20);
  // Same text and same owner 20 ms after the pick: taken for the program's reaction to getting its
  // focus back. Without this rule the pop-up would open again after every pick.
  EXPECT_FALSE(popupFor("kuusi", 5)) << "focused again, the owner took the clipboard back";
  EXPECT_EQ(watcher.Tick(), TickOutcome::Skipped);
  now += std::chrono::seconds(5);
  EXPECT_EQ(watcher.Tick(), TickOutcome::Skipped) << "that copy stays passed over";
  EXPECT_TRUE(popupFor("kuusi", 5)) << "copied again later";

  watcher.Cancel();
  EXPECT_FALSE(popupFor("kuusi", 5));
  // Owner and text both have to match for a copy to be passed over; here the owner differs, and
  // below it is the text.
  EXPECT_TRUE(popupFor("kuusi", 6)) << "another program's copy of the same word";
  watcher.Cancel();
  EXPECT_TRUE(popupFor("kuusi,", 6)) << "another text";
  EXPECT_EQ(desktop.TypedInto(kFocus), "spruce");
}

// A terminal's double-click copies the word, and the third click of a
// triple-click copies its line a moment later: the word is typed once.
TEST_F(WatcherTest, ATripleClickTypesTheWordOnce) {
  auto now = Watcher::Clock::now();
  watcher.SetClock([&now] { return now; });
  clipboard.Copy("talo", 5);
  now += std::chrono::milliseconds(150);
  // The same owner copies a line around the word 150 ms after it was typed, and this is passed
  // over. The typed text adds up through the test, so each further "house" stands for one more
  // copy that was accepted.
  clipboard.Copy("talo,\n", 5);
  EXPECT_EQ(desktop.TypedInto(kFocus), "house");
  clipboard.Copy("talo\n", 6);
  EXPECT_EQ(desktop.TypedInto(kFocus), "househouse") << "another program's copy";
  now += kComebackWindow + std::chrono::milliseconds(1);
  clipboard.Copy("talo\n", 6);
  EXPECT_EQ(desktop.TypedInto(kFocus), "househousehouse") << "copied again later";
  // No time has passed since the last copy, yet it is typed. After a word typed at once, an
  // identical text counts as a new copy; after a pick or a cancel it would be passed over.
  clipboard.Copy("talo\n", 6);
  EXPECT_EQ(desktop.TypedInto(kFocus), "househousehousehouse") << "the same text selected and copied anew";
}

TEST_F(WatcherTest, RestoringTheWindowSwitchesGlanceOffBeforeTheBox) {
  watcher.End();
  // The box comes last, when the timer is already off, so nothing is watched while the message is
  // open.
  EXPECT_EQ(log,
            (Log{"untick Activate", "caption Polyglotta Pro", "timer off", "box Glance är deaktiverad."}));
  log.clear();
  watcher.End();
  EXPECT_TRUE(log.empty()) << "once";
}

}  // namespace
}  // namespace glance

namespace glance {
namespace {

// The decision on the base forms of a copied word that is no entry.
TEST_F(WatcherTest, OneReliableUnambiguousBaseFormIsTypedElseThePopupListsBaseFormsFirst) {
  using baseforms::Origin;
  // Only "talossa" meets all conditions for typing: one base form, from a reliable origin, with
  // one matching row. Each other entry breaks one of them; "kuusien", for example, has a single
  // base form that fits two rows.
  fixture::FakeFinder forms({
      {{kFinnish, "talossa"}, {{"talo", Origin::Voikko}}},
      {{kFinnish, "talvella"}, {{"talvi", Origin::Hunspell}}},                           // a stemmer's guess
      {{kFinnish, "vaimot"}, {{"vaimo", Origin::CompoundPart}}},                         // a compound's part
      {{kFinnish, "kuusien"}, {{"kuusi", Origin::Voikko}}},                              // homonyms
      {{kFinnish, "talvet"}, {{"talvi", Origin::Voikko}, {"talo", Origin::Irregular}}},  // two
      {{kFinnish, "xyzzy"}, {{"xyz", Origin::Voikko}}},                                  // no entry
      {{kFinnish, "talojen"}, {{"talo", Origin::Voikko}, {"xyz", Origin::Voikko}}},      // the other no entry
  });
  // The finder is a local object, so the pointer has to be cleared before the test ends; the last
  // step does that.
  finder = &forms;

  // Typed, with the capital and without the cut separators, as any word.
  EXPECT_EQ(CopyAndTick("Talossa,"), TickOutcome::Typed);
  EXPECT_EQ(desktop.TypedInto(kFocus), "House");
  EXPECT_EQ(clipboard.text, "");

  struct Case {
    const char* copied;
    std::vector<std::string> firstRows;
    std::vector<std::string> firstTranslations;
  };
  // A base form's row reads as the copied word, "»" and the entry as stored, homonym digit
  // included. We is needed because "»" is one byte, 0xBB, in the Western page.
  const Case popups[] = {
      {"talvella", {We("talvella » talvi")}, {"winter"}},
      {"vaimot", {We("vaimot » vaimo")}, {"wife"}},
      {"kuusien", {We("kuusien » kuusi 1"), We("kuusien » kuusi 2")}, {"six", "spruce"}},
      {"talvet", {We("talvet » talvi"), We("talvet » talo")}, {"winter", "house"}},
      // One base form is an entry, but the analysis had two readings.
      {"talojen", {We("talojen » talo")}, {"house"}},
  };
  for (const Case& c : popups) {
    SCOPED_TRACE(c.copied);
    desktop.calls.clear();
    ASSERT_EQ(CopyAndTick(c.copied), TickOutcome::PopupShown);
    EXPECT_EQ(desktop.TypedInto(kFocus), "");
    ASSERT_GT(host.popup.slang.size(), c.firstRows.size());
    EXPECT_EQ(
        std::vector<std::string>(host.popup.slang.begin(), host.popup.slang.begin() + c.firstRows.size()),
        c.firstRows);
    EXPECT_EQ(
        std::vector<std::string>(host.popup.dlang.begin(), host.popup.dlang.begin() + c.firstRows.size()),
        c.firstTranslations);
    // The copied word's own nearest rows follow, ten rows at most.
    EXPECT_LE(host.popup.slang.size(), 10u);
    // Row n of one list belongs to row n of the other, and a pick gives a single row number for
    // both.
    EXPECT_EQ(host.popup.slang.size(), host.popup.dlang.size());
  }

  // A pick from them types the base form's translation between the separators.
  desktop.active = kActive;
  desktop.focus = kFocus;
  ASSERT_EQ(CopyAndTick("\"talvet\""), TickOutcome::PopupShown);
  desktop.calls.clear();
  // Row 1 is "talvet » talo", so the text typed is the quote, "house" and the quote.
  watcher.Pick(1);
  EXPECT_EQ(desktop.TypedInto(kFocus), "\"house\"");

  // Base forms that are no entries, and no base forms: the pop-up as before.
  desktop.calls.clear();
  EXPECT_EQ(CopyAndTick("xyzzy"), TickOutcome::PopupShown);
  // The byte that marks a base form's row is missing, so the first row is one of the word's own
  // neighbours.
  EXPECT_EQ(host.popup.slang.front().find('\xBB'), std::string::npos);
  // An exact entry never asks for base forms.
  const int asked = forms.asked;
  EXPECT_EQ(CopyAndTick("talo"), TickOutcome::Typed);
  EXPECT_EQ(forms.asked, asked);
  // Switched off (no finder): exactly the Part's behaviour.
  finder = nullptr;
  // The same word was typed as "House" at the start of this test; without a finder it is just a
  // word with no entry.
  EXPECT_EQ(CopyAndTick("talossa"), TickOutcome::PopupShown);
}

}  // namespace
}  // namespace glance
