// SPDX-License-Identifier: GPL-3.0-or-later
// The system clipboard in its plain-text form, as the main window's Copy and
// Paste and the quick-translation watcher use it. Bound to the real
// clipboard by platform/qt/make_clipboard.h and to FakeClipboard in tests.
// Texts are UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Where the clipboard's current contents came from: the window of the
// program that owns them, and a number that changes with every new copy.
// Both 0 where the session does not tell.
struct CopyOrigin {
  std::uint64_t owner = 0;
  std::uint64_t serial = 0;
  bool operator==(const CopyOrigin&) const = default;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Whether the clipboard holds plain text (possibly an empty text).
  virtual bool HasText() const = 0;
  // The plain text, empty when there is none.
  virtual std::string Text() const = 0;
  // Replaces the whole contents with the text.
  virtual void SetText(std::string_view utf8) = 0;
  // Empties the clipboard: afterwards it holds no text.
  virtual void Clear() = 0;

  // The origin of the current contents.
  virtual CopyOrigin Origin() const { return {}; }
  // Called on the interface thread once another program's new copy can be
  // read; an empty function stops the calls. Sessions that cannot tell
  // never call it, and the clipboard is only polled.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): the overrides keep it.
  virtual void SetChangeHandler(std::function<void()> handler) { (void)handler; }
};

}  // namespace platform
