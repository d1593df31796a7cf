// SPDX-License-Identifier: GPL-3.0-or-later
// The About box "Logo": the program's name, version and notice on navy, and
// an OK button. Four letters of a hidden key set typed in a row (any order,
// any case, repeats allowed) open the credits window in its place; any other
// character key starts the count again. Keys that produce no character
// (arrows, function keys) neither count nor reset. The count survives hiding.
//
// The box centres itself on the screen when it is made; the owner makes it
// once, during start-up, and shows it with ShowAbout().
#pragma once

#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace forms {

struct LogoHost {
  // Shows the credits window and gives it the focus.
  std::function<void()> showCredits;
  // The box was closed with OK: show the main window and give it the focus.
  std::function<void()> closed;
};

// Outer size, twips.
inline constexpr int kLogoWidth = 7185;
inline constexpr int kLogoHeight = 4665;

class Logo : public QWidget {
  Q_OBJECT

 public:
  // The upper-case letters of the hidden key set.
  static constexpr char kCreditsKeys[] = "ZQXJ";

  explicit Logo(LogoHost host, QWidget* parent = nullptr);
  ~Logo() override;

  // Shows "Pro" under the version; called once the dictionary has opened.
  void SetDictionaryOpened();
  // Shows the box without blocking and activates it.
  void ShowAbout();

  // Letters of the key set typed in a row so far (0..3).
  int KeyCount() const { return keyCount_; }

  QLabel* Title() const { return title_; }
  QLabel* Label2() const { return label2_; }
  QLabel* versionName() const { return versionName_; }
  // Label3(0..3) (object names "Label30".."Label33"): the notice and the
  // three lines under it.
  QLabel* Label3(int i) const { return label3_.at(static_cast<std::size_t>(i)); }
  QPushButton* Command1() const { return command1_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void createControls();
  void CentreOnScreen();
  // True when the key is swallowed.
  bool onFormKeyPress(QKeyEvent* event);
  void onCommand1Click();

  LogoHost host_;
  QLabel* title_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* versionName_ = nullptr;
  std::array<QLabel*, 4> label3_{};
  QPushButton* command1_ = nullptr;
  int keyCount_ = 0;
};

}  // namespace forms
