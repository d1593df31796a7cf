// The system clipboard in its plain-text form, as the main window's Copy and
// Paste and the quick-translation watcher use it. Bound to the real
// clipboard by platform/qt/qt_clipboard.h and to FakeClipboard in tests.
// Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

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
};

}  // namespace platform
