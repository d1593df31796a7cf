// An in-memory Clipboard for tests. Records every put and clear in order;
// `text` can also be set directly, as another program's copy would.
#pragma once

#include "platform/clipboard.h"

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
    changes.push_back({false, *text});
  }
  void Clear() override {
    text.reset();
    changes.push_back({true, {}});
  }

  // The plain text on the clipboard; nothing when it holds no text.
  std::optional<std::string> text;
  std::vector<Change> changes;
};

}  // namespace platform
