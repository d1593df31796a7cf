// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard of an X11 session, read without ever waiting on its owner.
// A Display connection of its own hears every change of the CLIPBOARD
// owner (XFixes) and asks the new owner for its text at once; the answer
// arrives through the Qt event loop, so an owner that does not answer (a
// stopped or hung program) never holds up the interface. HasText() and
// Text() give the text of the current copy once it has arrived. Our own
// copies go through QClipboard, or, where the server refuses its claim as
// older than a clear made here, are owned and served on this connection.
#pragma once

#include "platform/clipboard.h"

#include <chrono>
#include <memory>

namespace platform {

class X11Clipboard final : public Clipboard {
 public:
  // An owner that has not answered this long after its copy is given up
  // for that copy, silently; its next copy is asked again.
  static constexpr std::chrono::milliseconds kAnswerLimit{150};

  // Opens the display named by DISPLAY; Supported() tells whether it and
  // XFixes are there. Needs the QGuiApplication.
  explicit X11Clipboard(std::chrono::milliseconds answerLimit = kAnswerLimit);
  ~X11Clipboard() override;
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  bool Supported() const;

  bool HasText() const override;
  std::string Text() const override;
  void SetText(std::string_view utf8) override;
  // Takes the clipboard from whichever program owns it: no owner afterwards.
  void Clear() override;
  CopyOrigin Origin() const override;
  void SetChangeHandler(std::function<void()> handler) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
