// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard of a session whose RemoteDesktop portal also offers its
// Clipboard interface: while the portal session runs (Glance is on), the
// selection is seen, read and set through the portal, with no window of
// ours focused; at any other time through Qt's clipboard. Texts are UTF-8.
#pragma once

#include "platform/clipboard.h"
#include "platform/qt/change_notice.h"
#include "platform/qt/qt_clipboard.h"

#include <QMetaObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::wayland {

class PortalSession;

class PortalClipboard final : public Clipboard {
 public:
  explicit PortalClipboard(std::shared_ptr<PortalSession> portal);
  ~PortalClipboard() override;
  PortalClipboard(const PortalClipboard&) = delete;
  PortalClipboard& operator=(const PortalClipboard&) = delete;

  bool HasText() const override;
  std::string Text() const override;
  void SetText(std::string_view utf8) override;
  void Clear() override;
  // No owner: the portal does not say which program made a selection.
  CopyOrigin Origin() const override;
  // Told from the event loop of another program's new selection while the
  // portal session runs; outside it the clipboard is only polled.
  void SetChangeHandler(std::function<void()> handler) override { notice_.SetHandler(std::move(handler)); }

 private:
  bool ThroughPortal() const;
  // The text of the current selection, read once per change.
  const std::optional<std::string>& Current() const;

  std::shared_ptr<PortalSession> portal_;
  QtClipboard qt_;
  mutable std::uint64_t readSerial_ = ~std::uint64_t{0};
  mutable std::optional<std::string> read_;
  ChangeNotice notice_;
  QMetaObject::Connection selectionChanged_;
};

}  // namespace platform::wayland
