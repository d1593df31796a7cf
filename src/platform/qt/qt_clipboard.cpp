// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {
namespace {

// Null before the application exists or after it has gone.
QClipboard* SystemClipboard() {
  // A plain QCoreApplication fails the cast too, since QGuiApplication::clipboard() needs a GUI
  // application.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                      : nullptr;
}

}  // namespace

bool QtClipboard::HasText() const {
  QClipboard* clipboard = SystemClipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
  // A clipboard can still yield no mime data, so both pointers are checked and either null counts
  // as no text.
  return data && data->hasText();
}

std::string QtClipboard::Text() const {
  QClipboard* clipboard = SystemClipboard();
  // An empty result means no clipboard, no text or an empty text alike; HasText tells some of
  // these apart.
  return clipboard ? clipboard->text(QClipboard::Clipboard).toUtf8().toStdString() : std::string();
}

void QtClipboard::SetText(std::string_view utf8) {
  // Without a GUI application the text is dropped and the caller gets no sign of it.
  if (QClipboard* clipboard = SystemClipboard())
    clipboard->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())),
                       QClipboard::Clipboard);
}

void QtClipboard::Clear() {
  if (QClipboard* clipboard = SystemClipboard()) clipboard->clear(QClipboard::Clipboard);
}

}  // namespace platform
