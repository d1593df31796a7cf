// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wayland_keyboard.h"

#include "platform/qt/wayland_connection.h"

#include <unistd.h>

#include <chrono>
#include <sys/mman.h>
#include <thread>
#include <wayland-client.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"

namespace platform::wayland {
namespace {

// Turns text and key chords into requests of a compositor's virtual keyboard. The constructor
// hands the keymap over in a memory file and waits for the compositor's verdict; a null keyboard_
// marks a failure, and Type and Chord check ok() first. Both look up their keys before the first
// request, announce the keyboard, send key events with the modifier state beside them, and end
// with a round trip that shows whether the connection held.
constexpr std::uint32_t kXkbV1 = 1;  // WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1
constexpr std::uint32_t kPressed = 1, kReleased = 0;

// A sealed memory file holding the keymap with its terminating NUL, as the
// keymap request wants it; -1 on failure.
int KeymapFile(const std::string& text) {
  const int fd = memfd_create("polyglotta-keymap", MFD_CLOEXEC);
  if (fd < 0) return -1;
  // One more than the text, for the NUL that c_str() ends with; the size passed with the keymap
  // request counts it too.
  const size_t size = text.size() + 1;
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, text.c_str() + done, size - done);
    if (n <= 0) {
      close(fd);
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  return fd;
}

}  // namespace

VirtualKeyboard::VirtualKeyboard(Connection& connection, Keymap keymap)
    : connection_(connection), keymap_(std::move(keymap)) {
  if (!connection_.virtualKeyboard() || !connection_.seat()) return;
  const int fd = KeymapFile(keymap_.Text());
  if (fd < 0) return;
  keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(connection_.virtualKeyboard(),
                                                                      connection_.seat());
  zwp_virtual_keyboard_v1_keymap(keyboard_, kXkbV1, fd,
                                 static_cast<std::uint32_t>(keymap_.Text().size() + 1));
  // libwayland duplicates the descriptor when it queues the request, so ours can go before the
  // request is sent.
  close(fd);
  // The compositor compiles the keymap before it answers; a refused one
  // ends the connection with an error.
  if (!connection_.Roundtrip()) keyboard_ = nullptr;
}

VirtualKeyboard::~VirtualKeyboard() {
  if (keyboard_ && connection_.Alive()) {
    zwp_virtual_keyboard_v1_destroy(keyboard_);
    connection_.Roundtrip();
  }
}

std::uint32_t VirtualKeyboard::Now() const {
  using namespace std::chrono;
  // Only the low 32 bits are kept, so the time wraps after about 49.7 days.
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void VirtualKeyboard::Key(std::uint32_t key, bool down) {
  zwp_virtual_keyboard_v1_key(keyboard_, Now(), key, down ? kPressed : kReleased);
}

void VirtualKeyboard::Modifiers(std::uint32_t mask) {
  // The zeros are the latched and locked modifiers and the layout group, so mask is the whole
  // state and 0 clears it.
  zwp_virtual_keyboard_v1_modifiers(keyboard_, mask, 0, 0, 0);
}

bool VirtualKeyboard::Announce() {
  Modifiers(0);
  return connection_.Roundtrip();
}

bool VirtualKeyboard::CanType(const std::u32string& text) const {
  for (const char32_t c : text)
    if (!keymap_.StrokeFor(c)) return false;
  return true;
}

bool VirtualKeyboard::Type(const std::u32string& text) {
  if (!ok() || !CanType(text)) return false;
  if (text.empty()) return true;
  if (!Announce()) return false;
  // 0xffe1 is Shift_L, which Build puts in every keymap, so there is a value to take; CanType has
  // vouched for the strokes below.
  const std::uint32_t shift = *keymap_.KeyFor(0xffe1);
  for (const char32_t c : text) {
    const Stroke s = *keymap_.StrokeFor(c);
    if (s.shift) {
      Key(shift, true);
      Modifiers(kShiftMask);
    }
    Key(s.key, true);
    Key(s.key, false);
    if (s.shift) {
      Key(shift, false);
      Modifiers(0);
    }
    if (wl_display_flush(connection_.display()) < 0) return false;
  }
  return connection_.Roundtrip();
}

bool VirtualKeyboard::Chord(const std::vector<std::uint32_t>& keysyms) {
  if (!ok()) return false;
  std::vector<std::uint32_t> keys;
  for (const std::uint32_t sym : keysyms) {
    if (const auto key = keymap_.KeyFor(sym)) {
      keys.push_back(*key);
    } else if (const auto stroke = keymap_.StrokeFor(static_cast<char32_t>(sym)); stroke && !stroke->shift) {
      keys.push_back(stroke->key);
    } else {
      return false;
    }
  }
  if (!Announce()) return false;
  std::uint32_t mask = 0;
  for (const std::uint32_t key : keys) {
    Key(key, true);
    // For Control_L, Shift_L, 'a' the mask goes 4, 5 on the way down and 4, 0 on the way up.
    if (const std::uint32_t m = keymap_.ModifierOf(key)) Modifiers(mask |= m);
  }
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    Key(*it, false);
    if (const std::uint32_t m = keymap_.ModifierOf(*it)) Modifiers(mask &= ~m);
  }
  return connection_.Roundtrip();
}

}  // namespace platform::wayland
