// Other programs' windows as the quick translation sees them: which window is
// active and which has the keyboard focus system-wide, making them active
// again, and typing a text into the focused one. No GUI header here; text is
// UTF-8. Implementations: platform/qt (X11, and a no-op one for sessions
// that cannot do this); fake_desktop.h for tests.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

using WindowHandle = std::uint64_t;  // 0: no window

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Whether this session can report, activate and type into other programs' windows.
  virtual bool Supported() const = 0;
  virtual WindowHandle GetActiveWindow() = 0;  // the active top-level window
  virtual WindowHandle GetFocus() = 0;         // the window with the keyboard focus
  virtual bool SetActiveWindow(WindowHandle w) = 0;
  virtual bool SetFocus(WindowHandle w) = 0;
  // Types text into the focused window, every character arriving as itself.
  // False when it could not.
  virtual bool TypeText(std::string_view utf8) = 0;
};

}  // namespace platform
