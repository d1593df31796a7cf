// The owner of the program's windows. It creates each window once (the main
// window, and the windows the start-up sets up, at construction; the others
// on first use), keeps them for the whole run, and wires the calls between
// them: no window creates another or knows another's class.
#pragma once

#include "app/state.h"
#include "forms/pro/form1.h"
#include "platform/messages.h"
#include "platform/qt/dialogs.h"

#include <memory>

namespace app {

class Windows {
 public:
  Windows(State& state, platform::Messages& messages, platform::Dialogs& dialogs);
  ~Windows();
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;

  forms::Form1& form1() { return *form1_; }
  const forms::Form1& form1() const { return *form1_; }

 private:
  State& state_;
  platform::Messages& messages_;
  platform::Dialogs& dialogs_;
  std::unique_ptr<forms::Form1> form1_;
};

}  // namespace app
