// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: four language panels (flag, word box, result list), the
// explanation box, the lists sort and IDlist (kept in memory, never shown),
// the timers and the menu.
// Controls are built in code at their twips positions and keep the names the
// program has always given them (object names "Sana1".."Sana4", "Lista1"..,
// "Flag1"..; menu items by their item names).
//
// The window works on the program-wide state it is given; start-up and the
// two ways out (frame close and Exit) are wired by the owner through the
// handlers below, so that tests can drive them without ending the process.
#pragma once

#include "data/explanation_edit.h"
#include "platform/clipboard.h"
#include "platform/messages.h"
#include "platform/qt/dialogs.h"
#include "text/codepage.h"
#include "text/uitexts.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "state/state.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QTimer;

namespace forms {

// Design geometry of the window, twips, outer size.
inline constexpr int kDesignLeft = 1350;
inline constexpr int kDesignTop = 1290;
inline constexpr int kDesignWidth = 8895;
inline constexpr int kDesignHeight = 7575;
// Outer sizes after start.
inline constexpr int kStartWidth = 7740;
inline constexpr int kHeightWithExplanations = 5976;
inline constexpr int kHeightWithoutExplanations = 5208;
// The icon timer: the About icon this long, then the window's own icon.
inline constexpr int kAboutIconMs = 2000;
inline constexpr int kOwnIconMs = 60000;

class Form1 : public QMainWindow {
  Q_OBJECT

 public:
  Form1(program::State& state, platform::Messages& messages, platform::Dialogs& dialogs,
        platform::Clipboard& clipboard, QWidget* parent = nullptr);
  ~Form1() override;

  // Controls, panel i = 1..4.
  QLabel* Flag(int i) const { return flag_[i]; }
  QLineEdit* Sana(int i) const { return sana_[i]; }
  // Over Sana(i): shown while its lookup went on with a base form of the
  // typed word, which the note names ("talossa → talo").
  QLabel* Grundform(int i) const { return grundform_[i]; }
  QListWidget* Lista(int i) const { return lista_[i]; }
  QPlainTextEdit* selitysruutu() const { return selitysruutu_; }
  // The hidden lists of the last lookup, parallel to the result lists: the
  // searched panel's plain words in sort order, and the entry numbers.
  const std::vector<std::string>& sort() const { return sort_; }
  const std::vector<std::int32_t>& IDlist() const { return idList_; }
  QTimer* Timer1() const { return timer1_; }
  QTimer* Qtimer() const { return qtimer_; }
  // A menu item by its name ("Muokkaa", "listwords", "always", ...); null for an unknown name.
  QAction* MenuItem(std::string_view name) const;

  // Gives panel i the flag picture of language (1..6).
  void SetFlagPicture(int i, int language);

  // The code page through which Sana(i) and Lista(i) show and take their
  // codes: 1251 once the Cyrillic face is applied, 1252 otherwise.
  text::CodePage PanelPage(int i) const { return page_[i]; }
  // Which message a face that is not installed gives.
  enum class FontFailureMessage {
    NoFont,    // "No font!": the Cyrillic font dialog and the start-up
    FlagDrop,  // "Font": a Russian flag dropped on the panel
  };
  // Sana(i) and Lista(i) in the face CyrFontName, bold, 11 pt, with the sizes
  // of the current layout, showing their codes through 1251. When the face
  // is not installed the message is shown and the panel keeps its fonts and
  // code page; returns false.
  bool ApplyCyrillicFont(int i, FontFailureMessage failure = FontFailureMessage::NoFont);
  // Sana(i) and Lista(i) in "Ms Sans Serif", bold, 8.25 pt, through 1252,
  // with the sizes of the current layout.
  void ApplyWesternFont(int i);
  // The Swedish captions of the menu items.
  void SetMenuCaptions();
  void ApplyNormalLayout();
  void ApplyMaximizedLayout();
  // Out of the minimized state: Glance ends (the handler below), then the
  // layout of the current window state; nothing while minimized.
  void OnMainWindowStateChange();

  // Word lookup in panel p (1..4) and the handling of the result lists.
  void LookUpWord(int p);
  void SelectRow(int p);
  void PickRow(int p);
  void SetListLength();

  // The explanation box. ShowExplanation returns the engine's error code of
  // a read that failed (0 when it went well), for the caller to tell once.
  int ShowExplanation();
  // Runs for a key that produces a character, before the box sees it; false
  // when the key is to be discarded (Enter).
  bool MarkExplanationChanged(int key);
  // Writes a changed text under the current entry. On failure the user is
  // told, the text and the yellow colour stay and a later call tries again.
  // True when nothing is left to write.
  bool SaveExplanation(bool tellFailure = true);
  // Before the program ends (frame close or Exit): a pending explanation is
  // saved; when that fails the user chooses between staying (false: nothing
  // changes) and leaving, after the text has been appended to the recovery
  // file beside the database (data/explanation_edit.h).
  bool SaveBeforeLeaving();
  bool ExplanationChanged() const { return explanation_.changed(); }
  // Always on top: kept in the state's OnTop (settings::kOnTop while on),
  // which the window's stacking and the tick of "always" follow.
  void SetAlwaysOnTop(bool on);
  bool AlwaysOnTop() const;
  // Whether the explanation box takes part (the explanation database opened).
  void SetExplanationsAvailable(bool available);

  // The language dialog and the Cyrillic font dialog, which the owner makes
  // on first use; the window places, shows and hands its topmost state to them.
  void SetLanguageDialog(std::function<QWidget*()> get) { languageDialog_ = std::move(get); }
  void SetCyrFontDialog(std::function<QWidget*()> get) { cyrFontDialog_ = std::move(get); }
  // The Glance switch, run by the Activate command (the owner's watcher).
  void SetActivateHandler(std::function<void()> handler) { onActivate_ = std::move(handler); }
  // Runs whenever the window is shown restored or maximised: Glance ends
  // then (the owner's watcher).
  void SetGlanceEndHandler(std::function<void()> handler) { onGlanceEnd_ = std::move(handler); }
  // Shows the language dialog centred on (x, y), twips from the window's
  // top-left corner.
  void ShowAt(int x, int y);
  // A mouse button pressed on the window's background: buttons as the bits
  // 1 left, 2 right, 4 middle; x and y in twips from the window's corner.
  void OnMainWindowRightButton(int buttons, int x, int y);
  // A flag of the language dialog dropped on Flag(i): its picture and
  // language number (1..6).
  void DropFlag(int i, int language, const QPixmap& picture);

  // Called when the window is closed through its frame, after a pending
  // explanation is saved (the owner writes the settings and ends the run).
  void SetFrameCloseHandler(std::function<void()> handler) { onFrameClose_ = std::move(handler); }
  // Called by the Exit command, after a pending explanation is saved (the
  // owner ends the run without writing the settings).
  void SetExitHandler(std::function<void()> handler) { onExit_ = std::move(handler); }

  // Widget text and the program's 8-bit codes; panels use code page 1252.
  static QString ToWidgetText(std::string_view codes);
  static std::string FromWidgetText(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void createControls();
  void createMenu();
  void PlacePanel(int i, int sanaLeft, int sanaTop, int listaLeft, int listaTop, int flagLeft, int flagTop,
                  int width, int listHeight);
  std::string SanaCodes(int i) const;
  void SetSanaCodes(int i, std::string_view codes);
  void SetExplanationText(const QString& text);
  void ClearResultRows();

  // Whether the key is the shortcut of one of the menu's commands.
  bool IsMenuShortcut(const QKeyEvent* event) const;
  void onSanaKeyPress(int i, QKeyEvent* event, bool& swallow);
  void onSanaGotFocus(int i);
  void onListaRowChanged(int i);
  void onListaDoubleClick(int i);
  void onSelitysruutuKeyPress(QKeyEvent* event, bool& swallow);
  void onSelitysruutuLostFocus(QFocusEvent* event);
  void onSuljeClick();
  void onKopioiClick();
  void onLiitaClick();
  void onLangClick();
  void onCyrfontClick();
  void MakeNormalWhileDialogOpen();
  // One box for a lookup or row selection that met an engine error.
  void TellReadError(int code, const char* what = text::ui::kDictionaryReadError);
  void SelectRowOf(int p);
  void onTimer1Tick();
  void onActivated();

  program::State& state_;
  platform::Messages& messages_;
  platform::Dialogs& dialogs_;
  platform::Clipboard& clipboard_;

  // Re-shows the texts of panel i through page, keeping their codes.
  void SetPanelPage(int i, text::CodePage page);
  // The sizes of the current layout; nothing while minimized.
  void ApplyCurrentLayout();

  lookup::PerPanel<QLabel*> flag_{};
  lookup::PerPanel<text::CodePage> page_{};
  lookup::PerPanel<QLineEdit*> sana_{};
  lookup::PerPanel<QLabel*> grundform_{};
  void ShowBaseFormNote(int i, const lookup::LookupResult& result);
  lookup::PerPanel<QListWidget*> lista_{};
  QWidget* client_ = nullptr;
  QPlainTextEdit* selitysruutu_ = nullptr;
  std::vector<std::string> sort_;
  std::vector<std::int32_t> idList_;
  QTimer* timer1_ = nullptr;
  QTimer* qtimer_ = nullptr;

  data::ExplanationEdit explanation_;
  int selectDepth_ = 0;
  int selectError_ = 0;                    // the first engine error of the current row selection
  bool selectErrorOfExplanation_ = false;  // met reading an explanation
  // True while the program itself puts a text into the explanation box.
  bool settingExplanation_ = false;
  // True while the lookup empties and fills the lists: no row is selected then.
  bool filling_ = false;
  // A press on a list's rows that has not changed its selection yet.
  lookup::PerPanel<bool> clickArmed_{};
  // Whether the window lost its activation to another window of the program
  // (a dialog, a message box) rather than to another program.
  bool leftForOwnWindow_ = true;

  std::function<QWidget*()> languageDialog_;
  std::function<QWidget*()> cyrFontDialog_;
  std::function<void()> onActivate_;
  std::function<void()> onGlanceEnd_;
  std::function<void()> onFrameClose_;
  std::function<void()> onExit_;
};

}  // namespace forms
