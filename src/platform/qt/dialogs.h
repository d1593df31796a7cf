// SPDX-License-Identifier: GPL-3.0-or-later
// Blocking dialogs other than message boxes, behind an interface so that the
// windows' logic can be tested with RecordingDialogs instead of modal loops.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace platform {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Asks for one line of text: `prompt` above a line edit preset with
  // `defaultText` (all selected), OK and Cancel. The text on OK, nullopt on
  // Cancel, when the dialog is closed, or when `parent` is destroyed while it
  // is open. An empty title shows kProgramTitle.
  // All texts are UTF-8.
  virtual std::optional<std::string> InputBox(QWidget* parent, const std::string& prompt,
                                              const std::string& title, const std::string& defaultText) = 0;
  // The platform's font-selection dialog titled `title`, preset with the
  // face `face` (screen and printer faces alike). The chosen face name, or
  // nullopt when the user cancelled it. UTF-8.
  virtual std::optional<std::string> ChooseFont(QWidget* parent, const std::string& face,
                                                const std::string& title) = 0;
  // Whether the font database knows a family of that name, without regard to case.
  virtual bool FontInstalled(const std::string& face) = 0;
};

class QtDialogs : public Dialogs {
 public:
  std::optional<std::string> InputBox(QWidget* parent, const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override;
  std::optional<std::string> ChooseFont(QWidget* parent, const std::string& face,
                                        const std::string& title) override;
  bool FontInstalled(const std::string& face) override;
};

// The modal dialog itself, with a caption bar and no buttons on it. Its children are named for tests that
// drive it (through QApplication::activeModalWidget()): the QLabel "prompt", the QLineEdit "input" and the
// QDialogButtonBox "buttons".
std::optional<std::string> InputBox(QWidget* parent, const std::string& prompt, const std::string& title,
                                    const std::string& defaultText);

}  // namespace platform
