#include "platform/qt/clipboard_handover.h"

namespace platform {

void HandOverClipboard(int) {}

}  // namespace platform
