// SPDX-License-Identifier: GPL-3.0-or-later
// A Wayland connection of the program's own, beside Qt's: the compositor's
// clipboard control and virtual keyboard are bound on it, so its requests
// never interleave with Qt's and it works whichever Qt platform runs (native
// Wayland or XWayland). Its events are read in Qt's event loop, and on
// demand by the calls that wait for an answer.
#pragma once

#include <memory>
#include <string>

class QSocketNotifier;
struct wl_display;
struct wl_registry;
struct wl_seat;
struct zwlr_data_control_manager_v1;
struct zwp_virtual_keyboard_manager_v1;

namespace platform::wayland {

class Connection {
 public:
  // Connects to the compositor named by WAYLAND_DISPLAY and binds the first
  // seat and the two managers where the compositor offers them. Null when
  // there is no Wayland session or the connection fails.
  static std::unique_ptr<Connection> Open();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  wl_display* display() const { return display_; }
  wl_seat* seat() const { return seat_; }
  zwlr_data_control_manager_v1* dataControl() const { return dataControl_; }
  zwp_virtual_keyboard_manager_v1* virtualKeyboard() const { return virtualKeyboard_; }
  // Both protocols Glance needs, on a seat.
  bool Complete() const { return seat_ && dataControl_ && virtualKeyboard_; }
  // False once the compositor closed the connection or reported an error.
  bool Alive() const;

  // Sends what is queued and handles the events that have arrived, waiting
  // for them up to timeoutMs (0: only what is there).
  bool Dispatch(int timeoutMs = 0);
  // Sends what is queued and waits until the compositor has handled it.
  bool Roundtrip();

 private:
  Connection() = default;
  static void Global(void* data, wl_registry* registry, unsigned name, const char* interface,
                     unsigned version);
  static void GlobalRemove(void*, wl_registry*, unsigned) {}

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_seat* seat_ = nullptr;
  zwlr_data_control_manager_v1* dataControl_ = nullptr;
  zwp_virtual_keyboard_manager_v1* virtualKeyboard_ = nullptr;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace platform::wayland
