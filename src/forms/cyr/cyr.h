// SPDX-License-Identifier: GPL-3.0-or-later
// The Cyrillic character table "cyr": 94 cells in 21 columns and four
// buttons that work on the word box of the active panel (Sana(ActivePanel)).
// A click on a cell appends that cell's character to the word box; Enter,
// Del, Clear and Close act on the box or the table.
//
// Cells are the labels "ch0".."ch93": ch0 shows "c", ch1..ch93 are made at
// set-up and show the codes of CellCode() through the Cyrillic code table
// in the face CyrFontName. Set-up runs once, on the first showing; when the
// face is not installed it stops with a message, the cells made so far stay
// and it is not tried again.
//
// The window knows nothing of the main window: it reaches the word box and
// the face name through the callbacks of CyrHost, read afresh at each use.
#pragma once

#include "platform/messages.h"
#include "platform/qt/dialogs.h"
#include "text/codepage.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {

// The word box the table works on and the code page it shows its codes in
// (1251 for a Russian panel whose Cyrillic face applied, 1252 otherwise).
struct CyrTarget {
  QLineEdit* box = nullptr;
  text::CodePage page = text::CodePage::Western1252;
};

struct CyrHost {
  // Sana(ActivePanel); a null box makes the cell clicks and buttons do nothing.
  std::function<CyrTarget()> wordBox;
  // The current CyrFontName.
  std::function<std::string()> cyrFontName;
  // Activates the main window (Enter and Close).
  std::function<void()> focusMainWindow;
};

// Outer size, twips.
inline constexpr int kCyrWidth = 8220;
inline constexpr int kCyrHeight = 1875;
// Cell size, twips, and the number of columns of the grid.
inline constexpr int kCyrCellWidth = 390;
inline constexpr int kCyrCellHeight = 375;
inline constexpr int kCyrColumns = 21;
inline constexpr int kCyrCellCount = 94;

// Shown when the set-up fails.
inline constexpr const char* kCyrSetUpFailed =
    "Kyrillinen merkistö ei ole asennettu. Katso ohjeet 'LUEMINUT'-tiedostosta. Jos haluat käyttää jotain "
    "muuta (esim. TrueType) fonttia, valitse 'Edit'-valikosta toiminto 'Cyrillic font'";

class Cyr : public QWidget {
  Q_OBJECT

 public:
  Cyr(platform::Messages& messages, platform::Dialogs& dialogs, CyrHost host, QWidget* parent = nullptr);
  ~Cyr() override;

  // Shows the table and activates it; the first call runs the set-up.
  void ShowTable();

  // The 8-bit code of cell i (0..93): 0x63 for cell 0, then the table's 93 codes.
  static std::uint8_t CellCode(int i);

  // Cell i, or null while it has not been made.
  QLabel* ch(int i) const;
  // The number of cells made so far.
  int CellCount() const { return cellCount_; }
  QPushButton* Command1() const { return command1_; }
  QPushButton* Command2() const { return command2_; }
  QPushButton* Command3() const { return command3_; }
  QPushButton* Command4() const { return command4_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void createControls();
  // Stops at the first step that fails (the face is not installed).
  void SetUp();
  QLabel* MakeCell(int i);
  void SetPressed(QLabel* cell, bool pressed);
  int CellAt(const QPoint& globalPos) const;

  void onChMouseDown(int i);
  void onChMouseUp(const QPoint& globalPos, Qt::MouseButton button);
  void onCommand1Click();
  void onCommand2Click();
  void onCommand3Click();
  void onCommand4Click();

  platform::Messages& messages_;
  platform::Dialogs& dialogs_;
  CyrHost host_;

  std::array<QLabel*, kCyrCellCount> ch_{};
  int cellCount_ = 0;
  // The page the cells show their codes in: 1251 once the face applied.
  text::CodePage cellPage_ = text::CodePage::Western1252;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QPushButton* command3_ = nullptr;
  QPushButton* command4_ = nullptr;
  bool loaded_ = false;
  // The cell under a held mouse button, -1 when none; its release ends the
  // highlight wherever the pointer is.
  int pressed_ = -1;
  Qt::MouseButton pressedButton_ = Qt::NoButton;
};

}  // namespace forms
