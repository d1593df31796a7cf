// SPDX-License-Identifier: GPL-3.0-or-later
// The credits window "CrewLogo": a shadowed title and the credit lines on
// black, and an OK button "bat" that slides to and fro along its row while
// the window is shown. Each activation centres the window on the screen and
// sets the button going; it goes on in the direction in which it stopped.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace forms {

struct CrewLogoHost {
  // The window was closed (OK, Enter or a click on its background): give
  // the focus to the main window.
  std::function<void()> closed;
};

// Outer size, twips.
inline constexpr int kCrewLogoWidth = 5775;
inline constexpr int kCrewLogoHeight = 3180;
// The sliding button: its width, the length of one step (twips) and the time between steps.
inline constexpr int kBatWidth = 1092;
inline constexpr int kBatStep = 15;
inline constexpr int kBatIntervalMs = 15;

class CrewLogo : public QWidget {
  Q_OBJECT

 public:
  explicit CrewLogo(CrewLogoHost host, QWidget* parent = nullptr);
  ~CrewLogo() override;

  // Shows the window without blocking and activates it.
  void ShowCredits();

  // One step of the sliding button: moves it by the step and turns the step
  // round once the left edge has passed 0 or the window width less the
  // button's width (the edge is still set there; the next step brings it back).
  void SlideStep();
  // The current step in twips: 0 before the first activation, then ±15.
  int Step() const { return step_; }
  // The button's left edge, twips.
  int ButtonLeft() const { return position_; }

  QLabel* Label1() const { return label1_; }
  QLabel* Label2() const { return label2_; }
  QLabel* Label3() const { return label3_; }
  QLabel* Label4() const { return label4_; }
  QLabel* Label5() const { return label5_; }
  QPushButton* bat() const { return bat_; }
  QTimer* slideTimer() const { return slide_; }

 protected:
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void createControls();
  void onActivated();
  void onBatClick();
  void onFormClick();

  CrewLogoHost host_;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* label5_ = nullptr;
  QPushButton* bat_ = nullptr;
  QTimer* slide_ = nullptr;
  int step_ = 0;
  int position_ = 0;
};

}  // namespace forms
