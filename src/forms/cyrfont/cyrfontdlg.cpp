// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/cyrfont/cyrfontdlg.h"

#include "forms/widget_text.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_frame.h"
#include "platform/qt/window_pos.h"
#include "text/codepage.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <optional>

namespace forms {
namespace {

// The dialog's texts: the built-in captions, and those it takes when it is
// first loaded.
constexpr const char* kCaption = "Cyrillic Font";
// The title of the platform's font-selection dialog opened by Select.
constexpr const char* kFontDialogTitle = "Cyrillic Font";
constexpr const char* kLabel1Design =
    "A default cyrillic font, 'Zarya', is delivered with the program. If you want to use another Russian "
    "font, press 'Select'";
constexpr const char* kLabel1 =
    "En förutsatt cyrillisk font, 'Zarya', är levererad med programmet. Om Du vill använda en annan rysk "
    "font, tryck på 'Välj'";
constexpr const char* kSelectDesign = "&Select...";
constexpr const char* kSelect = "&Välj...";
constexpr const char* kDefaultDesign = "&Default";
constexpr const char* kDefault = "&Grundvärde";
constexpr const char* kOk = "&Ok";
constexpr const char* kCancelDesign = "&Cancel";
constexpr const char* kCancel = "&Avbryt";

constexpr int kPanelCount = 4;

const QColor kLightGrey(192, 192, 192);
const QColor kGrey(128, 128, 128);
const QColor kWhite(255, 255, 255);

using platform::PlaceTwips;

QString Utf8(const char* s) {
  return QString::fromUtf8(s);
}

QFont SansSerif(double points) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(points);
  f.setBold(true);
  return f;
}

}  // namespace

CyrFontDlg::CyrFontDlg(platform::Dialogs& dialogs, std::string& cyrFontName, Host host, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), cyrFontName_(cyrFontName), host_(std::move(host)) {
  setObjectName(QStringLiteral("cyrfontdlg"));
  // A title bar only: no control menu, no minimize or maximize button.
  platform::SetCaptionOnlyFrame(this);
  setWindowTitle(Utf8(kCaption));
  setModal(false);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kLightGrey);
  setPalette(pal);
  setFont(SansSerif(8.25));
  createControls();
  // Fixed from the start, so that the window manager frames it as a window
  // that cannot be resized; the client size follows once the frame is known.
  setFixedSize(OuterSize());
  CentreOnScreen();
}

CyrFontDlg::~CyrFontDlg() = default;

void CyrFontDlg::createControls() {
  label1_ = new QLabel(Utf8(kLabel1Design), this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setWordWrap(true);
  label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PlaceTwips(label1_, 540, 180, 5955, 675);

  labFname_ = new QLabel(this);
  labFname_->setObjectName(QStringLiteral("labFname"));
  labFname_->setFrameStyle(QFrame::Box | QFrame::Plain);
  labFname_->setLineWidth(1);
  labFname_->setAlignment(Qt::AlignCenter);
  labFname_->setFont(SansSerif(9.75));
  labFname_->setAutoFillBackground(true);
  QPalette pal = labFname_->palette();
  pal.setColor(QPalette::Window, kGrey);
  pal.setColor(QPalette::WindowText, kWhite);
  labFname_->setPalette(pal);
  PlaceTwips(labFname_, 1440, 1200, 3075, 255);

  auto button = [this](const char* name, const char* caption, int left, int top, int width, int height) {
    auto* b = new QPushButton(Utf8(caption), this);
    b->setObjectName(Utf8(name));
    PlaceTwips(b, left, top, width, height);
    return b;
  };
  command1_ = button("Command1", kSelectDesign, 5220, 960, 1455, 315);
  command2_ = button("Command2", kDefaultDesign, 5220, 1500, 1455, 315);
  command3_ = button("Command3", kOk, 2040, 2160, 1035, 435);
  command4_ = button("Command4", kCancelDesign, 3780, 2160, 1035, 435);
  command3_->setDefault(true);

  // Label1 and labFname take no focus; of the rest the order is theirs.
  setTabOrder(command1_, command4_);
  setTabOrder(command4_, command2_);
  setTabOrder(command2_, command3_);

  connect(command1_, &QPushButton::clicked, this, [this] { onCommand1Click(); });
  connect(command2_, &QPushButton::clicked, this, [this] { onCommand2Click(); });
  connect(command3_, &QPushButton::clicked, this, [this] { onCommand3Click(); });
  connect(command4_, &QPushButton::clicked, this, [this] { onCommand4Click(); });
}

void CyrFontDlg::Load() {
  if (loaded_) return;
  loaded_ = true;
  SetPending(cyrFontName_);
  label1_->setText(Utf8(kLabel1));
  command4_->setText(Utf8(kCancel));
  command1_->setText(Utf8(kSelect));
  command2_->setText(Utf8(kDefault));
}

std::string CyrFontDlg::PendingFontName() const {
  return FromWidgetText(labFname_->text());
}

void CyrFontDlg::SetPending(const std::string& codes) {
  labFname_->setText(ToWidgetText(codes));
}

QSize CyrFontDlg::OuterSize() {
  return {platform::TwipsToPixelsX(kWidth), platform::TwipsToPixelsY(kHeight)};
}

void CyrFontDlg::FitToOuterSize() {
  const QSize margins = frameGeometry().size() - geometry().size();
  const QSize client = OuterSize() - margins;
  if (client != size()) setFixedSize(client);
}

void CyrFontDlg::CentreOnScreen() {
  FitToOuterSize();
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect s = screen->geometry();
  const QSize outer = OuterSize();
  // move() places the frame's top-left corner.
  move(s.left() + s.width() / 2 - outer.width() / 2, s.top() + s.height() / 2 - outer.height() / 2);
}

void CyrFontDlg::GiveBackTopmost() {
  if (host_.alwaysOnTop && host_.alwaysOnTop() && host_.mainWindow)
    platform::SetWindowPos(host_.mainWindow(), platform::HWND_TOPMOST, 0, 0, 0, 0,
                           platform::SWP_NOMOVE | platform::SWP_NOSIZE);
}

void CyrFontDlg::showEvent(QShowEvent* event) {
  Load();
  QDialog::showEvent(event);
}

void CyrFontDlg::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) CentreOnScreen();
}

void CyrFontDlg::keyPressEvent(QKeyEvent* event) {
  // Escape does nothing here; Enter still presses the default button.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CyrFontDlg::closeEvent(QCloseEvent* event) {
  // There is no close button, but a window manager can still close the
  // window; that counts as Cancel, so the main window gets its topmost
  // state and the focus back.
  event->ignore();
  if (isVisible()) onCommand4Click();
}

void CyrFontDlg::onCommand1Click() {
  const std::optional<std::string> chosen = dialogs_.ChooseFont(
      this, text::CodesToUtf8(cyrFontName_, text::CodePage::Western1252), kFontDialogTitle);
  // A cancelled dialog leaves its preset, the setting, as its face name; so
  // does one that names no face at all.
  if (chosen && !chosen->empty())
    labFname_->setText(QString::fromUtf8(chosen->c_str()));
  else
    SetPending(cyrFontName_);
}

void CyrFontDlg::onCommand2Click() {
  SetPending(kDefaultCyrFontName);
}

void CyrFontDlg::onCommand3Click() {
  cyrFontName_ = PendingFontName();
  hide();
  if (host_.focusMainWindow) host_.focusMainWindow();
  GiveBackTopmost();
  if (!host_.panelLanguage || !host_.applyCyrillicFont) return;
  for (int panel = 1; panel <= kPanelCount; ++panel)
    if (host_.panelLanguage(panel) == text::kRussian) host_.applyCyrillicFont(panel);
}

void CyrFontDlg::onCommand4Click() {
  hide();
  if (host_.focusMainWindow) host_.focusMainWindow();
  GiveBackTopmost();
}

}  // namespace forms
