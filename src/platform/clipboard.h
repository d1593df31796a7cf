// The clipboard's plain text, as the program uses it. No GUI header here;
// text is UTF-8. Implementations: platform/qt; fake_clipboard.h for tests.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual bool HasText() const = 0;      // plain text on the clipboard
  virtual std::string Text() const = 0;  // UTF-8, empty when none
  virtual void SetText(std::string_view utf8) = 0;
  virtual void Clear() = 0;
};

}  // namespace platform
