// SPDX-License-Identifier: GPL-3.0-or-later
// The language dialog langsel: six flags in a row on a blue frameless
// window. Pressing a mouse button on a flag starts a drag of it and puts the
// dialog away; a main-window flag takes the drop (FlagDropLanguage,
// FlagDropPicture). The dialog also hides whenever it stops being the active
// window, and then hands the always-on-top state back to the main window.
//
// Controls keep their names: object names "selflag0".."selflag5" and
// "Label1". The window knows the main window only through its Host.
#pragma once

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QDrag;
class QLabel;
class QMimeData;

namespace forms {

// The mime type of a dragged flag; its data is the flag's tag ("sel1".."sel6").
inline constexpr const char* kFlagMimeType = "application/x-polyglotta-flag";

class Langsel : public QWidget {
  Q_OBJECT

 public:
  // Outer size, twips; the window has no frame.
  static constexpr int kWidth = 5835;
  static constexpr int kHeight = 1035;
  static constexpr int kFlagCount = 6;

  struct Host {
    // Whether the main window's item `always` is ticked.
    std::function<bool()> alwaysOnTop;
    // The main window, made topmost again when the dialog goes away.
    std::function<QWidget*()> mainWindow;
    // Gives the focus to the main window once a drag has started.
    std::function<void()> focusMainWindow;
  };
  // Runs a drag to its end (QDrag::exec by default, which returns after the
  // drop). Tests put their own in place.
  using DragRunner = std::function<void(QDrag& drag)>;

  explicit Langsel(Host host, QWidget* parent = nullptr);
  ~Langsel() override;

  // selflag(k), k = 0..5: the flag of language k + 1. Null for another k.
  QLabel* selflag(int k) const;
  QLabel* Label1() const { return label1_; }
  // The picture of flag k (0..5); a null pixmap for another k.
  QPixmap Picture(int k) const;
  void SetDragRunner(DragRunner run) { runDrag_ = std::move(run); }

  // What a drop target reads from a drag: the language number (1..6) when
  // the data carries the flag mime type with a tag that begins with "sel"
  // and ends in a digit 1..6; nothing for any other data.
  static std::optional<int> FlagDropLanguage(const QMimeData* data);
  // The dragged flag's picture; the stored picture of its language when the
  // data carries none. Null when FlagDropLanguage gives nothing.
  static QPixmap FlagDropPicture(const QMimeData* data);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void createControls();
  void Load();
  void onSelflagMouseMove(int k);
  void onSelflagMouseDown(int k, const QPoint& at);
  void onFormMouseMove();
  void onDeactivate();

  Host host_;
  DragRunner runDrag_;
  std::array<QLabel*, kFlagCount> selflag_{};
  QLabel* label1_ = nullptr;
  // The language names, stored once by Load under the numbers 1..6.
  std::array<QString, kFlagCount + 1> names_;
  bool loaded_ = false;
};

}  // namespace forms
