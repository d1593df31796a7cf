// SPDX-License-Identifier: GPL-3.0-or-later
// The two session variables a start from a plain shell lacks, mended for this
// process alone before the toolkit reads them:
//
// - XDG_RUNTIME_DIR: when it is unset or names no folder of the user's own
//   (platform/runtime_dir.h), it is pointed at the program's private runtime
//   folder (mode 0700), so the toolkit has a runtime folder and says nothing.
// - The session bus: the program needs nothing from D-Bus on X11. When the
//   session has no bus (DBUS_SESSION_BUS_ADDRESS unset or empty, and no
//   "bus" socket of the user's in the session's runtime folder), connecting
//   would start a bus daemon on the display that outlives the program, and
//   its connection would be torn down at exit. DBUS_SESSION_BUS_ADDRESS is
//   then set to an address of no transport, which fails at once. A session
//   with a bus keeps it, and with it the accessibility bridge.
#pragma once

#include <string>

namespace platform {

// An address of no known transport: a connection to it fails at once, and
// no bus is started in its place.
inline constexpr const char* kNoBusAddress = "disabled:";

struct SessionEnvironment {
  std::string runtimeDir;  // the XDG_RUNTIME_DIR to set; empty keeps it
  bool noBus = false;      // whether DBUS_SESSION_BUS_ADDRESS becomes kNoBusAddress
};

// What to change, from the two variables as they stand (nullptr when unset).
SessionEnvironment SessionEnvironmentFixes(const char* runtimeDir, const char* busAddress);

// Applies SessionEnvironmentFixes to the process's own environment. Called
// first thing in main(), before any thread exists.
void PrepareSessionEnvironment();

}  // namespace platform
