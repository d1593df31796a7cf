// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "data/recovery.h"
#include "forms/pictures.h"
#include "platform/fake_clipboard.h"
#include "platform/fake_desktop.h"
#include "platform/qt/outer_geometry.h"
#include "platform/qt/recording_dialogs.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_pos.h"
#include "platform/recording_messages.h"
#include "text/codepage.h"
#include "text/uitexts.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>

#include "support/dictionary_files.h"

namespace {

// Runs the program's start against files laid out in a temporary directory and checks the windows,
// the shared State, the recorded message boxes and the settings file that result. A test writes
// the files it needs, calls RunStartup, usually through the fixture's Start, and then works the
// form like a user. Fake desktop, clipboard, dialogs and messages take the place of the real ones,
// so no box waits for a person and answers are set in advance. Where a test starts the program a
// second time, it builds a new State, Windows and SingleInstance beside the fixture's.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The order of the members matters. windows is given references to the objects above it, so they
// must be built before it and destroyed after it, and form is taken from windows. The windows
// exist before a test body runs, so a test has until Start to write its files.
class StartupTest : public testing::Test {
 protected:
  // One entry with id 1 and a word for each of the six languages, in the order of
  // text::ui::kLanguageNames. The last word is in Latin letters; tests that look at Cyrillic build
  // their own dictionary.
  void MakeDictionary() {
    fixture::MakeDictionary(dir.File("PRO.MDB"), {{1, {"talo", "house", "hus", "Haus", "maja", "dom"}}}, {});
  }
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // Start reads it.
  void WriteSettingsFile(const std::string& body) { std::ofstream(dir.File("GLOSSA.INI")) << body; }
  app::StartResult Start() { return app::RunStartup(state, windows, messages, instance); }

  fixture::TempCurrentDir dir;
  program::State state;
  platform::RecordingMessages messages;
  platform::RecordingDialogs dialogs;
  platform::FakeClipboard clipboard;
  platform::FakeDesktop desktop;
  platform::SingleInstance instance{"polyglotta-test"};
  app::Windows windows{state, messages, dialogs, clipboard, desktop};
  forms::Form1& form = windows.form1();
};

// Starts twice, with and without the explanation file, each time with new objects in a new
// directory so that nothing carries over from the first pass.
TEST_F(StartupTest, WindowHeightAndExplanationBoxFollowTheExplanationFile) {
  for (bool withExplanations : {true, false}) {
    SCOPED_TRACE(withExplanations ? "with SELITYs.MDB" : "without SELITYs.MDB");
    fixture::TempCurrentDir here;
    fixture::MakeDictionary(here.File("PRO.MDB"), {{1, {"talo", "house", "hus", "Haus", "maja", "dom"}}}, {});
    if (withExplanations) fixture::MakeExplanations(here.File("SELITYs.MDB"), {});
    program::State s;
    platform::RecordingMessages m;
    // The fixture's instance has the same name, but this test never starts it, so the name is
    // still free. The object goes at the end of the pass, which frees the name for the next one.
    platform::SingleInstance i{"polyglotta-test"};
    app::Windows w{s, m, dialogs, clipboard, desktop};
    forms::Form1& f = w.form1();
    ASSERT_EQ(app::RunStartup(s, w, m, i), app::StartResult::Running);
    EXPECT_TRUE(m.boxes.empty());
    // Heights in twips: without the explanation box the window is 768 lower.
    const int height = withExplanations ? 5976 : 5208;
    // The outer size. Qt's offscreen platform adds a two-pixel frame only once
    // the window is shown, after the size was applied frameless; there the
    // client area holds the asked size.
    const QSize asked(platform::TwipsToPixelsX(7740), platform::TwipsToPixelsY(height));
    EXPECT_TRUE(platform::OuterSize(&f) == asked || f.size() == asked)
        << f.width() << "x" << f.height() << " for " << asked.width() << "x" << asked.height();
    EXPECT_EQ(f.selitysruutu()->isHidden(), !withExplanations);
    EXPECT_EQ(s.dbs.selitys != nullptr, withExplanations);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Polyglotta Pro");

    // Placed from the designed size: up and to the left of the centre.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect at = platform::OuterGeometry(&f);
    // The window is 7740 twips wide but is placed as if it were 8895, so its middle lies 577.5
    // twips left of the screen's. The tolerance of one pixel takes up the rounding to whole
    // pixels.
    EXPECT_NEAR(at.left(), screen.width() / 2.0 - platform::TwipsToPixelsX(8895) / 2.0, 1.0);
    EXPECT_NEAR(at.top(), screen.height() / 2.0 - platform::TwipsToPixelsY(7575) / 2.0, 1.0);
  }
}

TEST_F(StartupTest, ShownWithCaptionsEmptyPanelsAndTheIconTimer) {
  MakeDictionary();
  ASSERT_EQ(Start(), app::StartResult::Running);
  EXPECT_EQ(form.MenuItem("Muokkaa")->text(), QString::fromUtf8("&Redigera"));
  // No settings file was written, so this is the default length of 10.
  EXPECT_EQ(form.MenuItem("listwords")->text(), QString::fromUtf8("&Listlängd: 10"));
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(form.Sana(i)->text().isEmpty()) << i;
  EXPECT_TRUE(form.Timer1()->isActive());
  EXPECT_EQ(form.Timer1()->interval(), 5000);
  // Qtimer has its interval from the start but runs only while Glance is on.
  EXPECT_FALSE(form.Qtimer()->isActive());
  EXPECT_EQ(form.Qtimer()->interval(), 500);
  EXPECT_FALSE(form.MenuItem("always")->isChecked());
  // Qt reports a focus widget only once the window is active, so the wait must come before the
  // focus check.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_EQ(QApplication::focusWidget(), form.Sana(1));
  // Panels count from 1 and element 0 stays 0. The outer parentheses keep the macro from taking
  // the commas inside the braces as separators between its arguments.
  EXPECT_EQ((std::array<std::int16_t, 5>{0, 1, 2, 3, 4}), state.PanelLang);

  // The icon phase over four ticks: the About icon for 2 s, the own one for 60 s.
  const QImage own = forms::SmileyPicture().toImage();
  const QImage about = forms::LaughingSmileyPicture().toImage();
  // Tick refers to the images instead of copying them, so own and about must outlive the array.
  struct Tick {
    const QImage& icon;
    int interval;
    bool phase;
  } ticks[] = {{about, 2000, true}, {own, 60000, false}, {about, 2000, true}, {own, 60000, false}};
  for (const Tick& t : ticks) {
    // Emits the timer's signal by hand, so the test goes through four ticks without waiting out
    // the 2 and 60 seconds.
    QMetaObject::invokeMethod(form.Timer1(), "timeout", Qt::DirectConnection);
    // Images in different pixel formats do not compare equal, so the window's icon is first
    // converted to the format of the expected picture.
    EXPECT_EQ(form.windowIcon().pixmap(32, 32).toImage().convertToFormat(t.icon.format()), t.icon);
    EXPECT_EQ(form.Timer1()->interval(), t.interval);
    EXPECT_EQ(state.iconPhase, t.phase);
  }
}

// No file is created here, so opening PRO.MDB fails. The box must name the full path and carry an
// error number, whose value the test leaves open.
TEST_F(StartupTest, WithoutTheDictionaryTheRunEndsWithItsMessage) {
  ASSERT_EQ(Start(), app::StartResult::NoDictionary);
  ASSERT_EQ(messages.boxes.size(), 1u);
  const auto& box = messages.boxes[0];
  EXPECT_EQ(box.caption, "Error");
  const std::string head = std::string("Problem vid öppnandet av databasen ") +
                           std::filesystem::current_path().string() + "/PRO.MDB. (";
  // This must stop the test on failure: the next line cuts the text at head.size() and would throw
  // on a shorter one.
  ASSERT_EQ(box.text.substr(0, head.size()), head);
  const std::string rest = box.text.substr(head.size());
  const std::size_t close = rest.find(")\n");
  ASSERT_NE(close, std::string::npos);
  // An empty number has to be ruled out here, because the digit check below finds nothing wrong
  // with an empty string.
  EXPECT_GT(close, 0u);
  EXPECT_EQ(rest.substr(0, close).find_first_not_of("0123456789"), std::string::npos) << rest;
  EXPECT_EQ(rest.substr(close + 2), "Var vänlig, kontakta vår 'Technical Support'");
  EXPECT_FALSE(form.isVisible());
  // A start that fails must not leave a settings file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.File("GLOSSA.INI")));
}

TEST_F(StartupTest, ASecondCopyIsRefused) {
  // The dictionary is there, so the refusal can only come from the running copy.
  MakeDictionary();
  // Takes the name of the fixture's instance first and holds it until the end of the test, like a
  // copy already running.
  platform::SingleInstance running{"polyglotta-test"};
  ASSERT_TRUE(running.TryAcquire());
  ASSERT_EQ(Start(), app::StartResult::AlreadyRunning);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, text::ui::kAlreadyRunning);
  EXPECT_EQ(messages.boxes[0].caption, "Polyglotta");
  EXPECT_FALSE(form.isVisible());
  // The refusal comes before the dictionary is opened.
  EXPECT_EQ(state.dbs.dictDb, nullptr);
}

// A value out of range is replaced by its default, one at a time, while the good values beside it
// stay.
TEST_F(StartupTest, StoredSettingsAppliedAndValuesOutOfRangeReplaced) {
  MakeDictionary();
  WriteSettingsFile(
      "[Settings]\nLanguage1=3\nLanguage2=9\nLanguage4=4\nListLength=5\nqtSource=0\nqtDest=7\nOnTop=-1\n"
      "CyrFontName=DejaVu Sans\n");
  ASSERT_EQ(Start(), app::StartResult::Running);
  // Language1=3 and Language4=4 are kept, Language2=9 is out of range and falls back to 2, and
  // Language3 is not in the file and gets 3.
  EXPECT_EQ((std::array<std::int16_t, 5>{0, 3, 2, 3, 4}), state.PanelLang);
  EXPECT_EQ(form.Flag(1)->pixmap().toImage(), forms::FlagPicture(3).toImage());
  EXPECT_EQ(form.Flag(2)->pixmap().toImage(), forms::FlagPicture(2).toImage());
  // The file says 5, below the lowest length of 10.
  EXPECT_EQ(state.ListLength, 10);
  // 0 and 7 lie just outside the languages 1-6, so the pair goes back to 1 and 2.
  EXPECT_EQ(state.qtSource, 1);
  EXPECT_EQ(state.qtDest, 2);
  EXPECT_EQ(state.CyrFontName, "DejaVu Sans");
  EXPECT_TRUE(form.MenuItem("always")->isChecked());
  EXPECT_TRUE(platform::IsTopmost(&form));

  // Only -1 puts the window on top; a length in range is kept.
  fixture::TempCurrentDir other;
  // The relative name puts the file in the current directory, which the line above has just
  // changed.
  std::ofstream("GLOSSA.INI") << "[Settings]\nOnTop=1\nListLength=25\n";
  program::State s;
  // The fixture's instance is still running under its own name, so the second start needs another
  // to avoid being refused.
  platform::SingleInstance i{"polyglotta-test-2"};
  app::Windows w{s, messages, dialogs, clipboard, desktop};
  forms::Form1& f = w.form1();
  fixture::MakeDictionary(other.File("PRO.MDB"), {}, {});
  ASSERT_EQ(app::RunStartup(s, w, messages, i), app::StartResult::Running);
  EXPECT_FALSE(f.MenuItem("always")->isChecked());
  EXPECT_EQ(s.ListLength, 25);
  EXPECT_EQ(f.MenuItem("listwords")->text(), QString::fromUtf8("&Listlängd: 25"));
}

// Ends the program in both ways in one test. The callback only records the exit code and ends
// nothing, so the form is still there to be closed after the menu's exit.
TEST_F(StartupTest, FrameCloseWritesTheSettingsAndExitDoesNot) {
  MakeDictionary();
  const std::string original = "[Settings]\nListLength=20\n";
  WriteSettingsFile(original);
  ASSERT_EQ(Start(), app::StartResult::Running);
  std::vector<int> ends;
  app::ConnectShutdown(state, form, [&](int code) { ends.push_back(code); });
  // Changed in the State directly, so that a saved file would differ from the one on disk.
  state.PanelLang[2] = 5;
  state.ListLength = 30;
  form.MenuItem("always")->trigger();

  form.MenuItem("Sulje")->trigger();
  EXPECT_EQ(ends, std::vector<int>{0});
  // The menu's exit leaves the file as it was, although three settings have changed by now.
  EXPECT_EQ(ReadFile(dir.File("GLOSSA.INI")), original);

  form.close();
  EXPECT_EQ(ends, (std::vector<int>{0, 0}));
  const std::string written = ReadFile(dir.File("GLOSSA.INI"));
  // Language2, ListLength and OnTop carry the changes made above; the others are defaults, since
  // the first file did not name them.
  for (const char* line : {"ListLength=30", "Language1=1", "Language2=5", "OnTop=-1", "qtSource=1",
                           "qtDest=2", "CyrFontName=Zarya"})
    EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
}

}  // namespace

namespace {

// Panels 3 and 4 are both Russian and no installed face is set up, so two boxes are expected, one
// for each panel.
TEST_F(StartupTest, RussianPanelsGetTheCyrillicFaceOrItsMessageOncePerPanel) {
  // The Russian word is stored in 1251 codes: дом is E4 EE EC. Read as 1252 the same three codes
  // are ä, î and ì, which is what the last check expects.
  fixture::MakeDictionary(
      dir.File("PRO.MDB"),
      {{1, {"talo", "house", "hus", "Haus", "maja", text::Utf8ToCodes("дом", text::CodePage::Cyrillic1251)}}},
      {});
  WriteSettingsFile("[Settings]\nLanguage3=6\nLanguage4=6\nCyrFontName=NoSuchFace\n");
  ASSERT_EQ(Start(), app::StartResult::Running);
  ASSERT_EQ(messages.boxes.size(), 2u);
  for (const auto& box : messages.boxes) {
    EXPECT_EQ(box.caption, "No font!");
    EXPECT_EQ(
        box.text,
        "Font NoSuchFace not installed. Please refer to the README file about how to install the default "
        "cyrillic font.");
  }
  EXPECT_EQ(form.PanelPage(3), text::CodePage::Western1252);
  form.Sana(1)->setText("talo");
  form.LookUpWord(1);
  // A failed face shows the codes in 1252, as a missing font always did.
  EXPECT_EQ(form.Sana(3)->text(), QString::fromUtf8("äîì"));
}

// The settings name the face in small letters and the installed list has it with capitals, so the
// match must ignore case.
TEST_F(StartupTest, ARussianPanelInAnInstalledFaceShowsAndTakesCyrillic) {
  fixture::MakeDictionary(
      dir.File("PRO.MDB"),
      {{1, {"talo", "house", "hus", "Haus", "maja", text::Utf8ToCodes("дом", text::CodePage::Cyrillic1251)}}},
      {});
  WriteSettingsFile("[Settings]\nLanguage2=6\nCyrFontName=dejavu sans\n");
  dialogs.installedFonts = {"DejaVu Sans"};
  ASSERT_EQ(Start(), app::StartResult::Running);
  EXPECT_TRUE(messages.boxes.empty());
  EXPECT_EQ(form.PanelPage(2), text::CodePage::Cyrillic1251);
  EXPECT_EQ(form.Sana(2)->font().family().toLower(), "dejavu sans");
  EXPECT_TRUE(form.Sana(2)->font().bold());
  EXPECT_EQ(form.Lista(2)->font().pointSizeF(), 11.0);
  EXPECT_EQ(form.PanelPage(1), text::CodePage::Western1252);
  // Typed Cyrillic is taken through 1251 and found.
  form.Sana(2)->setText(QString::fromUtf8("ДОМ"));
  // ДОМ is typed as C4 CE CC in 1251 and folds to E4 EE EC, the codes of the stored word. The box
  // then shows the entry's own spelling.
  form.LookUpWord(2);
  EXPECT_EQ(form.Sana(2)->text(), QString::fromUtf8("дом"));
  EXPECT_EQ(form.Sana(1)->text(), "talo");
  EXPECT_EQ(state.CurrentEntryId, 1);
  // Must stop the test on a wrong count: item(0) of an empty list is null and the next line uses
  // it.
  ASSERT_EQ(form.Lista(2)->count(), 1);
  EXPECT_EQ(form.Lista(2)->item(0)->text(), QString::fromUtf8("дом"));
}

TEST_F(StartupTest, ARussianFlagDroppedOnPanelTwoSurvivesAFrameCloseAndTheNextStart) {
  fixture::MakeDictionary(
      dir.File("PRO.MDB"),
      {{1, {"talo", "house", "hus", "Haus", "maja", text::Utf8ToCodes("дом", text::CodePage::Cyrillic1251)}}},
      {});
  WriteSettingsFile("[Settings]\nCyrFontName=DejaVu Sans\n");
  dialogs.installedFonts = {"DejaVu Sans"};
  ASSERT_EQ(Start(), app::StartResult::Running);
  std::vector<int> ends;
  app::ConnectShutdown(state, form, [&](int code) { ends.push_back(code); });
  // Puts language 6 on panel 2, as if its flag had been dropped there.
  form.DropFlag(2, 6, forms::FlagPicture(6));
  // The frame close is what writes the settings; the menu's exit would lose the new language.
  form.close();
  ASSERT_EQ(ends, std::vector<int>{0});
  EXPECT_NE(ReadFile(dir.File("GLOSSA.INI")).find("Language2=6"), std::string::npos);

  program::State s;
  platform::RecordingMessages m;
  // A name of its own, because the first instance has not been released.
  platform::SingleInstance i{"polyglotta-test-3"};
  app::Windows w{s, m, dialogs, clipboard, desktop};
  forms::Form1& f = w.form1();
  ASSERT_EQ(app::RunStartup(s, w, m, i), app::StartResult::Running);
  EXPECT_EQ(s.PanelLang[2], 6);
  EXPECT_EQ(f.Flag(2)->pixmap().toImage(), forms::FlagPicture(6).toImage());
  // The second start must restore the page as well as the flag, or the stored codes would show as
  // 1252 letters.
  EXPECT_EQ(f.PanelPage(2), text::CodePage::Cyrillic1251);
  EXPECT_EQ(f.Sana(2)->font().family(), "DejaVu Sans");
  f.Sana(1)->setText("talo");
  f.LookUpWord(1);
  EXPECT_EQ(f.Sana(2)->text(), QString::fromUtf8("дом"));
}

TEST_F(StartupTest, TheGlancePairIsSelectedAndGlanceSwitchesOnAndOffThroughTheMenu) {
  MakeDictionary();
  WriteSettingsFile("[Settings]\nqtSource=3\nqtDest=6\n");
  ASSERT_EQ(Start(), app::StartResult::Running);
  // Languages count from 1 and the buttons from 0, so source 3 is button 2 and destination 6 is
  // button 5.
  EXPECT_TRUE(windows.quickForm().SrcLang(2)->isChecked());
  EXPECT_TRUE(windows.quickForm().DestLang(5)->isChecked());
  EXPECT_FALSE(windows.quickForm().isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

  // On a session that cannot type into other programs Glance stays off.
  desktop.supported = false;
  form.MenuItem("Activate")->trigger();
  // One box only: on such a session the question whether to switch Glance on is not asked.
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, text::ui::kGlanceNeedsX11);
  EXPECT_FALSE(form.MenuItem("Activate")->isChecked());
  EXPECT_FALSE(form.Qtimer()->isActive());

  desktop.supported = true;
  // The reply for the next question, set before the menu is used because the box is answered at
  // once.
  messages.answers = {false};
  form.MenuItem("Activate")->trigger();  // answered No
  EXPECT_FALSE(form.MenuItem("Activate")->isChecked());
  messages.answers = {true};
  form.MenuItem("Activate")->trigger();
  EXPECT_EQ(messages.boxes.back().text, "Aktivera Glance?");
  EXPECT_TRUE(form.MenuItem("Activate")->isChecked());
  EXPECT_TRUE(form.Qtimer()->isActive());
  EXPECT_EQ(form.windowTitle(), "Translator   [Glance active]");
  // The window system may report the new state later, so the test keeps events running until it
  // arrives.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form.isMinimized(); }));

  // Restoring the window switches Glance off with its message.
  form.showNormal();
  // Switching off follows from the window's change of state, so this too has to be waited for.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form.MenuItem("Activate")->isChecked(); }));
  EXPECT_EQ(messages.boxes.back().text, "Glance är deaktiverad.");
  EXPECT_FALSE(form.Qtimer()->isActive());
  EXPECT_EQ(form.windowTitle(), "Polyglotta Pro");
}

TEST_F(StartupTest, TextsLeftInTheRecoveryFileAreOfferedBackAtTheNextStart) {
  MakeDictionary();
  // Entry 1 already has a text, so the test also shows that the recovered one replaces it and is
  // not added to it.
  fixture::MakeExplanations(dir.File("SELITYs.MDB"), {{1, "old"}});
  const std::string recovery = dir.File(data::kRecoveryFile);
  // The text has a comma, quotes and a line break, the characters that need quoting in a CSV
  // field, so it comes back whole only if writing and reading agree.
  ASSERT_TRUE(data::AppendRecovery(recovery, 1, "talo, \"koti\"\nrivi"));
  messages.answers = {true};
  ASSERT_EQ(Start(), app::StartResult::Running);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, text::ui::kRecoveryOffer + recovery + text::ui::kRecoveryOfferEnd);
  EXPECT_EQ(fixture::Explanations(dir.File("SELITYs.MDB"), 1),
            std::vector<std::string>{"talo, \"koti\"\nrivi"});
  // Once its texts are saved the file must go, or they would be offered again at the next start.
  EXPECT_FALSE(std::filesystem::exists(recovery));
}

// With no SELITYs.MDB there is nowhere to save the texts, so the box only names the file and asks
// nothing; no answer is set up for it.
TEST_F(StartupTest, WithoutTheExplanationsTheRecoveryFileIsNamedAndKept) {
  MakeDictionary();
  const std::string recovery = dir.File(data::kRecoveryFile);
  ASSERT_TRUE(data::AppendRecovery(recovery, 1, "text"));
  ASSERT_EQ(Start(), app::StartResult::Running);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].text, text::ui::kRecoveryWhere + recovery + ".");
  EXPECT_TRUE(std::filesystem::exists(recovery));
}

TEST_F(StartupTest, ADictionaryLockedByAnotherProgramGivesTheShareMessage) {
  MakeDictionary();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("PRO.MDB").c_str(), &other), SQLITE_OK);
  // SQLite's exclusive transaction keeps other connections from reading the file until it ends, as
  // another program at work on it would.
  fixture::Exec(other, "BEGIN EXCLUSIVE");
  // The result is the same as for a missing dictionary; only the box tells the two apart.
  EXPECT_EQ(Start(), app::StartResult::NoDictionary);
  ASSERT_EQ(messages.boxes.size(), 1u);
  EXPECT_EQ(messages.boxes[0].caption, text::ui::kShareCaption);
  EXPECT_EQ(messages.boxes[0].text, text::ui::kShareMissing);
  EXPECT_FALSE(form.isVisible());
  fixture::Exec(other, "ROLLBACK");
  sqlite3_close(other);
}

}  // namespace
