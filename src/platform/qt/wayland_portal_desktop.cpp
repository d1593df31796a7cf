// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wayland_portal_desktop.h"

#include "platform/qt/wayland_portal.h"
#include "platform/qt/wayland_portal_keys.h"
#include "platform/utf8.h"

namespace platform::wayland {

PortalDesktop::PortalDesktop(std::shared_ptr<PortalSession> portal, std::filesystem::path tokenFile)
    : portal_(std::move(portal)), tokenFile_(std::move(tokenFile)) {}

bool PortalDesktop::Supported() const {
  return portal_ != nullptr;
}

bool PortalDesktop::Engage() {
  // Start() is called without a null check, so Supported() must hold first.
  return portal_->Start(tokenFile_);
}

void PortalDesktop::Release() {
  // A clipboard sharing this session goes back to Qt's clipboard as well.
  portal_->Close();
}

WindowHandle PortalDesktop::GetActiveWindow() {
  return focus_.GetActiveWindow();
}

WindowHandle PortalDesktop::GetFocus() {
  return focus_.GetFocus();
}

bool PortalDesktop::SetActiveWindow(WindowHandle w) {
  return focus_.SetActiveWindow(w);
}

bool PortalDesktop::SetFocus(WindowHandle w) {
  return focus_.SetFocus(w);
}

bool PortalDesktop::TypeText(std::string_view utf8) {
  std::u32string text;
  // The whole text is checked and decoded before the first key, so one unusable character rejects
  // it all and no part is typed.
  if (!IsTypeable(utf8) || !DecodeUtf8(utf8, text)) return false;
  // Comes before the test for empty text, so even that succeeds only with a started session and no
  // window of ours focused.
  if (!portal_->Started() || FocusTokens::OwnWindowFocused()) return false;
  return text.empty() || portal_->SendKeysyms(PortalKeysyms(text));
}

}  // namespace platform::wayland
