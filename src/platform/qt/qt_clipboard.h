// SPDX-License-Identifier: GPL-3.0-or-later
// The system clipboard through QClipboard, in every session Qt supports. The
// text goes as UTF-8 in and out; under xcb the clipboard selection, not the
// primary one.
#pragma once

#include "platform/clipboard.h"

namespace platform {

class QtClipboard final : public Clipboard {
 public:
  bool HasText() const override;
  std::string Text() const override;
  void SetText(std::string_view utf8) override;
  void Clear() override;
};

}  // namespace platform
