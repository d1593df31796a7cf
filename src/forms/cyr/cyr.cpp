// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/cyr/cyr.h"

#include "forms/widget_text.h"
#include "platform/qt/outer_geometry.h"
#include "platform/qt/twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <utility>

namespace forms {
namespace {

// Draws a grid of labels and types the clicked label's 8-bit code, decoded to text, into a line
// edit that the host supplies. The constructor makes cell 0 and the buttons; the first ShowTable
// runs SetUp, which adds the other cells and raises cellCount_ as it goes. Mouse events on the
// labels arrive through eventFilter, which passes them to onChMouseDown and onChMouseUp. These
// share pressed_ and pressedButton_, so a press must be recorded before a release can type
// anything.
const QColor kGrey(192, 192, 192);
const QColor kNavy(0, 0, 128);
const QColor kWhite(255, 255, 255);

// The codes offered for typing, as ranges [first, last].
constexpr std::pair<std::uint8_t, std::uint8_t> kCodeRanges[] = {
    {0x80, 0x84}, {0x8E, 0x90}, {0x96, 0x96}, {0xA1, 0xA3}, {0xA5, 0xA6},
    {0xA8, 0xA8}, {0xAA, 0xAA}, {0xAF, 0xAF}, {0xB3, 0xBA}, {0xBC, 0xFF},
};

// Evaluated at compile time, so ranges that hold too many codes fail to compile instead of writing
// past the array. The inner counter is an int because a std::uint8_t would wrap from 0xFF to 0 and
// the last range would never end.
constexpr std::array<std::uint8_t, kCyrCellCount> MakeCellCodes() {
  std::array<std::uint8_t, kCyrCellCount> codes{};
  codes[0] = 0x63;
  std::size_t n = 1;
  for (const auto& [first, last] : kCodeRanges)
    for (int c = first; c <= last; ++c) codes[n++] = static_cast<std::uint8_t>(c);
  return codes;
}
constexpr std::array<std::uint8_t, kCyrCellCount> kCellCodes = MakeCellCodes();
// The ranges before BC..FF hold 25 codes, which fill indexes 1 to 25, so 93 - 68 = 25 must be BA.
// With too few codes the last element would stay 0 and the check would fail.
static_assert(kCellCodes[kCyrCellCount - 1] == 0xFF && kCellCodes[93 - 68] == 0xBA,
              "93 codes after cell 0, the last 68 of them BC..FF");

// Divided by 100 in CellFont, so 975 gives 9.75 points.
constexpr int kCellFontTenthPoints = 975;

using platform::PlaceTwips;

QFont CellFont(const QString& face) {
  QFont f(face);
  f.setPointSizeF(kCellFontTenthPoints / 100.0);
  f.setBold(true);
  return f;
}

// The page decides the character: 0xC0 is a Cyrillic A in 1251 but a Latin A with grave in 1252.
QString OneCode(std::uint8_t code, text::CodePage page) {
  const char c = static_cast<char>(code);
  return ToWidgetText(std::string_view(&c, 1), page);
}

}  // namespace

Cyr::Cyr(platform::Messages& messages, platform::Dialogs& dialogs, CyrHost host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      messages_(messages),
      dialogs_(dialogs),
      host_(std::move(host)) {
  setObjectName(QStringLiteral("cyr"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kGrey);
  pal.setColor(QPalette::Button, kGrey);
  setPalette(pal);
  createControls();
  resize(platform::TwipsToPixelsX(kCyrWidth), platform::TwipsToPixelsY(kCyrHeight));
}

Cyr::~Cyr() = default;

void Cyr::createControls() {
  ch_[0] = MakeCell(0);
  ch_[0]->setText(QStringLiteral("c"));
  ch_[0]->setFont(CellFont(font().family()));
  PlaceTwips(ch_[0], 0, 0, kCyrCellWidth, kCyrCellHeight);
  cellCount_ = 1;

  struct Button {
    // A reference to the member pointer, so the loop below fills command1_ to command4_ through
    // the table.
    QPushButton*& button;
    const char* name;
    const char* caption;
    int left, width;
    void (Cyr::*handler)();
  };
  const Button buttons[] = {
      {command1_, "Command1", "Enter", 3915, 1095, &Cyr::onCommand1Click},
      {command2_, "Command2", "Del", 4995, 975, &Cyr::onCommand2Click},
      {command4_, "Command4", "Clear", 5955, 1095, &Cyr::onCommand4Click},
      {command3_, "Command3", "Close", 7035, 1215, &Cyr::onCommand3Click},
  };
  for (const Button& b : buttons) {
    b.button = new QPushButton(QString::fromUtf8(b.caption), this);
    b.button->setObjectName(QString::fromUtf8(b.name));
    PlaceTwips(b.button, b.left, 1515, b.width, 375);
    connect(b.button, &QPushButton::clicked, this, b.handler);
  }
  // Tab follows the button numbers, not the positions: Close comes before Clear although it stands
  // to the right of it.
  setTabOrder(command1_, command2_);
  setTabOrder(command2_, command3_);
  setTabOrder(command3_, command4_);
}

QLabel* Cyr::MakeCell(int i) {
  auto* cell = new QLabel(this);
  cell->setObjectName(QStringLiteral("ch") + QString::number(i));
  cell->setFrameShape(QFrame::Box);
  cell->setLineWidth(1);
  cell->setAlignment(Qt::AlignCenter);
  // The word box of the main window keeps the focus while cells are clicked.
  cell->setFocusPolicy(Qt::NoFocus);
  cell->installEventFilter(this);
  return cell;
}

void Cyr::ShowTable() {
  if (!loaded_) {
    // Set before SetUp runs, so a ShowTable call made during set-up cannot start a second one.
    loaded_ = true;
    SetUp();
  }
  show();
  raise();
  activateWindow();
}

// The Close caption changes before the face is checked, so it stays changed when set-up stops
// early. In that case only cell 0 exists, still in its first font.
void Cyr::SetUp() {
  command3_->setText(QStringLiteral("&Avbryt"));
  const std::string face = host_.cyrFontName ? host_.cyrFontName() : std::string();
  if (!dialogs_.FontInstalled(face)) {
    messages_.ShowMessage(kCyrSetUpFailed, "", platform::MessageIcon::Information);
    return;
  }
  const QFont font = CellFont(QString::fromStdString(face));
  cellPage_ = text::CodePage::Cyrillic1251;
  ch_[0]->setFont(font);
  ch_[0]->setText(OneCode(kCellCodes[0], cellPage_));
  // Cell 0 already holds column 0 of row 0. Cell i lands in column i % 21 and row i / 21: cell 20
  // ends the first row, cell 21 starts the second, and cell 93 is at column 9 of row 4, just left
  // of the buttons.
  int column = 1, row = 0;
  for (int i = 1; i < kCyrCellCount; ++i) {
    QLabel* cell = MakeCell(i);
    cell->setFont(font);
    PlaceTwips(cell, column * kCyrCellWidth, row * kCyrCellHeight, kCyrCellWidth, kCyrCellHeight);
    cell->setText(OneCode(kCellCodes[i], cellPage_));
    // Qt keeps a child hidden when it is added to a window already on screen, so each cell is
    // shown explicitly.
    cell->show();
    ch_[i] = cell;
    // Raised only after the slot is filled, so loops bounded by cellCount_ never meet a null
    // label.
    cellCount_ = i + 1;
    if (++column == kCyrColumns) {
      column = 0;
      ++row;
    }
  }
  platform::SetOuterGeometry(this, 0, 0, kCyrWidth, kCyrHeight);
}

// Gives 0 for an index outside the table; no cell has that code.
std::uint8_t Cyr::CellCode(int i) {
  return i >= 0 && i < kCyrCellCount ? kCellCodes[i] : 0;
}

QLabel* Cyr::ch(int i) const {
  return i >= 0 && i < cellCount_ ? ch_[i] : nullptr;
}

// Tests the position against each label's own rectangle, because Qt delivers a release to the
// label that took the press even when the pointer has left it.
int Cyr::CellAt(const QPoint& globalPos) const {
  for (int i = 0; i < cellCount_; ++i)
    if (ch_[i]->rect().contains(ch_[i]->mapFromGlobal(globalPos))) return i;
  return -1;
}

// Navy stays in the palette after release but is painted only while the background fill is on, so
// switching the fill off ends the highlight.
void Cyr::SetPressed(QLabel* cell, bool pressed) {
  QPalette pal = cell->palette();
  pal.setColor(QPalette::Window, kNavy);
  pal.setColor(QPalette::WindowText, pressed ? kWhite : QApplication::palette().color(QPalette::WindowText));
  cell->setPalette(pal);
  cell->setAutoFillBackground(pressed);
}

// Consumes presses and releases on cells, so the labels never handle them. While one button is
// held, a press of another is ignored. A double click arrives as press, release, double click,
// release, and so types the character twice.
bool Cyr::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseButtonDblClick)
    return QWidget::eventFilter(watched, event);
  for (int i = 0; i < cellCount_; ++i) {
    if (watched != ch_[i]) continue;
    auto* e = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonRelease)
      onChMouseUp(e->globalPosition().toPoint(), e->button());
    else if (pressed_ < 0) {
      // A double click is a second press of the same cell.
      pressedButton_ = e->button();
      onChMouseDown(i);
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void Cyr::onChMouseDown(int i) {
  pressed_ = i;
  SetPressed(ch_[i], true);
}

void Cyr::onChMouseUp(const QPoint& globalPos, Qt::MouseButton button) {
  // The release belongs to the pressed cell, wherever it is delivered.
  if (pressed_ < 0 || button != pressedButton_) return;
  // The pressed state and highlight are cleared before the checks below, so a release outside the
  // cell or of a button other than the left still resets them, and typing nothing leaves no cell
  // marked.
  const int pressed = std::exchange(pressed_, -1);
  pressedButton_ = Qt::NoButton;
  SetPressed(ch_[pressed], false);
  if (button != Qt::LeftButton || CellAt(globalPos) != pressed) return;
  const CyrTarget target = host_.wordBox ? host_.wordBox() : CyrTarget{};
  if (!target.box) return;
  // Appended as the box's own code page shows the cell's code; the text
  // already there is kept as it stands.
  target.box->setText(target.box->text() + OneCode(kCellCodes[pressed], target.page));
}

// Focus goes to the main window first and then to the box. Without a box the main window is still
// activated, but no key is sent.
void Cyr::onCommand1Click() {
  const CyrTarget target = host_.wordBox ? host_.wordBox() : CyrTarget{};
  if (host_.focusMainWindow) host_.focusMainWindow();
  if (!target.box) return;
  target.box->setFocus(Qt::OtherFocusReason);
  // The key the word box would get from the keyboard: its own key handling
  // (the lookup) runs on it.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  // sendEvent delivers synchronously and does not take ownership, so the event can live on the
  // stack.
  QApplication::sendEvent(target.box, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QApplication::sendEvent(target.box, &release);
}

// Removes from the end of the text, wherever the cursor stands: "ab" becomes "a".
void Cyr::onCommand2Click() {
  const CyrTarget target = host_.wordBox ? host_.wordBox() : CyrTarget{};
  if (!target.box) return;
  QString t = target.box->text();
  if (t.isEmpty()) return;
  // One character, also when it is a surrogate pair.
  t.chop(t.size() >= 2 && t.back().isLowSurrogate() && t.at(t.size() - 2).isHighSurrogate() ? 2 : 1);
  target.box->setText(t);
}

void Cyr::onCommand4Click() {
  const CyrTarget target = host_.wordBox ? host_.wordBox() : CyrTarget{};
  if (target.box) target.box->setText(QString());
}

// Hides the window without destroying it, so the cells and loaded_ survive and the next ShowTable
// skips set-up.
void Cyr::onCommand3Click() {
  hide();
  if (host_.focusMainWindow) host_.focusMainWindow();
}

void Cyr::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // The fixed double border of the window, drawn inside its edges.
  QPainter p(this);
  const QRect r = rect();
  p.setPen(Qt::white);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  // Drawn after the white lines, so grey wins at the two corners they share, top right and bottom
  // left.
  p.setPen(QColor(128, 128, 128));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
  p.setPen(Qt::black);
  // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and height, hence
  // -2. In a window 100 pixels wide the adjusted width is 97 and the frame runs from x = 1 to 98,
  // just inside the outer lines at 0 and 99.
  p.drawRect(r.adjusted(1, 1, -2, -2));
}

}  // namespace forms
