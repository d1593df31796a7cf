// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes as the program logic sees them. The window layer binds this
// to real dialogs; tests bind it to a recorder. Texts are UTF-8.
#pragma once

#include <string>

namespace platform {

// The title a box shows when it has no caption of its own.
inline constexpr const char* kProgramTitle = "Polyglotta";

enum class MessageIcon { None, Information };

class Messages {
 public:
  virtual ~Messages() = default;
  // A box with only an OK button; returns when it is closed.
  void ShowMessage(const std::string& text, const std::string& caption = kProgramTitle,
                   MessageIcon icon = MessageIcon::None) {
    Show(text, caption, icon);
  }
  // A Yes/No box; true for Yes.
  bool AskYesNo(const std::string& text, const std::string& caption = kProgramTitle,
                MessageIcon icon = MessageIcon::None) {
    return Ask(text, caption, icon);
  }

 protected:
  // What an implementation provides; the defaults live above only, since a
  // default argument of a virtual function follows the caller's static type.
  virtual void Show(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
  virtual bool Ask(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
};

}  // namespace platform
