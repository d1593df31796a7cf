// SPDX-License-Identifier: GPL-3.0-or-later
// The Cyrillic font dialog cyrfontdlg: shows the pending face name, lets the
// user pick another one in the platform's font-selection dialog or go back
// to the default, and on OK makes it the setting CyrFontName and has the
// main window apply it to its Russian panels.
//
// Controls keep their names as object names: "Label1", "labFname",
// "Command1" (Select), "Command2" (Default), "Command3" (OK), "Command4"
// (Cancel). The window knows the main window only through its Host. The
// dialog centres itself on the screen every time it becomes active.
#pragma once

#include "platform/qt/dialogs.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace forms {

// The face that comes with the program.
inline constexpr const char* kDefaultCyrFontName = "Zarya";

class CyrFontDlg : public QDialog {
  Q_OBJECT

 public:
  // Outer size, twips.
  static constexpr int kWidth = 6990;
  static constexpr int kHeight = 2955;

  struct Host {
    // Whether the main window's item `always` is ticked.
    std::function<bool()> alwaysOnTop;
    // The main window, made topmost again when the dialog closes.
    std::function<QWidget*()> mainWindow;
    // Gives the focus to the main window.
    std::function<void()> focusMainWindow;
    // The language number (1..6) of panel 1..4.
    std::function<int(int panel)> panelLanguage;
    // The main window's ApplyCyrillicFont(panel), with CyrFontName already set.
    std::function<void(int panel)> applyCyrillicFont;
  };

  // cyrFontName is the setting CyrFontName (the program's 8-bit codes); it
  // must outlive the dialog. Only OK writes it.
  CyrFontDlg(platform::Dialogs& dialogs, std::string& cyrFontName, Host host, QWidget* parent = nullptr);
  ~CyrFontDlg() override;

  QLabel* Label1() const { return label1_; }
  QLabel* labFname() const { return labFname_; }
  QPushButton* Command1() const { return command1_; }
  QPushButton* Command2() const { return command2_; }
  QPushButton* Command3() const { return command3_; }
  QPushButton* Command4() const { return command4_; }

  // The pending face name shown in labFname, as the program's codes.
  std::string PendingFontName() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void createControls();
  void Load();
  // The outer size in pixels, and the client size that gives it inside the
  // frame as it is known now.
  static QSize OuterSize();
  void FitToOuterSize();
  void CentreOnScreen();
  void SetPending(const std::string& codes);
  void GiveBackTopmost();

  void onCommand1Click();
  void onCommand2Click();
  void onCommand3Click();
  void onCommand4Click();

  platform::Dialogs& dialogs_;
  std::string& cyrFontName_;
  Host host_;

  QLabel* label1_ = nullptr;
  QLabel* labFname_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QPushButton* command3_ = nullptr;
  QPushButton* command4_ = nullptr;
  bool loaded_ = false;
};

}  // namespace forms
