// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard of a Wayland seat through the compositor's data-control
// protocol, which sees, reads and clears the selection without a focused
// window: Glance watches it while the program is minimised. Texts are UTF-8.
//
// A selection our own Qt windows made (Copy in a word box) is read through
// QClipboard, since their connection answers the request only from Qt's
// event loop; one this object made is answered from memory.
#pragma once

#include "platform/clipboard.h"
#include "platform/qt/change_notice.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct zwlr_data_control_device_v1;
struct zwlr_data_control_offer_v1;
struct zwlr_data_control_source_v1;

namespace platform::wayland {

class Connection;

class WaylandClipboard final : public Clipboard {
 public:
  // How long a read waits for the program that owns the selection.
  static constexpr int kReadTimeoutMs = 1000;

  explicit WaylandClipboard(std::shared_ptr<Connection> connection);
  ~WaylandClipboard() override;
  WaylandClipboard(const WaylandClipboard&) = delete;
  WaylandClipboard& operator=(const WaylandClipboard&) = delete;

  bool ok() const { return device_ != nullptr; }

  bool HasText() const override;
  std::string Text() const override;
  void SetText(std::string_view utf8) override;
  void Clear() override;
  // No owner: Wayland does not say which program made a selection. The
  // serial changes with every selection the compositor announces.
  CopyOrigin Origin() const override { return {0, serial_}; }
  // Told from the event loop of every selection with a text that another
  // program (or Qt's side of this one) makes; never of ours or of a clear.
  void SetChangeHandler(std::function<void()> handler) override { notice_.SetHandler(std::move(handler)); }

  struct Offer {
    zwlr_data_control_offer_v1* offer = nullptr;
    std::vector<std::string> types;
    bool read = false;
    std::string text;  // once read
  };

 private:
  void Update() const;
  void Selection(zwlr_data_control_offer_v1* offer);
  void DropSource();
  const char* TextType(const Offer& o) const;

  static void OnDataOffer(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer);
  static void OnSelection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer);
  static void OnFinished(void* data, zwlr_data_control_device_v1*);
  static void OnPrimary(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1* offer);
  static void OnSend(void* data, zwlr_data_control_source_v1*, const char* type, int fd);
  static void OnCancelled(void* data, zwlr_data_control_source_v1* source);

  std::shared_ptr<Connection> connection_;
  zwlr_data_control_device_v1* device_ = nullptr;
  std::vector<Offer*> pending_;  // announced, not yet made the selection
  Offer* current_ = nullptr;     // the selection, null when empty
  zwlr_data_control_source_v1* source_ = nullptr;
  std::string sourceText_;
  std::uint64_t serial_ = 0;
  ChangeNotice notice_;
};

}  // namespace platform::wayland
