// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/crewlogo/crewlogo.h"

#include "platform/qt/outer_geometry.h"
#include "platform/qt/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace forms {
namespace {

const QColor kWhite(255, 255, 255);
const QColor kGrey(128, 128, 128);
const QColor kYellow(255, 255, 0);
const QColor kGreen(0, 255, 0);

// Place and height of the button in twips. Only the left edge changes once the window is up.
constexpr int kBatLeft = 2280;
constexpr int kBatTop = 2520;
constexpr int kBatHeight = 372;

// The credit lines, each within the part of its label that lies inside the
// window, in the window's fonts.
constexpr const char* kMaker = "Polyglotta team";
constexpr const char* kThanks = "Thanks to FreeDict/WikDict, Wiktionary (CC BY-SA 3.0) and Unicode CLDR";
constexpr const char* kProgrammer = "Program: the Polyglotta team";
constexpr const char* kDictionary = "Open Multilingual Wordnet and WordNet";

using platform::PlaceTwips;

// Takes the size as a fraction because 8.25 and 9.75 points are in use, which an integer point
// size couldn't hold.
QFont Font(const char* face, double points, bool bold) {
  QFont f(QString::fromUtf8(face));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, const QColor& colour,
                  const QFont& font) {
  // The parent owns the label and deletes it, so the pointers kept in CrewLogo are never deleted
  // by hand.
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setFont(font);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, colour);
  label->setPalette(pal);
  // Clicks on the labels count as clicks on the window's background.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

CrewLogo::CrewLogo(CrewLogoHost host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), host_(std::move(host)) {
  setObjectName(QStringLiteral("CrewLogo"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  createControls();
  resize(platform::TwipsToPixelsX(kCrewLogoWidth), platform::TwipsToPixelsY(kCrewLogoHeight));
  // The timer is only set up here; onActivated starts it and hideEvent stops it.
  slide_ = new QTimer(this);
  slide_->setObjectName(QStringLiteral("slide"));
  slide_->setInterval(kBatIntervalMs);
  connect(slide_, &QTimer::timeout, this, &CrewLogo::SlideStep);
}

CrewLogo::~CrewLogo() = default;

void CrewLogo::createControls() {
  const QFont title = Font("Times New Roman", 24, true);
  // The grey copy lies under the white one, 72 twips to the right and 36 lower.
  label2_ = MakeLabel(this, "Label2", kMaker, kGrey, title);
  PlaceTwips(label2_, 1116, 240, 3612, 1092);
  label1_ = MakeLabel(this, "Label1", kMaker, kWhite, title);
  PlaceTwips(label1_, 1044, 204, 3612, 1092);
  label3_ = MakeLabel(this, "Label3", kThanks, kYellow, Font("MS Sans Serif", 8.25, true));
  label3_->setWordWrap(true);
  PlaceTwips(label3_, 840, 840, 3852, 492);
  label4_ = MakeLabel(this, "Label4", kProgrammer, kGreen, Font("Courier", 9.75, false));
  PlaceTwips(label4_, 1440, 1560, 4092, 252);
  label5_ = MakeLabel(this, "Label5", kDictionary, kGreen, Font("Courier", 9.75, false));
  PlaceTwips(label5_, 840, 1800, 5292, 252);

  bat_ = new QPushButton(QStringLiteral("&OK"), this);
  bat_->setObjectName(QStringLiteral("bat"));
  bat_->setDefault(true);
  // position_ holds the left edge in twips and must agree with where the button is placed.
  position_ = kBatLeft;
  PlaceTwips(bat_, kBatLeft, kBatTop, kBatWidth, kBatHeight);
  connect(bat_, &QPushButton::clicked, this, &CrewLogo::onBatClick);
}

// Doesn't start the slide itself: activating the window leads through changeEvent to onActivated,
// which does.
void CrewLogo::ShowCredits() {
  show();
  raise();
  activateWindow();
  bat_->setFocus(Qt::ActiveWindowFocusReason);
}

void CrewLogo::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // ActivationChange also comes when the window loses activation, hence the second test.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) onActivated();
}

void CrewLogo::onActivated() {
  if (const QScreen* s = screen()) {
    const int screenWidth = platform::PixelsToTwipsX(s->geometry().width());
    const int screenHeight = platform::PixelsToTwipsY(s->geometry().height());
    platform::SetOuterGeometry(this, screenWidth / 2 - kCrewLogoWidth / 2,
                               screenHeight / 2 - kCrewLogoHeight / 2, kCrewLogoWidth, kCrewLogoHeight);
  }
  // Only the first activation finds 0 here, so the button sets out to the left. Later ones keep
  // the sign that SlideStep left.
  if (step_ == 0) step_ = -kBatStep;
  position_ = platform::PixelsToTwipsX(bat_->x());
  // A running slide goes on as it is: a second activation does not add speed.
  if (!slide_->isActive()) slide_->start();
}

void CrewLogo::SlideStep() {
  // The sum is kept in twips and only the result is turned into pixels, so rounding doesn't add up
  // from step to step.
  position_ += step_;
  // The right limit is 5775 - 1092 = 4683. From 4680 a step of 15 leads to 4695, which turns the
  // step; the next one gives 4680, within the limit again, so it isn't turned twice. The same
  // happens on the left with -15 and then 0.
  if (position_ < 0 || position_ > kCrewLogoWidth - kBatWidth) step_ = -step_;
  bat_->move(platform::TwipsToPixelsX(position_), bat_->y());
}

void CrewLogo::hideEvent(QHideEvent* event) {
  // Stops the timer however the window comes to be hidden. step_ is left alone, and the next
  // activation needs it.
  slide_->stop();
  QWidget::hideEvent(event);
}

void CrewLogo::keyPressEvent(QKeyEvent* event) {
  // Enter presses the default button also while no control has the focus.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // A default button answers Enter by itself only in a QDialog, and this is a plain QWidget.
    // click() sends the clicked signal, so closing runs through onBatClick as with the mouse.
    bat_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CrewLogo::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    onFormClick();
    return;
  }
  QWidget::mousePressEvent(event);
}

void CrewLogo::onBatClick() {
  // The window is hidden before the host is told, so it is out of the way when the focus moves on.
  // An empty closed is allowed and skipped, as calling an empty std::function would throw.
  hide();
  if (host_.closed) host_.closed();
}

void CrewLogo::onFormClick() {
  hide();
  if (host_.closed) host_.closed();
}

void CrewLogo::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // The fixed double border of the window, drawn inside its edges.
  QPainter p(this);
  p.setPen(kGrey);
  // drawRect with a thin pen covers one pixel more than the given width and height, so the right
  // and bottom edges are drawn in by one. At 385 pixels wide, the outer lines fall on columns 0
  // and 384, the inner ones on 2 and 382.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.drawRect(rect().adjusted(2, 2, -3, -3));
}

}  // namespace forms
