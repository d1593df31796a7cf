// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wayland_clipboard.h"

#include "platform/qt/wayland_connection.h"
#include "platform/utf8.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <wayland-client.h>

#include "wlr-data-control-unstable-v1-client-protocol.h"

namespace platform::wayland {
namespace {

// Text types in the order they are asked for: UTF-8 ones first.
constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT",
                                      "STRING"};

// The types come one event at a time after the offer is announced, and are collected in the Offer
// that was registered as the listener's data.
void OnOfferType(void* data, zwlr_data_control_offer_v1*, const char* type) {
  static_cast<WaylandClipboard::Offer*>(data)->types.emplace_back(type);
}
const zwlr_data_control_offer_v1_listener kOfferListener = {&OnOfferType};

// Frees both the protocol object and the record around it. Null is accepted because current_ is
// null while there is no selection.
void DestroyOffer(WaylandClipboard::Offer* o) {
  if (!o) return;
  zwlr_data_control_offer_v1_destroy(o->offer);
  delete o;
}

// Latin-1 for the legacy types that are not UTF-8.
std::string AsUtf8(std::string bytes) {
  // Only the verdict of the decoder matters: bytes that are valid UTF-8 pass unchanged, whatever
  // type they were asked for under.
  std::u32string ignored;
  if (DecodeUtf8(bytes, ignored)) return bytes;
  std::string out;
  for (const unsigned char b : bytes) {
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else {
      // A Latin-1 byte from 0x80 up becomes two UTF-8 bytes: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 |
      // 0x29 = 0xA9.
      out += static_cast<char>(0xc0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3f));
    }
  }
  return out;
}

bool QtOwnsSelection() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  return app && QGuiApplication::clipboard()->ownsClipboard();
}

}  // namespace

WaylandClipboard::WaylandClipboard(std::shared_ptr<Connection> connection)
    : connection_(std::move(connection)) {
  // Without the manager or a seat device_ stays null, so ok() is false and SetText and Clear do
  // nothing.
  if (!connection_->dataControl() || !connection_->seat()) return;
  // Static because libwayland keeps the pointer to the table rather than a copy of it.
  static const zwlr_data_control_device_v1_listener listener = {&OnDataOffer, &OnSelection, &OnFinished,
                                                                &OnPrimary};
  device_ = zwlr_data_control_manager_v1_get_data_device(connection_->dataControl(), connection_->seat());
  zwlr_data_control_device_v1_add_listener(device_, &listener, this);
  // The compositor sends the current selection at once.
  connection_->Roundtrip();
}

WaylandClipboard::~WaylandClipboard() {
  // The protocol objects go while connection_ still holds the display open, since they must not
  // outlive it.
  DropSource();
  for (Offer* o : pending_) DestroyOffer(o);
  DestroyOffer(current_);
  if (device_ && connection_->Alive()) {
    zwlr_data_control_device_v1_destroy(device_);
    connection_->Roundtrip();
  }
}

void WaylandClipboard::OnDataOffer(void* data, zwlr_data_control_device_v1*,
                                   zwlr_data_control_offer_v1* offer) {
  auto* self = static_cast<WaylandClipboard*>(data);
  auto* o = new Offer{offer, {}, false, {}};
  // The listener must be attached inside this handler, before the type events that follow are
  // dispatched. Whether the offer is the clipboard or the primary selection is known only from a
  // later event, so it waits in pending_.
  zwlr_data_control_offer_v1_add_listener(offer, &kOfferListener, o);
  self->pending_.push_back(o);
}

void WaylandClipboard::OnSelection(void* data, zwlr_data_control_device_v1*,
                                   zwlr_data_control_offer_v1* offer) {
  static_cast<WaylandClipboard*>(data)->Selection(offer);
}

void WaylandClipboard::Selection(zwlr_data_control_offer_v1* offer) {
  // A new selection event ends the old offer's validity. When the selection was cleared, offer is
  // null, nothing in pending_ matches and current_ stays null.
  DestroyOffer(current_);
  current_ = nullptr;
  const auto it =
      std::find_if(pending_.begin(), pending_.end(), [offer](const Offer* o) { return o->offer == offer; });
  if (it != pending_.end()) {
    current_ = *it;
    pending_.erase(it);
  }
  ++serial_;
  // A set source_ marks the selection as this object's own, so no notice is posted for it; serial_
  // has gone up all the same.
  if (!source_ && current_ && TextType(*current_)) notice_.Post();
}

void WaylandClipboard::OnPrimary(void* data, zwlr_data_control_device_v1*,
                                 zwlr_data_control_offer_v1* offer) {
  // The primary selection is not the clipboard: its offer is dropped.
  auto* self = static_cast<WaylandClipboard*>(data);
  const auto it = std::find_if(self->pending_.begin(), self->pending_.end(),
                               [offer](const Offer* o) { return o->offer == offer; });
  if (it != self->pending_.end()) {
    DestroyOffer(*it);
    self->pending_.erase(it);
  }
}

void WaylandClipboard::OnFinished(void* data, zwlr_data_control_device_v1* device) {
  auto* self = static_cast<WaylandClipboard*>(data);
  zwlr_data_control_device_v1_destroy(device);
  // A null device_ turns SetText and Clear into no-ops and keeps the destructor from destroying
  // the device twice.
  self->device_ = nullptr;
}

void WaylandClipboard::OnSend(void* data, zwlr_data_control_source_v1*, const char*, int fd) {
  // The requested type is ignored: the same UTF-8 bytes answer each type that SetText offered.
  const std::string& text = static_cast<WaylandClipboard*>(data)->sourceText_;
  // A reader that went away must not end the program with SIGPIPE.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  size_t done = 0;
  // A pipe may take only part of the text in one write, so the loop goes on from where the last
  // one stopped.
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  std::signal(SIGPIPE, previous);
  // Closing the descriptor is what tells the reader that the text has ended.
  close(fd);
}

void WaylandClipboard::OnCancelled(void* data, zwlr_data_control_source_v1* source) {
  auto* self = static_cast<WaylandClipboard*>(data);
  zwlr_data_control_source_v1_destroy(source);
  // Once source_ is null, HasText and Text stop answering from sourceText_ and look at the other
  // owner's selection.
  if (self->source_ == source) self->source_ = nullptr;
}

void WaylandClipboard::DropSource() {
  if (source_) zwlr_data_control_source_v1_destroy(source_);
  source_ = nullptr;
}

void WaylandClipboard::Update() const {
  // Reads what has arrived without waiting. The listeners hold a non-const pointer to this object,
  // so current_, source_ and serial_ can change during this const call; callers must look at them
  // only afterwards.
  connection_->Dispatch();
}

const char* WaylandClipboard::TextType(const Offer& o) const {
  // The order of kTextTypes decides, not the order in which the owner listed its types.
  for (const char* type : kTextTypes)
    if (std::find(o.types.begin(), o.types.end(), type) != o.types.end()) return type;
  return nullptr;
}

bool WaylandClipboard::HasText() const {
  Update();
  if (source_) return true;
  if (QtOwnsSelection()) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->hasText();
  }
  return current_ && TextType(*current_);
}

std::string WaylandClipboard::Text() const {
  Update();
  if (source_) return sourceText_;
  if (QtOwnsSelection())
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard).toUtf8().toStdString();
  if (!current_) return {};
  Offer& o = *current_;
  // The text is cached per offer. A new selection brings a new Offer with read false, so an old
  // text is not returned for it.
  if (o.read) return o.text;
  const char* type = TextType(o);
  if (!type) return {};
  int pipe[2];
  if (pipe2(pipe, O_CLOEXEC) != 0) return {};
  zwlr_data_control_offer_v1_receive(o.offer, type, pipe[1]);
  // The request must leave the queue now, because the loop below waits on the pipe and sends
  // nothing more.
  wl_display_flush(connection_->display());
  // libwayland sends its own duplicate of the descriptor. If this copy stayed open, read would
  // never report the end of the text.
  close(pipe[1]);
  // The owner writes the text and closes its end; a silent owner is left
  // after the timeout, and the text counts as empty.
  std::string bytes;
  // One deadline covers the whole transfer, so an owner that sends small pieces cannot stretch the
  // wait by restarting it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
  bool complete = false;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fd{pipe[0], POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(pipe[0], buffer, sizeof buffer);
    if (n < 0) break;
    // Only the end of the stream makes the text complete. After a timeout or an error the partial
    // bytes are dropped and read stays false, so the next call asks the owner again.
    if (n == 0) {
      complete = true;
      break;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(pipe[0]);
  if (!complete) return {};
  o.read = true;
  o.text = AsUtf8(std::move(bytes));
  return o.text;
}

void WaylandClipboard::SetText(std::string_view utf8) {
  if (!device_) return;
  static const zwlr_data_control_source_v1_listener listener = {&OnSend, &OnCancelled};
  DropSource();
  // The text is in place before the source is offered, since OnSend may run as early as the
  // roundtrip below.
  sourceText_.assign(utf8);
  source_ = zwlr_data_control_manager_v1_create_data_source(connection_->dataControl());
  zwlr_data_control_source_v1_add_listener(source_, &listener, this);
  // The protocol forbids offering types on a source once it has been set as the selection, so they
  // all go first.
  for (const char* type : kTextTypes) zwlr_data_control_source_v1_offer(source_, type);
  zwlr_data_control_device_v1_set_selection(device_, source_);
  // Events handled during the wait already find source_ set, so a selection event for this text
  // posts no notice.
  connection_->Roundtrip();
}

void WaylandClipboard::Clear() {
  if (!device_) return;
  DropSource();
  zwlr_data_control_device_v1_set_selection(device_, nullptr);
  connection_->Roundtrip();
  // The roundtrip may already have dropped the offer through Selection; current_ is then null and
  // this does nothing.
  DestroyOffer(current_);
  current_ = nullptr;
}

}  // namespace platform::wayland
