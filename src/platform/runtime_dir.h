// SPDX-License-Identifier: GPL-3.0-or-later
// The user's runtime folder: $XDG_RUNTIME_DIR when it is an absolute path to
// a folder owned by the user that nobody else may write, else a folder
// "polyglotta-<uid>" with mode 0700 in the temporary folder ($TMPDIR, else
// the system's), created when needed and checked to be the user's own.
#pragma once

#include <string>

namespace platform {

// Whether path is a runtime folder the session gave this user: a folder
// owned by the user that neither group nor others may write.
bool IsUsersRuntimeDir(const std::string& path);

// The fallback folder in the temporary folder, created when needed; empty
// when it cannot be made or is not the user's own.
std::string PrivateRuntimeDir();

// The folder as above; empty when no folder passes the checks.
std::string UserRuntimeDir();

}  // namespace platform
