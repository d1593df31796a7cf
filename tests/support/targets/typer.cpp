// SPDX-License-Identifier: GPL-3.0-or-later
// Types a text into the focused window with the X11 desktop, as the program
// does, so that tests can end the process while keys are bound.
//   polyglotta_typer TEXT [SETTLE_MS]
// SETTLE_MS stretches the time other programs get to read the keymap after
// binding and before restoring it. Exits 0 when the text was typed.
#include "platform/qt/x11_desktop.h"

#include <chrono>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const auto settle =
      argc > 2 ? std::chrono::milliseconds(std::atoi(argv[2])) : platform::X11Desktop::kKeymapSettle;
  platform::X11Desktop desktop(settle);
  return desktop.Supported() && desktop.TypeText(argv[1]) ? 0 : 1;
}
