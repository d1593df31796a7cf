// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/pro/form1.h"

#include "data/recovery.h"
#include "forms/pictures.h"
#include "platform/fake_clipboard.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/qt/twips.h"
#include "platform/recording_messages.h"
#include "text/uitexts.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

#include "support/dictionary_files.h"
#include "support/fake_finder.h"
#include "support/faulty_files.h"

namespace {

using fixture::Entry;

// Entries chosen for their first words: "talo 2" has a homonym digit, "koti ab" a tag, and entry 5
// has a null second word. "koti ab" and "olut" sort before "talo", so a lookup of "talo" leaves
// them out. The escapes are 1252 codes, E4 for "ä".
std::vector<Entry> Dictionary() {
  return {
      {1, {"talo", "house", "hus", "Haus", "maja", "dom"}},
      {2, {"talo 2", "building", "byggnad", "Geb\xE4ude", "hoone", "zdanie"}},
      {3, {"talous", "economy", "ekonomi", "Wirtschaft", "majandus", "ekonomika"}},
      {4, {"talvi", "winter", "vinter", "Winter", "talv", "zima"}},
      {5, {"tammi", std::nullopt, "ek", "Eiche", "tamm", "dub"}},
      {6, {"koti ab", "home", "hem", "Heim", "kodu", "dom"}},
      {7, {"olut", "beer", "\xF6l", "Bier", "\xF5lu", "pivo"}},
  };
}

// "talo" stands in both tables, to show which one wins an exact match; "tapa" sorts after every
// word of kaikki, so it ends the merged list.
std::vector<Entry> OwnWords() {
  return {
      {100, {"talo", "my house", "mitt hus", "mein Haus", "minu maja", "moj dom"}},
      {101, {"tapa", "way", "s\xE4tt", "Weise", "viis", "put"}},
  };
}

// The form with both databases open in a temporary folder. Helpers drive it by lookup, mouse or
// keyboard and read it back in the program's 8-bit codes, so the expected strings can be written
// like those of the dictionary.
class Form1Test : public testing::Test {
 protected:
  void SetUp() override {
    fixture::MakeDictionary(dir.File("PRO.MDB"), Dictionary(), OwnWords());
    // Entry 3 has a row with an empty text, while 1, 2, 6 and 7 have no row. Saving treats the two
    // cases differently, and the tests use both.
    fixture::MakeExplanations(dir.File("SELITYs.MDB"), {{4, "cold season"}, {5, "oak tree"}, {3, ""}});
    ASSERT_TRUE(data::OpenDictionary(state.dbs));
    ASSERT_TRUE(data::OpenExplanations(state.dbs));
    form = std::make_unique<forms::Form1>(state, messages, dialogs, clipboard);
    form->SetExplanationsAvailable(true);
    for (int i = 1; i <= 4; ++i) form->Sana(i)->clear();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }

  // Texts of a control as the program's codes.
  static std::string Codes(const QString& s) { return forms::Form1::FromWidgetText(s); }
  std::string Box(int i) const { return Codes(form->Sana(i)->text()); }
  // Reads the rows as shown, with the marker of own words included; the bare words are in
  // form->sort().
  std::vector<std::string> Rows(QListWidget* list) const {
    std::vector<std::string> rows;
    rows.reserve(list->count());
    for (int r = 0; r < list->count(); ++r) rows.push_back(Codes(list->item(r)->text()));
    return rows;
  }
  std::string Explanation() const { return Codes(form->selitysruutu()->toPlainText()); }
  // The yellow background is how the form marks an explanation changed and not yet saved.
  bool Yellow() const { return form->selitysruutu()->palette().color(QPalette::Base) == QColor(255, 255, 0); }

  // Calls the lookup directly, so the key handling is not involved; WordBoxKeys covers that path.
  void Type(int panel, const std::string& codes) {
    form->Sana(panel)->setText(forms::Form1::ToWidgetText(codes));
    form->LookUpWord(panel);
  }
  // Rows count from 0. The click goes to the viewport, because that is the widget whose mouse
  // events an item view handles.
  void Click(int panel, int row) {
    QListWidget* l = form->Lista(panel);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
  }
  void DoubleClick(int panel, int row) {
    // What a real double click delivers: press, release, double click, release.
    QListWidget* l = form->Lista(panel);
    const QPoint at = l->visualItemRect(l->item(row)).center();
    // The first click already selects the row and fills the boxes, so the double click acts on a
    // form that a selection has changed.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, at);
  }
  // Typing into the explanation box, then leaving it for Sana(1) as a click would.
  void Edit(const char* keys) {
    // The focus comes first, since leaving the box is what saves. The cursor then goes to the end
    // so that the keys append; an empty string only enters the box.
    form->selitysruutu()->setFocus(Qt::MouseFocusReason);
    form->selitysruutu()->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->selitysruutu(), keys);
  }
  // Moving the focus away triggers the save, so the tests call this before they read the file.
  void Leave() { form->Sana(1)->setFocus(Qt::MouseFocusReason); }

  // dir is declared first and destroyed last, so the folder outlives the form and the state that
  // work with files in it.
  fixture::TempCurrentDir dir;
  program::State state;
  platform::RecordingMessages messages;
  platform::RecordingDialogs dialogs;
  platform::FakeClipboard clipboard;
  std::unique_ptr<forms::Form1> form;
};

TEST_F(Form1Test, LookupFillsTheFourListsInParallelWithOwnWordsMarked) {
  Type(1, "talo");
  using V = std::vector<std::string>;
  // The lists start at the typed word and merge both tables by the word of the searched panel. On
  // a tie the own word comes first, so "talo %" stands above "talo".
  EXPECT_EQ(Rows(form->Lista(1)), (V{"talo %", "talo", "talo 2", "talous", "talvi", "tammi", "tapa %"}));
  // The sixth row is empty here because entry 5 has no second word; the row is kept so that the
  // four lists stay in step.
  EXPECT_EQ(Rows(form->Lista(2)), (V{"my house %", "house", "building", "economy", "winter", "", "way %"}));
  EXPECT_EQ(Rows(form->Lista(3)),
            (V{"mitt hus %", "hus", "byggnad", "ekonomi", "vinter", "ek", "s\xE4tt %"}));
  EXPECT_EQ(Rows(form->Lista(4)).back(), "Weise %");
  // sort() and IDlist() run parallel to the rows: row 0 is the bare "talo" with ID 100, and row 2
  // is "talo 2" with ID 2.
  EXPECT_EQ(form->sort(), (V{"talo", "talo", "talo 2", "talous", "talvi", "tammi", "tapa"}));
  EXPECT_EQ(form->IDlist(), (std::vector<std::int32_t>{100, 1, 2, 3, 4, 5, 101}));
  // The own word is the exact match: its translations carry the marker.
  EXPECT_EQ(state.CurrentEntryId, 100);
  EXPECT_EQ(Box(2), "my house %");
  EXPECT_EQ(Box(4), "mein Haus %");
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(form->Lista(i)->currentRow(), -1) << "no row selected, panel " << i;

  // At most ListLength rows from each table.
  state.ListLength = 2;
  // The limit counts per table: "talo" and "talo 2" from kaikki, "talo" and "tapa" from omat, four
  // rows for a length of 2.
  Type(1, "talo");
  EXPECT_EQ(Rows(form->Lista(1)), (V{"talo %", "talo", "talo 2", "tapa %"}));
}

TEST_F(Form1Test, ExactMatchShowsTranslationsElseQuestionMarksAndEmptyExplanation) {
  Type(1, "talvi");
  EXPECT_EQ(state.CurrentEntryId, 4);
  EXPECT_EQ(Box(2), "winter");
  EXPECT_EQ(Explanation(), "cold season");

  Type(1, "talox");  // between entries
  // 0 stands for no current entry. "talox" sorts after "talous" and before "talvi", so the list
  // begins with "talvi" although nothing matches exactly.
  EXPECT_EQ(state.CurrentEntryId, 0);
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(Box(i), "?") << i;
  EXPECT_EQ(Explanation(), "");
  EXPECT_EQ(Rows(form->Lista(1)).front(), "talvi");

  Type(1, "zzz");  // beyond the last entry of both tables
  EXPECT_EQ(form->Lista(1)->count(), 0);
  // The parallel arrays are emptied along with the lists, so no old ID stays behind for a row that
  // is gone.
  EXPECT_TRUE(form->sort().empty());
  EXPECT_EQ(Box(3), "?");

  Type(1, "tammi");  // an explanation row with an empty text
  Type(1, "talvi");
  // "talvi" has just filled the explanation box, so the empty text of entry 3 must replace "cold
  // season" and not be passed over.
  Type(1, "talous");
  EXPECT_EQ(state.CurrentEntryId, 3);
  EXPECT_EQ(Explanation(), "");
}

TEST_F(Form1Test, EnterGoesOnWithABaseFormThatIsAnEntryAndSaysSo) {
  using baseforms::Origin;
  // Only "talvi" and "olut" among these base forms are words of the dictionary. "olu" is not,
  // which makes "oluet" the case where a base form is found but leads nowhere.
  fixture::FakeFinder finder({{{1, "talvella"}, {{"talvi", Origin::Voikko}}},
                              {{1, "oluet"}, {{"olu", Origin::Hunspell}}},
                              {{1, "kotiolut"}, {{"olut", Origin::CompoundPart}}},
                              {{1, "talvipuutarhaolutkellareissa"}, {{"olut", Origin::CompoundPart}}}});
  state.baseForms = &finder;
  form->Sana(1)->setText("Talvella");
  QTest::keyClick(form->Sana(1), Qt::Key_Return);
  EXPECT_EQ(Box(1), "talvella");  // what was typed stays
  EXPECT_EQ(Box(2), "winter");
  EXPECT_EQ(state.CurrentEntryId, 4);
  EXPECT_EQ(Explanation(), "cold season");
  // The lists start at the base form, not at the typed word: "talvella" itself would sort before
  // "talvi" but is no entry.
  EXPECT_EQ(Rows(form->Lista(1)).front(), "talvi");
  EXPECT_TRUE(form->Grundform(1)->isVisibleTo(form.get()));
  EXPECT_EQ(form->Grundform(1)->text(), QString::fromUtf8("talvella \u2192 talvi"));
  // The note belongs to the panel that was searched; the other three show none.
  for (int i = 2; i <= 4; ++i) EXPECT_FALSE(form->Grundform(i)->isVisibleTo(form.get())) << i;

  // Escape empties the box and takes the note away; the lists stay.
  QTest::keyClick(form->Sana(1), Qt::Key_Escape);
  // Enter, not Escape, changes the lists, so they still begin with the last word looked up.
  EXPECT_EQ(Box(1), "");
  EXPECT_FALSE(form->Grundform(1)->isVisibleTo(form.get()));
  EXPECT_EQ(Rows(form->Lista(1)).front(), "talvi");

  // A compound's last part is named as such.
  Type(1, "kotiolut");
  // CompoundPart as the origin is what adds the words in brackets; the word found by Voikko above
  // had none.
  EXPECT_EQ(Box(2), "beer");
  EXPECT_EQ(form->Grundform(1)->text(), QString::fromUtf8("kotiolut \u2192 olut (sista led)"));

  // A typed word too long for the note is left out, never the base form;
  // the note stays within its word box's width.
  Type(1, "talvipuutarhaolutkellareissa");
  const QLabel* note = form->Grundform(1);
  // The arrow and base form stay even when the typed word is dropped, so the user can still see
  // which word the translations belong to.
  EXPECT_EQ(note->text(), QString::fromUtf8("\u2192 olut (sista led)"));
  EXPECT_LE(QFontMetrics(note->font()).horizontalAdvance(note->text()), note->width());
  EXPECT_LE(note->geometry().right(), form->Sana(1)->geometry().right());

  // A new lookup of a word without a base form that is an entry: as before.
  Type(1, "oluet");
  // The note of the compound must go as well, or it would claim a base form for a lookup that
  // found nothing.
  EXPECT_FALSE(form->Grundform(1)->isVisibleTo(form.get()));
  EXPECT_EQ(Box(2), "?");
  EXPECT_EQ(state.CurrentEntryId, 0);

  // BaseForms=0: exactly the lookup of the word alone; nobody is asked.
  state.BaseForms = 0;
  // The count is taken before the lookup, so the check shows that the finder was not called, not
  // merely that its answer was ignored.
  const int asked = finder.asked;
  Type(1, "talvella");
  EXPECT_EQ(finder.asked, asked);
  EXPECT_EQ(Box(2), "?");
  EXPECT_EQ(state.CurrentEntryId, 0);
  EXPECT_EQ(Explanation(), "");
  EXPECT_FALSE(form->Grundform(1)->isVisibleTo(form.get()));
}

// Drives the word boxes by real key events, so that lower-casing, Enter, Escape and the blank
// check are covered and not just LookUpWord.
TEST_F(Form1Test, WordBoxKeys) {
  form->Sana(1)->setFocus();
  QTest::keyClicks(form->Sana(1), "TALVI");
  QTest::keyClick(form->Sana(1), Qt::Key_Return);
  EXPECT_EQ(Box(1), "talvi");
  EXPECT_EQ(Box(2), "winter");

  // Escape empties the box only.
  QTest::keyClick(form->Sana(1), Qt::Key_Escape);
  EXPECT_EQ(Box(1), "");
  // The rows from "talvi" on: "talvi", "tammi" and the own word "tapa".
  EXPECT_EQ(form->Lista(1)->count(), 3);

  // Enter in an empty box or before a leading blank looks nothing up.
  QTest::keyClick(form->Sana(1), Qt::Key_Return);
  // Typed after Return in the empty box, so the box now holds a leading blank followed by a word
  // that is an entry.
  QTest::keyClicks(form->Sana(1), " olut");
  QTest::keyClick(form->Sana(1), Qt::Key_Enter);
  // "olut" would have given "beer", so the old "winter" shows that no lookup took place.
  EXPECT_EQ(Box(2), "winter");
  EXPECT_EQ(Box(1), " olut");

  // A Swedish word typed with capitals beyond ASCII.
  form->Sana(3)->setFocus();
  form->Sana(3)->clear();
  for (const QString& ch : {QStringLiteral("Ö"), QStringLiteral("L")})
    QTest::sendKeyEvent(QTest::Click, form->Sana(3), Qt::Key_unknown, ch, Qt::NoModifier);
  // The capitals were sent as event text with an unknown key, so the box sees "ÖL" without
  // depending on a keyboard layout.
  QTest::keyClick(form->Sana(3), Qt::Key_Return);
  // F6 is "ö" in 1252, so lower-casing must work beyond ASCII for the search to find entry 7.
  EXPECT_EQ(Box(3), "\xF6l");
  // The lookup ran in panel 3 and filled panel 1, so any panel can be the source.
  EXPECT_EQ(Box(1), "olut");
}

TEST_F(Form1Test, FocusMakesThePanelActiveAndSelectsItsText) {
  form->Sana(3)->setText("hus");
  form->Sana(3)->setFocus(Qt::TabFocusReason);
  // Panels are numbered from 1, and the active one is set by the focus event, whatever reason it
  // carries.
  EXPECT_EQ(state.ActivePanel, 3);
  EXPECT_EQ(form->Sana(3)->selectedText(), "hus");
  form->Sana(2)->setFocus(Qt::OtherFocusReason);
  EXPECT_EQ(state.ActivePanel, 2);

  // The window's activation returns the focus to the active panel's box.
  form->Lista(1)->setFocus();
  // The focus was put on a list first, so finding it in Sana(2) afterwards must be the
  // activation's doing.
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  other.close();
  QApplication::setActiveWindow(form.get());
  // The focus is moved when the window becomes active, which may take a moment; checking earlier
  // would read the old focus widget.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  EXPECT_EQ(QApplication::focusWidget(), form->Sana(2));

  // A click into a box selects its whole text too, so typing replaces it.
  form->Sana(4)->setText("Haus n");
  QTest::mouseClick(form->Sana(4), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  // Runs whatever the click left in the event queue, so the selection is read in its final state.
  QApplication::processEvents();
  EXPECT_EQ(state.ActivePanel, 4);
  EXPECT_EQ(form->Sana(4)->selectedText(), "Haus n");
}

TEST_F(Form1Test, SelectingARowSelectsItEverywhere) {
  Type(1, "talo");
  // Row 3 is "talous", entry 3. The click is in panel 2, so the checks below also show the
  // selection passing back to panel 1.
  Click(2, 3);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(form->Lista(i)->currentRow(), 3) << i;
  EXPECT_EQ(Box(1), "talous");
  EXPECT_EQ(Box(2), "economy");
  EXPECT_EQ(Box(3), "ekonomi");
  EXPECT_EQ(Box(4), "Wirtschaft");
  EXPECT_EQ(state.CurrentEntryId, 3);

  // The row already selected everywhere: searched again.
  state.CurrentEntryId = 0;
  // The entry was set to 0 by hand, and no list changes its current row on this click. Only a
  // search started by the click itself can bring the 3 back.
  Click(2, 3);
  EXPECT_EQ(state.CurrentEntryId, 3);

  // Panel 2's text of this row is empty and no entry has it: the entry
  // found by the other lists' nested selection stays current.
  Click(2, 5);
  // Row 5 is entry 5, whose second word is null and shows as an empty row.
  EXPECT_EQ(Box(2), "");
  EXPECT_EQ(Box(1), "tammi");
  // The searches of the other lists find "tammi" and its translations; the empty one must not set
  // the entry back to 0.
  EXPECT_EQ(state.CurrentEntryId, 5);
  EXPECT_EQ(Explanation(), "oak tree");

  // An own word (" %") is searched as it stands, in kaikki only: nothing found.
  Click(3, 0);
  // The box takes the row's text with its marker. As no word in kaikki is "talo %", the entry of
  // the previous click remains.
  EXPECT_EQ(Box(1), "talo %");
  EXPECT_EQ(state.CurrentEntryId, 5);
}

TEST_F(Form1Test, DoubleClickLooksTheRowWordUp) {
  Type(1, "talo");
  DoubleClick(1, 2);  // "talo 2": the homonym digit goes
  EXPECT_EQ(Box(1), "talo");
  // After the digit is cut, the word is plain "talo", and the exact match is the own word 100, not
  // entry 2.
  EXPECT_EQ(state.CurrentEntryId, 100);
  // The lookup fills the lists again without a current row, though the first click of the double
  // click had selected one.
  EXPECT_EQ(form->Lista(1)->currentRow(), -1);

  Type(1, "koti");
  EXPECT_EQ(Rows(form->Lista(1)).front(), "koti ab");
  // A typed "koti" matches "koti ab" because the lookup compares without the tag.
  EXPECT_EQ(state.CurrentEntryId, 6);  // the lookup's check drops the tag
  DoubleClick(1, 0);                   // the double-click keeps it
  EXPECT_EQ(Box(1), "koti ab");
  // Searched as "koti ab", the word has no exact match, so the same row that was found a moment
  // ago now gives question marks.
  EXPECT_EQ(Box(2), "?");
  EXPECT_EQ(state.CurrentEntryId, 0);
}

TEST_F(Form1Test, ListLengthCommand) {
  form->SetMenuCaptions();
  // The text is only set, not looked up; this lets the later checks tell when the command itself
  // runs a lookup.
  form->Sana(1)->setText("talo");
  QAction* item = form->MenuItem("listwords");
  const QString before = item->text();
  // One answer below the range, one above it and one that is no number; they share one message and
  // leave the length and the caption alone.
  for (const char* answer : {"5", "201", "abc"}) {
    messages.boxes.clear();
    dialogs.answers = {std::string(answer)};
    item->trigger();
    ASSERT_EQ(messages.boxes.size(), 1u) << answer;
    EXPECT_EQ(messages.boxes[0].text, text::ui::kListLengthRange) << answer;
    EXPECT_EQ(messages.boxes[0].caption, "Polyglotta");
    EXPECT_EQ(messages.boxes[0].icon, platform::MessageIcon::None);
    EXPECT_EQ(state.ListLength, 10) << answer;
    EXPECT_EQ(item->text(), before) << answer;
  }
  ASSERT_FALSE(dialogs.requests.empty());
  EXPECT_EQ(dialogs.requests[0].prompt, "Var vänlig och ge ordlistans längd. ");
  EXPECT_EQ(dialogs.requests[0].title, "Polyglotta");
  // The present length is offered as the default.
  EXPECT_EQ(dialogs.requests[0].defaultText, "10");

  messages.boxes.clear();
  // Cancel and an empty answer both end the command silently, unlike a wrong number, and start no
  // lookup.
  dialogs.answers = {std::nullopt, std::string("")};  // Cancel, then an empty answer
  item->trigger();
  item->trigger();
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_EQ(form->Lista(1)->count(), 0);

  dialogs.answers = {std::string("200")};
  item->trigger();
  EXPECT_EQ(state.ListLength, 200);
  EXPECT_EQ(item->text(), QString::fromUtf8("&Listlängd: 200"));
  // Five rows of kaikki from "talo" on and the two own words; the 200 allowed per table is not
  // reached.
  EXPECT_EQ(form->Lista(1)->count(), 7);  // looked up again in the active panel

  dialogs.answers = {std::string("10.5")};
  item->trigger();
  // The length is cut to the whole number 10, while the caption repeats the answer as it was
  // typed.
  EXPECT_EQ(state.ListLength, 10);
  EXPECT_EQ(item->text(), QString::fromUtf8("&Listlängd: 10.5"));
  EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Form1Test, ExplanationEditedAndSaved) {
  const std::string file = dir.File("SELITYs.MDB");
  Type(1, "talvi");
  EXPECT_FALSE(Yellow());
  Edit("!");
  EXPECT_TRUE(Yellow());
  // The colour and the flag are checked together, since a save depends on the flag and the user
  // sees only the colour.
  EXPECT_TRUE(form->ExplanationChanged());
  Leave();
  EXPECT_FALSE(Yellow());
  // One row in the result means that the existing row was changed and no second one added.
  EXPECT_EQ(fixture::Explanations(file, 4), std::vector<std::string>{"cold season!"});

  // Enter inserts nothing; Delete, which types no character, marks the box
  // too, since it changes the text.
  Edit("");
  // The cursor goes to the start, so Delete removes the "c" and "cold season!" becomes "old
  // season!".
  QTest::keyClick(form->selitysruutu(), Qt::Key_Home);
  QTest::keyClick(form->selitysruutu(), Qt::Key_Delete);
  EXPECT_TRUE(Yellow());
  QTest::keyClick(form->selitysruutu(), Qt::Key_Return);
  EXPECT_TRUE(Yellow());
  // A Return that had been inserted would show up here as a line break at the start of the text.
  EXPECT_EQ(Explanation(), "old season!");
  Leave();
  EXPECT_EQ(fixture::Explanations(file, 4), std::vector<std::string>{"old season!"});

  // An entry without a row gets one; an existing empty row is edited.
  Type(1, "talo");
  // Looking up "talo" makes the own word 100 current, so a click is needed to reach entry 2, which
  // has no explanation row.
  Click(1, 2);  // "talo 2", entry 2, current through the row selection
  ASSERT_EQ(state.CurrentEntryId, 2);
  Edit("rakennus");
  Leave();
  EXPECT_EQ(fixture::Explanations(file, 2), std::vector<std::string>{"rakennus"});
  // Entry 3 has a row with an empty text; a single "raha" below shows that it was filled and not
  // joined by another row.
  Type(1, "talous");
  Edit("raha");
  Leave();
  EXPECT_EQ(fixture::Explanations(file, 3), std::vector<std::string>{"raha"});
  EXPECT_TRUE(messages.boxes.empty());

  // With no current entry typing is neither marked nor written.
  Type(1, "talox");
  // The current entry is 0 here, so there is no number a text could be saved under.
  Edit("x");
  EXPECT_FALSE(Yellow());
  Leave();
  // Nor may the text end up under number 0.
  EXPECT_TRUE(fixture::Explanations(file, 0).empty());
}

TEST_F(Form1Test, FailedSaveKeepsTheTextAndTriesAgain) {
  const std::string file = dir.File("SELITYs.MDB");
  Type(1, "talvi");
  sqlite3* other = nullptr;
  sqlite3_open(file.c_str(), &other);
  // The second connection holds the file, so the form's own write fails until the COMMIT further
  // down.
  fixture::Exec(other, "BEGIN EXCLUSIVE");
  Edit("!");
  Leave();
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, text::ui::kExplanationNotSaved);
  EXPECT_EQ(messages.boxes[0].caption, "Polyglotta");
  // The mark stays because it also stands for work still to be done; a failed save that cleared it
  // would lose the text without a word.
  EXPECT_TRUE(Yellow());
  EXPECT_EQ(Explanation(), "cold season!");

  fixture::Exec(other, "COMMIT");
  sqlite3_close(other);
  // Nothing is typed this time. Leaving the box is enough to try again, since the text is still
  // marked as changed.
  form->selitysruutu()->setFocus(Qt::MouseFocusReason);
  Leave();
  EXPECT_FALSE(Yellow());
  EXPECT_EQ(fixture::Explanations(file, 4), std::vector<std::string>{"cold season!"});
}

// An explanation that cannot be read is told as a lookup's engine error is:
// once per lookup or row selection, with the engine's text and number.
TEST_F(Form1Test, AnExplanationThatCannotBeReadIsToldOnceWithTheEnginesError) {
  Type(1, "talvi");
  ASSERT_EQ(Explanation(), "cold season");
  {
    fixture::ExclusiveLock lock(dir.File("SELITYs.MDB"));
    // The dictionary is a different file and not locked, so only the explanation fails while the
    // word is found as usual.
    Type(1, "tammi");
    ASSERT_EQ(messages.boxes.size(), 1u);
    // The number 5 is SQLITE_BUSY; the message is the program's text, then the engine's, then the
    // number in brackets.
    EXPECT_EQ(messages.boxes[0].text,
              std::string(text::ui::kExplanationReadError) + data::EngineErrorText(5) + " (5)");
    EXPECT_EQ(messages.boxes[0].caption, "Polyglotta");
    // The box must be emptied on failure: "cold season" shown beside "tammi" could be edited and
    // saved under the wrong entry.
    EXPECT_EQ(Explanation(), "") << "not the last entry's text";
    EXPECT_EQ(Box(3), "ek") << "the lookup itself went on";
    Click(2, 0);  // four nested selections, one box
    EXPECT_EQ(messages.boxes.size(), 2u);
  }
  Type(1, "tammi");
  // The count is unchanged from the locked block, so a later lookup that works reports nothing.
  EXPECT_EQ(messages.boxes.size(), 2u);
  EXPECT_EQ(Explanation(), "oak tree");
}

TEST_F(Form1Test, PendingExplanationSavedOnBothWaysOut) {
  const std::string file = dir.File("SELITYs.MDB");
  int exits = 0, closes = 0;
  // The handlers only count, so the form stays alive after the first way out and the second can be
  // tried on the same window.
  form->SetExitHandler([&] { ++exits; });
  form->SetFrameCloseHandler([&] { ++closes; });

  Type(1, "talvi");
  Edit("?");
  form->MenuItem("Sulje")->trigger();
  EXPECT_EQ(exits, 1);
  // There was no Leave() here: the command itself saved the text while the box still had the
  // focus.
  EXPECT_EQ(fixture::Explanations(file, 4), std::vector<std::string>{"cold season?"});

  form->selitysruutu()->setFocus(Qt::MouseFocusReason);
  QTest::keyClicks(form->selitysruutu(), "!");
  form->close();
  EXPECT_EQ(closes, 1);
  // Closing by the frame calls its own handler and not the exit handler as well.
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(fixture::Explanations(file, 4), std::vector<std::string>{"cold season?!"});
}

TEST_F(Form1Test, LayoutsAtTheirTwipsPositions) {
  using platform::TwipsToPixelsX;
  using platform::TwipsToPixelsY;
  // Expected places are given in twips and converted edge by edge, so they round as the program's
  // own helpers do.
  auto at = [](int l, int t, int w, int h) {
    return QRect(TwipsToPixelsX(l), TwipsToPixelsY(t), TwipsToPixelsX(w), TwipsToPixelsY(h));
  };
  form->setWindowState(Qt::WindowNoState);
  form->resize(700, 500);  // a resized normal window keeps the normal positions
  // Sana(1) keeps its place though the window is now larger: only the maximized state changes the
  // layout.
  EXPECT_EQ(form->Sana(1)->geometry(), at(360, 720, 3375, 285));
  EXPECT_EQ(form->Lista(4)->geometry(), at(3960, 3120, 3375, 1080));
  EXPECT_EQ(form->Flag(3)->geometry(), at(360, 2200, 852, 540));
  EXPECT_EQ(form->selitysruutu()->geometry(), at(360, 4580, 6975, 525));

  form->showMaximized();
  // Lets the pending window events run, so the layout for the new state is in place before it is
  // read.
  QTest::qWait(0);
  ASSERT_TRUE(form->windowState() & Qt::WindowMaximized);
  EXPECT_EQ(form->Sana(2)->geometry(), at(6960, 480, 4575, 285));
  EXPECT_EQ(form->Lista(3)->geometry(), at(1200, 4200, 4575, 2760));
  EXPECT_EQ(form->Flag(2)->geometry(), at(6000, 480, 852, 540));
  EXPECT_EQ(form->selitysruutu()->geometry(), at(3120, 7320, 6975, 525));

  form->showNormal();
  QTest::qWait(0);
  // Going back to normal must restore the first layout, not leave the maximized one.
  EXPECT_EQ(form->Lista(2)->geometry(), at(3960, 1080, 3375, 1080));
}

TEST_F(Form1Test, MenuCaptionsBeforeAndAfterStart) {
  // The object name finds the item; the two captions are its text before and after
  // SetMenuCaptions().
  struct Case {
    const char* name;
    const char* design;
    const char* after;
  } cases[] = {
      {"Muokkaa", "&Edit...", "&Redigera"},
      {"Kopioi", "&Copy", "&Kopiera"},
      {"Liitä", "&Paste", "&Klistra in"},
      {"options", "&Options...", "&Tillval"},
      {"listwords", "&List length: 10", "&Listlängd: 25"},
      {"always", "Always on &Top", "&Alltid överst"},
      {"cyrfont", "Cyrillic &Font", "Cyrillisk &font"},
      {"cyrchar", "&Cyrillic characters", "&Bokstavstabell"},
      {"Sulje", "E&xit", "&Avsluta"},
      {"Quick", "&Quick...", "&Quick..."},
      {"SelLang", "&Select...", "&Välj..."},
      {"Activate", "&Activate", "&Aktivera"},
      {"lang", "&Languages", "&Språkval"},
      {"Tietoja", "&About", "&Om Polyglotta"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(form->MenuItem(c.name), nullptr) << c.name;
    // Checked before SetMenuCaptions() is called, while the English captions and the length 10
    // still stand.
    EXPECT_EQ(form->MenuItem(c.name)->text(), QString::fromUtf8(c.design)) << c.name;
  }
  // Changed first, so "&Listlängd: 25" shows that the caption is built from the state and not from
  // a fixed text.
  state.ListLength = 25;
  form->SetMenuCaptions();
  for (const Case& c : cases) EXPECT_EQ(form->MenuItem(c.name)->text(), QString::fromUtf8(c.after)) << c.name;

  EXPECT_EQ(form->MenuItem("Kopioi")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
  EXPECT_EQ(form->MenuItem("Liitä")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
  for (const char* sep : {"huu", "groo", "foo"}) EXPECT_TRUE(form->MenuItem(sep)->isSeparator()) << sep;
  EXPECT_TRUE(form->MenuItem("always")->isCheckable());
  EXPECT_TRUE(form->MenuItem("Activate")->isCheckable());
  // The item sits in its submenu.
  auto* options = form->findChild<QMenu*>("options");
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->actions().contains(form->MenuItem("listwords")));
  EXPECT_EQ(form->windowTitle(), "Polyglotta");
}

TEST(Pictures, FlagsOnTheirBlueMargin) {
  // Sample points rather than whole images. For striped flags x = 25 is the middle and y = 4, 14
  // and 24 fall in the top, middle and bottom stripe; for the Nordic crosses (5, 5) is a field and
  // (17, 5) the upright bar.
  struct Case {
    int language;
    QPoint at;
    QColor colour;
  } cases[] = {
      {1, {5, 5}, Qt::white},
      {1, {17, 5}, QColor(0, 0, 128)},
      {3, {5, 5}, QColor(0, 0, 255)},
      {3, {17, 5}, QColor(255, 255, 0)},
      {4, {25, 4}, Qt::black},
      {4, {25, 14}, QColor(255, 0, 0)},
      {4, {25, 24}, QColor(255, 255, 0)},
      {5, {25, 4}, QColor(0, 0, 255)},
      {5, {25, 24}, Qt::white},
      {6, {25, 4}, Qt::white},
      {6, {25, 14}, QColor(0, 0, 255)},
      {6, {25, 24}, QColor(255, 0, 0)},
      {2, {25, 14}, QColor(255, 0, 0)},
  };
  for (const Case& c : cases) {
    const QImage img = forms::FlagPicture(c.language).toImage();
    EXPECT_EQ(img.pixelColor(c.at), c.colour)
        << "language " << c.language << " at " << c.at.x() << "," << c.at.y();
  }
  for (int language = 1; language <= 6; ++language) {
    const QImage img = forms::FlagPicture(language).toImage();
    EXPECT_EQ(img.size(), QSize(100, 70));
    // The black outline takes in (0, 0) and (50, 28), so the flag itself is 51 by 29 pixels in the
    // top left corner.
    for (QPoint outline : {QPoint(0, 0), QPoint(50, 28), QPoint(25, 0), QPoint(0, 14)})
      EXPECT_EQ(img.pixelColor(outline), Qt::black) << language;
    // Blue begins right outside the outline at x = 51 and reaches x = 75 and y = 47; from x = 76
    // and y = 48 on the picture is white.
    EXPECT_EQ(img.pixelColor(51, 10), QColor(0, 0, 255)) << language;
    EXPECT_EQ(img.pixelColor(75, 47), QColor(0, 0, 255)) << language;
    EXPECT_EQ(img.pixelColor(76, 10), Qt::white) << language;
    EXPECT_EQ(img.pixelColor(10, 48), Qt::white) << language;
  }
  const QImage smiley = forms::SmileyPicture().toImage();
  EXPECT_EQ(smiley.size(), QSize(32, 32));
  EXPECT_EQ(smiley.pixelColor(16, 5), QColor(255, 255, 0));
  EXPECT_EQ(forms::LaughingSmileyPicture().toImage().pixelColor(16, 20), QColor(255, 0, 0));
}

}  // namespace

namespace {

TEST_F(Form1Test, AChangeByOtherMeansThanAKeyMarksTheExplanationAndIsSaved) {
  Type(1, "talvi");
  ASSERT_EQ(Explanation(), "cold season");
  EXPECT_FALSE(Yellow());  // shown by the program: not marked
  // Pasting brings in text without a typed character, so the mark has to follow the change of text
  // and not the keys.
  QGuiApplication::clipboard()->setText(" and snow");
  form->selitysruutu()->moveCursor(QTextCursor::End);
  form->selitysruutu()->paste();  // what the box's menu item Paste does
  EXPECT_TRUE(Yellow());
  EXPECT_TRUE(form->ExplanationChanged());
  // Saves without leaving the box, and returns true once the text is written.
  EXPECT_TRUE(form->SaveExplanation());
  EXPECT_EQ(fixture::Explanations(dir.File("SELITYs.MDB"), 4),
            std::vector<std::string>{"cold season and snow"});
  // Another entry shown afterwards is not marked.
  Type(1, "tammi");
  // Showing an entry also changes the box's text; that change must not count as the user's, or
  // each lookup would mark the box.
  EXPECT_FALSE(Yellow());
  EXPECT_FALSE(form->ExplanationChanged());
}

}  // namespace

namespace {

TEST_F(Form1Test, AFailedSaveAtEitherWayOutLetsTheUserStayOrKeepsTheTextInTheRecoveryFile) {
  // The recovery file is looked for in the current folder, which the fixture has set to its
  // temporary one.
  const std::string recovery = dir.File(data::kRecoveryFile);
  int exits = 0, closes = 0;
  form->SetExitHandler([&] { ++exits; });
  form->SetFrameCloseHandler([&] { ++closes; });
  Type(1, "talvi");
  sqlite3* other = nullptr;
  sqlite3_open(dir.File("SELITYs.MDB").c_str(), &other);
  // Held until the end of the test, so every save in between fails and each way out has to ask.
  fixture::Exec(other, "BEGIN EXCLUSIVE");
  Edit("!");

  // Stay: the window, the text and its yellow are as they were.
  messages.answers = {false, false};
  // The two false answers are used up in turn, one by the frame and one by the Exit command.
  form->close();
  form->MenuItem("Sulje")->trigger();
  // Neither handler ran, so a refusal stops both ways out before the program is told to end.
  EXPECT_EQ(closes + exits, 0);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(Yellow());
  EXPECT_EQ(Explanation(), "cold season!");
  EXPECT_FALSE(std::filesystem::exists(recovery));
  ASSERT_EQ(messages.boxes.size(), 2u);
  // The question names the full path of the recovery file, so the user knows where the text would
  // go.
  EXPECT_EQ(messages.boxes[0].text, text::ui::kLeaveUnsaved + recovery);

  // Leave by Exit, then by the frame: each appends its record.
  messages.answers = {true};
  // A true answer leaves without the save. As the handlers only count, the form still holds the
  // changed text for the second way out.
  form->MenuItem("Sulje")->trigger();
  EXPECT_EQ(exits, 1);
  messages.answers = {true};
  form->close();
  EXPECT_EQ(closes, 1);
  const auto records = data::ReadRecovery(recovery);
  ASSERT_TRUE(records);
  // Two equal records show that the second way out added to the file and did not write over the
  // first.
  EXPECT_EQ(*records,
            (std::vector<std::pair<std::int32_t, std::string>>{{4, "cold season!"}, {4, "cold season!"}}));

  // A recovery file that cannot be written keeps the program running.
  std::filesystem::remove(recovery);
  // A folder of the same name makes opening the file for writing fail.
  std::filesystem::create_directory(recovery);
  messages.answers = {true};
  form->MenuItem("Sulje")->trigger();
  // Still 1 although the answer was to leave: the text is saved nowhere yet, so going on would
  // lose it.
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(messages.boxes.back().text, text::ui::kRecoveryFailed + recovery + text::ui::kRecoveryFailedEnd);
  fixture::Exec(other, "COMMIT");
  sqlite3_close(other);
}

}  // namespace
