// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/logo/logo.h"

#include "forms/pictures.h"
#include "platform/qt/outer_geometry.h"
#include "platform/qt/twips.h"
#include "text/uitexts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <cstring>
#include <utility>

namespace forms {
namespace {

// Builds a frameless navy window out of labels and one button, sized in twips and centred once by
// the constructor. Key presses on the window and on its button pass through one event filter,
// which counts letters of a hidden set in keyCount_. Four in a row call the host's showCredits,
// while OK or Enter calls closed; either way the box is hidden, not destroyed, and can be shown
// again. The constructor must set the font before createControls(), which reads it.
const QColor kNavy(0, 0, 128);
const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);
const QColor kGreen(0, 255, 0);
const QColor kLightGrey(192, 192, 192);

// The notice and the three lines under it.
constexpr const char* kNotice[4] = {
    "\xC2\xA9 2026 the Polyglotta team",
    "Free software",
    "Made for Linux",
    "Qt 6 and SQLite",
};

using platform::PlaceTwips;

QFont Font(const char* face, double points, bool bold, bool italic = false) {
  QFont f(QString::fromUtf8(face));
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

// The parent owns the label, so Logo's label pointers need no delete. The colour goes in as
// WindowText, the palette role a QLabel draws its text with.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, const QColor& colour,
                  const QFont& font, Qt::Alignment alignment) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QString::fromUtf8(name));
  label->setFont(font);
  label->setAlignment(alignment);
  QPalette pal = label->palette();
  pal.setColor(QPalette::WindowText, colour);
  label->setPalette(pal);
  return label;
}

}  // namespace

Logo::Logo(LogoHost host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), host_(std::move(host)) {
  setObjectName(QStringLiteral("Logo"));
  setWindowTitle(QString::fromUtf8(text::ui::kTitle));
  setWindowIcon(QIcon(LaughingSmileyPicture()));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kNavy);
  setPalette(pal);
  setFont(Font("MS Sans Serif", 8.25, true));
  createControls();
  // The box filters its own events too, so keys are counted while the button lacks the focus.
  installEventFilter(this);
  CentreOnScreen();
}

Logo::~Logo() = default;

void Logo::createControls() {
  const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
  const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
  title_ = MakeLabel(this, "Title", text::ui::kTitle, kYellow, Font("Arial", 24, true, true), centred);
  PlaceTwips(title_, 1530, 375, 3945, 735);
  label2_ = MakeLabel(this, "Label2", "v3.1", kWhite, Font("MS Sans Serif", 8.25, true), left);
  PlaceTwips(label2_, 3240, 1200, 1095, 255);
  // Stays empty until SetDictionaryOpened() fills it.
  versionName_ = MakeLabel(this, "versionName", "", kGreen, Font("Arial", 13.5, true), centred);
  PlaceTwips(versionName_, 2400, 1680, 2175, 495);

  struct Place {
    int left, top, width;
  };
  // In twips, index for index with kNotice.
  constexpr Place places[4] = {
      {1920, 2520, 3135}, {2520, 2880, 2115}, {2520, 3120, 2040}, {2520, 3360, 2040}};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Label3" + std::to_string(i);
    label3_[i] = MakeLabel(this, name.c_str(), kNotice[i], kLightGrey, font(), centred);
    PlaceTwips(label3_[i], places[i].left, places[i].top, places[i].width, 255);
  }

  command1_ = new QPushButton(QStringLiteral("&Ok"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  // This window is no QDialog, so nothing routes Enter to the default button from elsewhere;
  // keyPressEvent() does that.
  command1_->setDefault(true);
  PlaceTwips(command1_, 2880, 3960, 1455, 375);
  command1_->installEventFilter(this);
  connect(command1_, &QPushButton::clicked, this, &Logo::onCommand1Click);
}

void Logo::CentreOnScreen() {
  const QScreen* s = screen();
  // Without a screen the box keeps its default size as well as its position.
  if (!s) return;
  const int screenWidth = platform::PixelsToTwipsX(s->geometry().width());
  const int screenHeight = platform::PixelsToTwipsY(s->geometry().height());
  // Half the screen less half the box: a screen 28800 twips wide gives 14400 - 3592 = 10808 for
  // the left edge.
  platform::SetOuterGeometry(this, screenWidth / 2 - kLogoWidth / 2, screenHeight / 2 - kLogoHeight / 2,
                             kLogoWidth, kLogoHeight);
}

void Logo::SetDictionaryOpened() {
  versionName_->setText(QString::fromUtf8(text::ui::kVersionPro));
}

void Logo::ShowAbout() {
  show();
  raise();
  activateWindow();
  command1_->setFocus(Qt::ActiveWindowFocusReason);
}

// The type is tested before the cast to QKeyEvent. A counted letter returns true and goes no
// further, so a press on the button is not counted again at the box.
bool Logo::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == this || watched == command1_))
    return onFormKeyPress(static_cast<QKeyEvent*>(event));
  return QWidget::eventFilter(watched, event);
}

bool Logo::onFormKeyPress(QKeyEvent* event) {
  const QString t = event->text();
  if (t.isEmpty()) return false;
  const QChar upper = t.at(0).toUpper();
  // strchr also finds the terminating zero, so character 0 is ruled out first. The 0x80 limit
  // stops the narrowing cast from turning U+015A into 0x5A, which is "Z".
  const bool inSet = upper.unicode() < 0x80 && upper.unicode() != 0 &&
                     std::strchr(kCreditsKeys, static_cast<char>(upper.unicode())) != nullptr;
  if (!inSet) {
    keyCount_ = 0;
    return false;
  }
  // Z, z, Q, J counts 1, 2, 3, 4 and opens the credits; Z, Q, A ends at 0. The closed callback is
  // not called on this path.
  if (++keyCount_ == 4) {
    keyCount_ = 0;
    if (host_.showCredits) host_.showCredits();
    hide();
  }
  return true;
}

void Logo::keyPressEvent(QKeyEvent* event) {
  // Enter presses the default button also while no control has the focus.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    command1_->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void Logo::onCommand1Click() {
  hide();
  // Calling an empty std::function throws, hence the test.
  if (host_.closed) host_.closed();
}

void Logo::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // The fixed double border of the window, drawn inside its edges.
  QPainter p(this);
  p.setPen(kLightGrey);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(Qt::black);
  // drawRect reaches one pixel past the given width and height. In a box 100 pixels wide the grey
  // lines fall on columns 0 and 99, the black ones on 2 and 97, with one navy pixel between.
  p.drawRect(rect().adjusted(2, 2, -3, -3));
}

}  // namespace forms
