// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session_env.h"

#include "platform/runtime_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <sys/stat.h>

namespace platform {
namespace {

// The session bus as the bus library finds it without an address: a socket
// "bus" of the user's in the runtime folder.
bool HasUsersBusSocket(const std::string& runtimeDir) {
  struct stat st {};
  const std::string socket = runtimeDir + "/bus";
  return stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == geteuid();
}

}  // namespace

SessionEnvironment SessionEnvironmentFixes(const char* runtimeDir, const char* busAddress) {
  SessionEnvironment fixes;
  const bool sessionDir = runtimeDir != nullptr && IsUsersRuntimeDir(runtimeDir);
  if (!sessionDir) fixes.runtimeDir = PrivateRuntimeDir();
  const bool hasBus =
      (busAddress != nullptr && busAddress[0] != '\0') || (sessionDir && HasUsersBusSocket(runtimeDir));
  fixes.noBus = !hasBus;
  return fixes;
}

void PrepareSessionEnvironment() {
  const SessionEnvironment fixes =
      SessionEnvironmentFixes(std::getenv("XDG_RUNTIME_DIR"), std::getenv("DBUS_SESSION_BUS_ADDRESS"));
  if (!fixes.runtimeDir.empty()) setenv("XDG_RUNTIME_DIR", fixes.runtimeDir.c_str(), 1);
  if (fixes.noBus) setenv("DBUS_SESSION_BUS_ADDRESS", kNoBusAddress, 1);
}

}  // namespace platform
