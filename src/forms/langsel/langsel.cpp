// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/langsel/langsel.h"

#include "forms/pictures.h"
#include "platform/qt/twips.h"
#include "platform/qt/window_pos.h"
#include "text/uitexts.h"

#include <QDrag>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace forms {
namespace {

const QColor kFormBlue(0, 0, 255);
const QColor kCyan(0, 255, 255);

constexpr int kSelflagLeft[Langsel::kFlagCount] = {360, 1260, 2160, 3060, 3960, 4800};
constexpr int kSelflagTop = 240;
constexpr int kSelflagWidth = 975;
constexpr int kSelflagHeight = 540;

using platform::PlaceTwips;

QString Tag(int k) {
  return QStringLiteral("sel") + QString::number(k + 1);
}

void RunDragToItsEnd(QDrag& drag) {
  drag.exec(Qt::CopyAction);
}

}  // namespace

Langsel::Langsel(Host host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      host_(std::move(host)),
      runDrag_(RunDragToItsEnd) {
  setObjectName(QStringLiteral("langsel"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kFormBlue);
  setPalette(pal);
  setFixedSize(platform::TwipsToPixelsX(kWidth), platform::TwipsToPixelsY(kHeight));
  setMouseTracking(true);
  createControls();
  Load();
}

Langsel::~Langsel() = default;

void Langsel::createControls() {
  for (int k = 0; k < kFlagCount; ++k) {
    QLabel* flag = new QLabel(this);
    flag->setObjectName(QStringLiteral("selflag") + QString::number(k));
    flag->setProperty("Tag", Tag(k));
    flag->setFrameShape(QFrame::NoFrame);
    flag->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    flag->setPixmap(FlagPicture(k + 1));
    flag->setMouseTracking(true);
    flag->installEventFilter(this);
    PlaceTwips(flag, kSelflagLeft[k], kSelflagTop, kSelflagWidth, kSelflagHeight);
    selflag_[k] = flag;
  }

  label1_ = new QLabel(this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSizeF(8.25);
  font.setBold(true);
  label1_->setFont(font);
  QPalette pal = label1_->palette();
  pal.setColor(QPalette::WindowText, kCyan);
  label1_->setPalette(pal);
  // The label reaches below the window's bottom edge, as it always has; its
  // text is drawn from the top, so the name stays readable.
  PlaceTwips(label1_, 2040, 840, 1692, 252);
  // Pointer moves over the label are its own: without mouse tracking it
  // takes them and they do not reach the background.
}

void Langsel::Load() {
  if (loaded_) return;
  loaded_ = true;
  for (int n = 1; n <= kFlagCount; ++n) names_[n] = QString::fromUtf8(text::ui::kLanguageNames[n - 1]);
  label1_->setText(QString());
}

QLabel* Langsel::selflag(int k) const {
  return k >= 0 && k < kFlagCount ? selflag_[k] : nullptr;
}

QPixmap Langsel::Picture(int k) const {
  if (k < 0 || k >= kFlagCount) return {};
  return selflag_[k]->pixmap();
}

std::optional<int> Langsel::FlagDropLanguage(const QMimeData* data) {
  if (!data || !data->hasFormat(QString::fromLatin1(kFlagMimeType))) return std::nullopt;
  const QByteArray tag = data->data(QString::fromLatin1(kFlagMimeType));
  if (!tag.startsWith("sel")) return std::nullopt;
  const char last = tag.back();
  if (last < '1' || last > '6') return std::nullopt;
  return last - '0';
}

QPixmap Langsel::FlagDropPicture(const QMimeData* data) {
  const std::optional<int> language = FlagDropLanguage(data);
  if (!language) return {};
  if (data->hasImage()) {
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (!image.isNull()) return QPixmap::fromImage(image);
  }
  return FlagPicture(*language);
}

bool Langsel::eventFilter(QObject* watched, QEvent* event) {
  for (int k = 0; k < kFlagCount; ++k) {
    if (watched != selflag_[k]) continue;
    switch (event->type()) {
      case QEvent::MouseMove:
        onSelflagMouseMove(k);
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        onSelflagMouseDown(k, static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
      default:
        return false;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void Langsel::mouseMoveEvent(QMouseEvent* event) {
  onFormMouseMove();
  event->accept();
}

void Langsel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) onDeactivate();
}

void Langsel::onSelflagMouseMove(int k) {
  label1_->setText(names_[k + 1]);
}

void Langsel::onFormMouseMove() {
  label1_->setText(QString());
}

void Langsel::onSelflagMouseDown(int k, const QPoint& at) {
  // On the heap with the flag as parent, as a drag must be; the platform
  // may still hold it a moment after the drop, so it goes later.
  QPointer<QDrag> drag = new QDrag(selflag_[k]);
  auto* mime = new QMimeData;
  mime->setData(QString::fromLatin1(kFlagMimeType), Tag(k).toLatin1());
  mime->setImageData(Picture(k).toImage());
  drag->setMimeData(mime);
  drag->setPixmap(Picture(k).copy(QRect(QPoint(0, 0), selflag_[k]->size())));
  drag->setHotSpot(at);

  // The drag runs in an event loop of its own until the drop, so the dialog
  // goes away before that loop starts rather than after it.
  const bool wasActive = isActiveWindow();
  hide();
  if (host_.focusMainWindow) host_.focusMainWindow();
  // An inactive dialog gets no deactivation from hiding; the hand-over of
  // the topmost state must not be lost with it.
  if (!wasActive) onDeactivate();
  runDrag_(*drag);
  if (drag) drag->deleteLater();
}

void Langsel::onDeactivate() {
  hide();
  if (host_.alwaysOnTop && host_.alwaysOnTop() && host_.mainWindow)
    platform::SetWindowPos(host_.mainWindow(), platform::HWND_TOPMOST, 0, 0, 0, 0,
                           platform::SWP_NOMOVE | platform::SWP_NOSIZE);
}

}  // namespace forms
