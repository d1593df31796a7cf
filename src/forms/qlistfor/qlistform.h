// SPDX-License-Identifier: GPL-3.0-or-later
// The quick result pop-up "QuickList": the candidates the watcher found for
// an ambiguous word, source-language words in slang and their translations
// in dlang side by side (row p of one belongs to row p of the other, at the
// same height, and the two scroll as one), and
// the button Command1 ("Cancel") under them. Choosing a row of dlang, by a
// click or with the keyboard, picks it; choosing one in slang does nothing.
//
// The window knows nothing of the watcher: a pick or a cancel makes the
// window normal (not topmost) or hides it as the window's part, then calls
// the handler the owner set. Controls keep their names as object names
// ("slang", "dlang", "Command1").
#pragma once

#include "platform/qt/dialogs.h"
#include "text/codepage.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace forms {

class QlistForm : public QWidget {
  Q_OBJECT

 public:
  // qtSource, qtDest and cyrFontName (the face of Russian rows, CyrFontName)
  // are the run's settings, read whenever the fonts are applied; they and
  // dialogs must outlive the window.
  QlistForm(const std::int16_t& qtSource, const std::int16_t& qtDest, const std::string& cyrFontName,
            platform::Dialogs& dialogs, QWidget* parent = nullptr);
  ~QlistForm() override;

  QListWidget* slang() const { return slang_; }
  QListWidget* dlang() const { return dlang_; }
  QPushButton* Command1() const { return command1_; }

  // Replaces the rows (8-bit codes, as stored). No row is selected afterwards.
  void SetLists(const std::vector<std::string>& slang, const std::vector<std::string>& dlang);
  // The fonts of the two lists from qtSource and qtDest: CyrFontName for a
  // Russian list, "MS Sans Serif" otherwise; both lists 11 points when the
  // source is Russian, else 8.75. Stops where the Cyrillic face is not
  // installed, keeping what it set before.
  void ApplyQuickFonts();
  // The code page each list shows its rows in: 1251 while it has the
  // Cyrillic face, else 1252.
  text::CodePage slangPage() const { return slangPage_; }
  text::CodePage dlangPage() const { return dlangPage_; }

  // Topmost at its designed place, shown without blocking, with the focus in dlang.
  void ShowPopup();

  // Called with the picked row of dlang, after the window was made normal and hidden.
  void SetPickHandler(std::function<void(int row)> handler) { onPick_ = std::move(handler); }
  // Called after Cancel hid the window.
  void SetCancelHandler(std::function<void()> handler) { onCancel_ = std::move(handler); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void createControls();
  void ShowRows();
  // Gives the rows of both lists the height of the taller font's rows.
  void MatchRowHeights();
  void SetListHeights();
  // The face of list for words of language, and the code page its rows are shown in.
  bool SetFace(QListWidget* list, const std::string& face, int language);
  void Pick(int row);
  void onDlangRowChanged();
  void onCommand1Click();

  const std::int16_t& qtSource_;
  const std::int16_t& qtDest_;
  const std::string& cyrFontName_;
  platform::Dialogs& dialogs_;

  QListWidget* slang_ = nullptr;
  QListWidget* dlang_ = nullptr;
  QPushButton* command1_ = nullptr;
  std::vector<std::string> slangRows_;
  std::vector<std::string> dlangRows_;
  text::CodePage slangPage_ = text::CodePage::Western1252;
  text::CodePage dlangPage_ = text::CodePage::Western1252;
  // True while the rows are replaced: no selection change picks then.
  bool filling_ = false;

  std::function<void(int)> onPick_;
  std::function<void()> onCancel_;
};

}  // namespace forms
