// SPDX-License-Identifier: GPL-3.0-or-later
// The user's data folder of the polyglotta command: $XDG_DATA_HOME/polyglotta,
// else ~/.local/share/polyglotta (an XDG_DATA_HOME that is not an absolute
// path counts as unset, as the XDG rules say). Empty when neither is known.
#pragma once

#include <filesystem>

namespace platform {

std::filesystem::path UserDataFolder();

}  // namespace platform
