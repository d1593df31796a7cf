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
  virtual void ShowMessage(const std::string& text, const std::string& caption = kProgramTitle,
                           MessageIcon icon = MessageIcon::None) = 0;
  // A Yes/No box; true for Yes.
  virtual bool AskYesNo(const std::string& text, const std::string& caption = kProgramTitle,
                        MessageIcon icon = MessageIcon::None) = 0;
};

}  // namespace platform
