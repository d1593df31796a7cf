// SPDX-License-Identifier: GPL-3.0-or-later
// The quick language pair window "Glance": the source language of the words
// Glance picks up (options SrcLang(0..5) in the frame sFrame), the language
// of the translations it types (DestLang(0..5) in dFrame), the red line dline
// joining the chosen pair, and the OK button Command2. Option i stands for
// language i + 1.
//
// A choice changes qtSource or qtDest at once; OK only hides the window.
// Controls are built in code at their twips positions and keep their names
// as object names ("sFrame", "SrcLang0".., "dFrame", "DestLang0"..,
// "Command2").
#pragma once

#include <QLine>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace forms {

inline constexpr int kQuickLanguageCount = 6;

class QuickForm : public QWidget {
  Q_OBJECT

 public:
  // qtSource and qtDest are the run's settings; they must outlive the window.
  QuickForm(std::int16_t& qtSource, std::int16_t& qtDest, QWidget* parent = nullptr);
  ~QuickForm() override;

  QGroupBox* sFrame() const { return sFrame_; }
  QGroupBox* dFrame() const { return dFrame_; }
  QRadioButton* SrcLang(int i) const { return srcLang_[static_cast<std::size_t>(i)]; }
  QRadioButton* DestLang(int i) const { return destLang_[static_cast<std::size_t>(i)]; }
  QPushButton* Command2() const { return command2_; }
  // dline's end points in twips, in the window's client area.
  QLine dline() const { return dline_; }

  // Selects an option with the effects of a click on it (the start-up
  // selects the stored pair this way). An index outside 0..5 does nothing.
  void SelectSource(int i);
  void SelectDest(int i);
  // The Swedish captions the start-up sets (the design captions are English).
  void SetCaptions();
  // Shows the window without blocking and gives it the focus (SelLang).
  void Open();
  // Runs after OK has hidden the window: the owner gives the focus to the
  // main window and applies the pop-up's fonts.
  void SetOkHandler(std::function<void()> handler) { onOk_ = std::move(handler); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void createControls();
  void onSrcLangClick(int i);
  void onDestLangClick(int i);
  void onCommand2Click();

  std::int16_t& qtSource_;
  std::int16_t& qtDest_;
  QGroupBox* sFrame_ = nullptr;
  QGroupBox* dFrame_ = nullptr;
  std::array<QRadioButton*, kQuickLanguageCount> srcLang_{};
  std::array<QRadioButton*, kQuickLanguageCount> destLang_{};
  QPushButton* command2_ = nullptr;
  QLine dline_;
  std::function<void()> onOk_;
};

}  // namespace forms
