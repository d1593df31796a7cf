// SPDX-License-Identifier: GPL-3.0-or-later
// An in-memory Clipboard for tests. Records every put and clear in order;
// `text` can also be set directly, or another program's copy made with
// Copy(), which also gives it an origin and tells the change handler.
#pragma once

#include "platform/clipboard.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class FakeClipboard : public Clipboard {
 public:
  struct Change {
    bool cleared;      // Clear(), else SetText()
    std::string text;  // SetText() only
  };

  bool HasText() const override { return text.has_value(); }
  std::string Text() const override { return text.value_or(std::string()); }
  void SetText(std::string_view utf8) override {
    text = std::string(utf8);
    origin = {0, ++serial_};
    changes.push_back({false, *text});
  }
  void Clear() override {
    text.reset();
    origin = {0, ++serial_};
    changes.push_back({true, {}});
  }
  CopyOrigin Origin() const override { return origin; }
  void SetChangeHandler(std::function<void()> handler) override { changed_ = std::move(handler); }

  // Another program, owning the clipboard as window owner, copies utf8.
  void Copy(const std::string& utf8, std::uint64_t owner) {
    text = utf8;
    origin = {owner, ++serial_};
    if (changed_) changed_();
  }

  // The plain text on the clipboard; nothing when it holds no text.
  std::optional<std::string> text;
  CopyOrigin origin;
  std::vector<Change> changes;

 private:
  std::uint64_t serial_ = 0;
  std::function<void()> changed_;
};

}  // namespace platform
