// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/clipboard_handover.h"

namespace platform {

void HandOverClipboard(int) {}

}  // namespace platform
