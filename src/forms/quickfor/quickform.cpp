// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/quickfor/quickform.h"

#include "forms/pictures.h"
#include "platform/qt/outer_geometry.h"
#include "platform/qt/twips.h"
#include "text/uitexts.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace forms {
namespace {

// Two columns of radio buttons edit a pair of language numbers that belong to the owner, and a red
// line joins the chosen options. A click, or SelectSource and SelectDest, ends in the same click
// handlers, which write the owner's setting through a reference and move one end of dline_; the
// next paint draws it. Positions stay in twips until they are placed or painted. OK hides the
// window and calls the owner's handler, with no settings left to save.
const QColor kLightGrey(192, 192, 192);
const QColor kRed(255, 0, 0);

// The window's outer geometry and the controls, twips.
constexpr int kLeft = 630, kTop = 1845, kWidth = 6615, kHeight = 4200;
constexpr int kFrameTop = 480, kFrameWidth = 2295, kFrameHeight = 2775;
constexpr int kSFrameLeft = 720, kDFrameLeft = 3600;
constexpr int kOptionTop = 480, kOptionStep = 360, kOptionHeight = 255;
constexpr int kSrcLangLeft = 240, kSrcLangWidth = 1815;
constexpr int kDestLangLeft = 360, kDestLangWidth = 1455;
// dline as designed; only the y of each end moves.
constexpr int kLineX1 = 3000, kLineY1 = 1080, kLineX2 = 3600, kLineY2 = 1440;

// Indexed by option, so the entry at i belongs to language i + 1: "Swedish" at 2 is language 3.
const char* const kDesignLanguageNames[kQuickLanguageCount] = {"Finnish", "English", "Swedish",
                                                               "German",  "Estonia", "Russia"};

int PxX(int twips) {
  return platform::TwipsToPixelsX(twips);
}
int PxY(int twips) {
  return platform::TwipsToPixelsY(twips);
}

using platform::PlaceTwips;

// A child widget normally lets its parent show through; auto-fill makes it paint the Window colour
// itself. The Button role covers styles that draw controls from that colour.
void SetBackground(QWidget* w, const QColor& colour) {
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, colour);
  pal.setColor(QPalette::Button, colour);
  w->setPalette(pal);
}

// The y of an option's middle, as the line's end takes it: frame top plus
// option top plus half the option's height (integer division).
int OptionMiddle(int i) {
  // Options are placed relative to their frame but the line relative to the window, hence the
  // added kFrameTop. Option 0 gives 480 + 480 + 0 + 127 = 1087, and option 5 gives 2887.
  return kFrameTop + kOptionTop + kOptionStep * i + kOptionHeight / 2;
}

// Guards the array indexing in SelectSource and SelectDest; a language number of 0 turned into an
// option index would be -1 and is refused.
bool ValidOption(int i) {
  return i >= 0 && i < kQuickLanguageCount;
}

}  // namespace

// Neither setting is read or written here, so the options checked at first need not match them
// until SelectSource and SelectDest are called.
QuickForm::QuickForm(std::int16_t& qtSource, std::int16_t& qtDest, QWidget* parent)
    : QWidget(parent, Qt::Window), qtSource_(qtSource), qtDest_(qtDest) {
  setObjectName(QStringLiteral("QuickForm"));
  setWindowTitle(QStringLiteral("Glance"));
  setWindowIcon(QIcon(SmileyPicture()));
  SetBackground(this, kLightGrey);
  createControls();
  platform::SetOuterGeometry(this, kLeft, kTop, kWidth, kHeight);
}

QuickForm::~QuickForm() = default;

void QuickForm::createControls() {
  dline_ = QLine(kLineX1, kLineY1, kLineX2, kLineY2);

  const auto frame = [this](const char* name, const char* caption, int left) {
    auto* f = new QGroupBox(QString::fromUtf8(caption), this);
    f->setObjectName(QString::fromUtf8(name));
    SetBackground(f, kLightGrey);
    PlaceTwips(f, left, kFrameTop, kFrameWidth, kFrameHeight);
    return f;
  };
  sFrame_ = frame("sFrame", "Source language", kSFrameLeft);
  dFrame_ = frame("dFrame", "Destination language", kDFrameLeft);

  for (int i = 0; i < kQuickLanguageCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const QString caption = QString::fromUtf8(kDesignLanguageNames[i]);
    // The frame as parent matters: radio buttons exclude each other only among siblings, so the
    // two columns keep separate selections.
    srcLang_[k] = new QRadioButton(caption, sFrame_);
    srcLang_[k]->setObjectName(QStringLiteral("SrcLang%1").arg(i));
    SetBackground(srcLang_[k], kLightGrey);
    PlaceTwips(srcLang_[k], kSrcLangLeft, kOptionTop + kOptionStep * i, kSrcLangWidth, kOptionHeight);
    destLang_[k] = new QRadioButton(caption, dFrame_);
    destLang_[k]->setObjectName(QStringLiteral("DestLang%1").arg(i));
    SetBackground(destLang_[k], kLightGrey);
    PlaceTwips(destLang_[k], kDestLangLeft, kOptionTop + kOptionStep * i, kDestLangWidth, kOptionHeight);
  }
  // Selected in the design; the line keeps its designed ends until an
  // option is chosen. A click (or an arrow key, which clicks the next option)
  // runs the handler, also on the option already selected.
  srcLang_[0]->setChecked(true);
  destLang_[1]->setChecked(true);
  for (int i = 0; i < kQuickLanguageCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    connect(srcLang_[k], &QRadioButton::clicked, this, [this, i] { onSrcLangClick(i); });
    connect(destLang_[k], &QRadioButton::clicked, this, [this, i] { onDestLangClick(i); });
  }

  command2_ = new QPushButton(QStringLiteral("&Ok"), this);
  command2_->setObjectName(QStringLiteral("Command2"));
  // Qt acts on a default button only inside a QDialog; in this plain QWidget, keyPressEvent
  // supplies the Enter behaviour.
  command2_->setDefault(true);
  PlaceTwips(command2_, 2640, 3480, 1335, 375);
  connect(command2_, &QPushButton::clicked, this, [this] { onCommand2Click(); });

  // Tab order 0 to 14.
  QWidget* order[] = {command2_,    srcLang_[0],  destLang_[0], destLang_[1], destLang_[2],
                      destLang_[3], destLang_[4], srcLang_[1],  srcLang_[2],  srcLang_[3],
                      srcLang_[4],  srcLang_[5],  destLang_[5]};
  for (std::size_t k = 0; k + 1 < std::size(order); ++k) setTabOrder(order[k], order[k + 1]);
}

void QuickForm::SetCaptions() {
  sFrame_->setTitle(QString::fromUtf8(text::ui::kSourceFrame));
  dFrame_->setTitle(QString::fromUtf8(text::ui::kDestFrame));
  for (int i = 0; i < kQuickLanguageCount; ++i) {
    const QString caption = QString::fromUtf8(text::ui::kLanguageNames[i]);
    srcLang_[static_cast<std::size_t>(i)]->setText(caption);
    destLang_[static_cast<std::size_t>(i)]->setText(caption);
  }
}

void QuickForm::SelectSource(int i) {
  if (!ValidOption(i)) return;
  // setChecked does not emit clicked, so the handler has to be called directly to update the
  // setting and the line.
  srcLang_[static_cast<std::size_t>(i)]->setChecked(true);
  onSrcLangClick(i);
}

void QuickForm::SelectDest(int i) {
  if (!ValidOption(i)) return;
  destLang_[static_cast<std::size_t>(i)]->setChecked(true);
  onDestLangClick(i);
}

void QuickForm::Open() {
  // show does nothing for a window already visible, so raise and activateWindow are what bring it
  // forward then.
  show();
  raise();
  activateWindow();
}

void QuickForm::onSrcLangClick(int i) {
  // Options count from 0 and languages from 1: option 3 stores 4 and moves the line's left end to
  // y 2167, leaving its x alone.
  qtSource_ = static_cast<std::int16_t>(i + 1);
  dline_.setP1(QPoint(dline_.x1(), OptionMiddle(i)));
  update();
}

void QuickForm::onDestLangClick(int i) {
  qtDest_ = static_cast<std::int16_t>(i + 1);
  dline_.setP2(QPoint(dline_.x2(), OptionMiddle(i)));
  update();
}

void QuickForm::onCommand2Click() {
  // Hidden first, so the handler can pass the focus on with this window already gone. The handler
  // may be unset, and calling an empty std::function would throw.
  hide();
  if (onOk_) onOk_();
}

void QuickForm::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // Drawn on the window itself, under the frames, as a line control is.
  QPainter painter(this);
  painter.setPen(QPen(kRed, 1));
  // Child widgets paint after their parent: the source frame reaches x 720 + 2295 = 3015, so it
  // covers the line's first 15 twips from 3000.
  painter.drawLine(PxX(dline_.x1()), PxY(dline_.y1()), PxX(dline_.x2()), PxY(dline_.y2()));
}

void QuickForm::keyPressEvent(QKeyEvent* event) {
  // Enter anywhere in the window presses the default button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Going through click emits clicked, so Enter follows the same path as the mouse and does
    // nothing while the button is disabled.
    command2_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace forms
