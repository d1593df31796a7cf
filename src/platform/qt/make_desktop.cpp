// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/make_desktop.h"

#include "platform/qt/noop_desktop.h"
#include "platform/qt/qt_clipboard.h"
#include "text/uitexts.h"

#include <QGuiApplication>

#include <cstdlib>

namespace platform {

// Tries the desktop backends in turn and keeps the first whose desktop pointer is set. In a
// Wayland session the failed attempts leave their reasons in one string, which goes into the
// description of the X11 or no-op fallback. The fallbacks start from a QtClipboard, so they have a
// clipboard even when the X11 one can't be made.
DesktopSession MakeDesktopSession() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool inWayland = wayland && *wayland;
  std::string missing;
  if (inWayland) {
    DesktopSession session = detail::NewWaylandSession(missing);
    if (session.desktop) return session;
    std::string portalMissing;
    session = detail::NewPortalSession(portalMissing);
    if (session.desktop) return session;
    // Reached only after both attempts failed: reasons "A" and "B" become "A and B".
    missing += " and " + portalMissing;
  }
  DesktopSession session{nullptr, std::make_unique<QtClipboard>()};
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    // The assignment is also the test: on null, control falls through to the no-op desktop.
    if ((session.desktop = detail::NewX11Desktop())) {
      if (auto x11 = detail::NewX11Clipboard()) session.clipboard = std::move(x11);
      session.desktop->Describe(inWayland ? "Glance: X11 desktop through XWayland (" + missing +
                                                "): keys reach X11 programs only, not native Wayland ones"
                                          : "Glance: X11 desktop (XTest keys, the X11 clipboard)");
      return session;
    }
  }
  session.desktop = std::make_unique<NoopDesktop>();
  if (inWayland)
    session.desktop->Describe("Glance: unavailable: the Wayland compositor lacks " + missing +
                                  ", and there is no X11 display to fall back on",
                              text::ui::kGlanceWaylandLacks);
  else
    session.desktop->Describe("Glance: unavailable: neither a Wayland compositor nor an X11 display",
                              text::ui::kGlanceNeedsX11);
  return session;
}

// Only the desktop is moved out; the session's clipboard is destroyed with the temporary.
std::unique_ptr<Desktop> MakeDesktop() {
  return MakeDesktopSession().desktop;
}

}  // namespace platform
