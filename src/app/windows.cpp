#include "app/windows.h"

namespace app {

Windows::Windows(State& state, platform::Messages& messages, platform::Dialogs& dialogs)
    : state_(state), messages_(messages), dialogs_(dialogs) {
  form1_ = std::make_unique<forms::Form1>(state_, messages_, dialogs_);
}

// The secondary windows go before the main window, which they may name as
// their owner.
Windows::~Windows() = default;

}  // namespace app
