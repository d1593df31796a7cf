// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wayland_connection.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <wayland-client.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace platform::wayland {

// Opens a separate link to the compositor and pumps its events. Open listens to the registry and
// waits one roundtrip, during which Global binds the seat and managers that are announced; those
// not offered stay null. Later a socket notifier calls Dispatch when data arrives, and callers may
// use Dispatch or Roundtrip themselves. Both return false once the connection has failed.
std::unique_ptr<Connection> Connection::Open() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  // With the variable unset, wl_display_connect would try "wayland-0" by default, so the absence
  // of a session is settled here.
  if (!name || !*name) return nullptr;
  std::unique_ptr<Connection> c(new Connection);
  c->display_ = wl_display_connect(nullptr);
  if (!c->display_) return nullptr;
  static const wl_registry_listener listener = {&Connection::Global, &Connection::GlobalRemove};
  c->registry_ = wl_display_get_registry(c->display_);
  wl_registry_add_listener(c->registry_, &listener, c.get());
  // An early return destroys the half-built object, which is why the destructor tests each
  // pointer.
  if (!c->Roundtrip()) return nullptr;
  if (QCoreApplication::instance()) {
    c->notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(c->display_), QSocketNotifier::Read);
    // The raw pointer holds because the notifier belongs to the connection and is the first thing
    // its destructor removes.
    QObject::connect(c->notifier_.get(), &QSocketNotifier::activated, [conn = c.get()] { conn->Dispatch(); });
  }
  return c;
}

void Connection::Global(void* data, wl_registry* registry, unsigned name, const char* interface,
                        unsigned version) {
  auto* c = static_cast<Connection*>(data);
  // Only the first seat is bound; a later one would overwrite the pointer to it.
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !c->seat_) {
    c->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0) {
    c->dataControl_ = static_cast<zwlr_data_control_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
  } else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
    c->virtualKeyboard_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
  }
  (void)version;
}

Connection::~Connection() {
  // The notifier goes before the disconnect closes the descriptor it watches.
  notifier_.reset();
  if (virtualKeyboard_) zwp_virtual_keyboard_manager_v1_destroy(virtualKeyboard_);
  if (dataControl_) zwlr_data_control_manager_v1_destroy(dataControl_);
  if (seat_) wl_seat_destroy(seat_);
  if (registry_) wl_registry_destroy(registry_);
  if (display_) {
    // Sends the destroy requests queued above before the socket closes.
    wl_display_flush(display_);
    wl_display_disconnect(display_);
  }
}

bool Connection::Alive() const {
  return display_ && wl_display_get_error(display_) == 0;
}

bool Connection::Dispatch(int timeoutMs) {
  if (!Alive()) return false;
  // prepare_read fails while events are still queued, so they are handled first until the queue is
  // empty.
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) return false;
  }
  wl_display_flush(display_);
  pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
  // A negative timeout is raised to 0, since poll would take it as waiting without limit.
  if (poll(&fd, 1, std::max(timeoutMs, 0)) > 0 && (fd.revents & POLLIN)) {
    if (wl_display_read_events(display_) < 0) return false;
  } else {
    // A successful prepare_read must be matched by a read or a cancel, or other readers of the
    // display would block.
    wl_display_cancel_read(display_);
  }
  // read_events only queues what it read; the listeners run here.
  return wl_display_dispatch_pending(display_) >= 0;
}

bool Connection::Roundtrip() {
  return Alive() && wl_display_roundtrip(display_) >= 0;
}

}  // namespace platform::wayland
