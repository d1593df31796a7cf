// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wayland_portal_clipboard.h"

#include "platform/qt/wayland_portal.h"

namespace platform::wayland {
namespace {

// Plain text in the order it is asked for; the first is what we offer.
const QStringList& TextTypes() {
  static const QStringList types = {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain"),
                                    QStringLiteral("UTF8_STRING"), QStringLiteral("STRING"),
                                    QStringLiteral("TEXT")};
  return types;
}

}  // namespace

PortalClipboard::PortalClipboard(std::shared_ptr<PortalSession> portal) : portal_(std::move(portal)) {
  // Without a portal nothing is connected and ThroughPortal() stays false, so calls go to Qt's
  // clipboard.
  if (portal_)
    selectionChanged_ =
        QObject::connect(portal_.get(), &PortalSession::SelectionChanged, [this] { notice_.Post(); });
}

PortalClipboard::~PortalClipboard() {
  // The slot captures this and has no context object, so Qt would not drop it with this object.
  // The portal is shared and may live longer.
  QObject::disconnect(selectionChanged_);
}

CopyOrigin PortalClipboard::Origin() const {
  if (!ThroughPortal()) return {};
  return {0, portal_->SelectionSerial()};
}

bool PortalClipboard::ThroughPortal() const {
  return portal_ && portal_->ClipboardEnabled();
}

const std::optional<std::string>& PortalClipboard::Current() const {
  // Callers check ThroughPortal() first, as portal_ is used unchecked here. readSerial_ starts at
  // the largest 64-bit value and the session's serial at 0, so the first call reads.
  if (readSerial_ != portal_->SelectionSerial()) {
    // Noted before the read, so a selection announced while the read waits differs from it and is
    // read by the next call. A failed read is kept too, and not repeated until the serial moves.
    readSerial_ = portal_->SelectionSerial();
    read_.reset();
    for (const QString& type : TextTypes()) {
      if (!portal_->SelectionTypes().contains(type)) continue;
      // Text in the types without a charset is taken as UTF-8 too, as
      // Wayland programs send it.
      read_ = portal_->ReadSelection(type);
      // A listed type that cannot be read gives way to the next one; an empty text counts as read
      // and ends the search.
      if (read_) break;
    }
  }
  return read_;
}

bool PortalClipboard::HasText() const {
  if (!ThroughPortal()) return qt_.HasText();
  return Current().has_value();
}

std::string PortalClipboard::Text() const {
  if (!ThroughPortal()) return qt_.Text();
  return Current().value_or(std::string());
}

void PortalClipboard::SetText(std::string_view utf8) {
  if (!ThroughPortal()) return qt_.SetText(utf8);
  // The same UTF-8 bytes are offered under both text/plain types, with and without the charset.
  portal_->SetSelection(TextTypes().mid(0, 2), std::string(utf8));
}

void PortalClipboard::Clear() {
  if (!ThroughPortal()) return qt_.Clear();
  portal_->SetSelection({}, {});
}

}  // namespace platform::wayland
