// SPDX-License-Identifier: GPL-3.0-or-later
// What every Clipboard and every Desktop must do, as tables of cases that a
// test runs against the fakes and against the real implementations wherever
// they can run.
#pragma once

#include "platform/clipboard.h"
#include "platform/desktop.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace platform::contract {

struct ClipboardCase {
  const char* name;
  // Applied in order: a text is put, nothing (std::nullopt) clears.
  std::vector<std::optional<std::string>> steps;
  bool hasText;
  std::string text;
};

inline const std::vector<ClipboardCase>& ClipboardCases() {
  static const std::vector<ClipboardCase> cases = {
      {"plain word", {"house"}, true, "house"},
      {"letters beyond ASCII", {"ÅÄÖÕÜ åäöõü Привет Ёё"}, true, "ÅÄÖÕÜ åäöõü Привет Ёё"},
      {"characters a key sender reads as commands", {"+^%~{}()"}, true, "+^%~{}()"},
      {"a put replaces the whole text", {"first", "second"}, true, "second"},
      {"clear leaves no text", {"house", std::nullopt}, false, ""},
      {"clear on an empty clipboard", {std::nullopt, std::nullopt}, false, ""},
      {"a put after a clear", {std::nullopt, "talo"}, true, "talo"},
      {"empty text after a word", {"house", ""}, true, ""},
  };
  return cases;
}

// `settle` runs after each step, for clipboards whose changes arrive through
// an event loop.
inline void CheckClipboard(
    Clipboard& clipboard, const std::function<void()>& settle = [] {}) {
  for (const ClipboardCase& c : ClipboardCases()) {
    SCOPED_TRACE(c.name);
    for (const auto& step : c.steps) {
      if (step)
        clipboard.SetText(*step);
      else
        clipboard.Clear();
      settle();
    }
    EXPECT_EQ(clipboard.HasText(), c.hasText);
    EXPECT_EQ(clipboard.Text(), c.text);
  }
}

// A desktop that says it is unsupported does nothing and answers 0 or false.
inline void CheckUnsupportedDesktop(Desktop& desktop) {
  EXPECT_FALSE(desktop.Supported());
  EXPECT_EQ(desktop.GetActiveWindow(), 0u);
  EXPECT_EQ(desktop.GetFocus(), 0u);
  for (const WindowHandle w : {WindowHandle{0}, WindowHandle{42}}) {
    EXPECT_FALSE(desktop.SetActiveWindow(w)) << w;
    EXPECT_FALSE(desktop.SetFocus(w)) << w;
  }
  for (const char* text : {"", "house", "Привет"}) EXPECT_FALSE(desktop.TypeText(text)) << text;
}

struct TypingCase {
  const char* name;
  std::string text;
  bool typed;
};

// Texts that must be refused whole, or accepted, by a supported desktop
// whose focus is on a window that takes keys.
inline const std::vector<TypingCase>& TypingCases() {
  static const std::vector<TypingCase> cases = {
      {"empty text types nothing and succeeds", "", true},
      {"truncated sequence", "ta\xC3", false},
      {"stray continuation byte", "\x80talo", false},
      {"overlong slash", "\xC0\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"escape character", "a\x1B", false},
      {"C1 control character", "\xC2\x85", false},
  };
  return cases;
}

// `missing` is a window id that does not exist.
inline void CheckSupportedDesktop(Desktop& desktop, WindowHandle missing) {
  EXPECT_TRUE(desktop.Supported());
  EXPECT_FALSE(desktop.SetActiveWindow(0));
  EXPECT_FALSE(desktop.SetFocus(0));
  EXPECT_FALSE(desktop.SetActiveWindow(missing));
  EXPECT_FALSE(desktop.SetFocus(missing));
  for (const TypingCase& c : TypingCases()) EXPECT_EQ(desktop.TypeText(c.text), c.typed) << c.name;
}

}  // namespace platform::contract
