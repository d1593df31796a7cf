// SPDX-License-Identifier: GPL-3.0-or-later
// The RemoteDesktop portal's restore token: what lets a later start take up
// the user's grant without asking again. Kept in a file of its own in the
// user's state folder, $XDG_STATE_HOME/polyglotta/portal-restore-token (else
// ~/.local/state/...), apart from the settings file. A token is used once:
// every session that starts gives the next one, which replaces it.
#pragma once

#include <filesystem>
#include <string>

namespace platform::wayland {

// Empty when neither XDG_STATE_HOME (absolute) nor HOME is known.
std::filesystem::path RestoreTokenPath();
// The token kept there, empty when there is none or it cannot be read.
std::string ReadRestoreToken(const std::filesystem::path& file);
// Replaces the kept token whole (platform/file_writer.h); an empty token
// removes the file. False when it could not be written; the
// old token, if any, stays.
bool WriteRestoreToken(const std::filesystem::path& file, const std::string& token);

}  // namespace platform::wayland
