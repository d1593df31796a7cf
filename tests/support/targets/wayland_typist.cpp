// SPDX-License-Identifier: GPL-3.0-or-later
// Types a text through a virtual keyboard of its own, again and again until
// it is killed: the tests kill it halfway and check that no key stays down.
//   polyglotta_wayland_typist TEXT
#include "platform/qt/wayland_connection.h"
#include "platform/qt/wayland_keyboard.h"
#include "platform/utf8.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::u32string text;
  if (!platform::DecodeUtf8(argv[1], text)) return 2;
  const auto connection = platform::wayland::Connection::Open();
  if (!connection || !connection->Complete()) return 1;
  platform::wayland::VirtualKeyboard keyboard(*connection);
  while (keyboard.Type(text)) {
  }
  return 1;
}
