// SPDX-License-Identifier: GPL-3.0-or-later
// The fakes keep the contract that the real clipboard and desktops keep
// (tests/platform/qt runs the same tables against those), and record what
// the program logic did.
#include "platform/contract.h"

#include "platform/fake_clipboard.h"
#include "platform/fake_desktop.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// Runs the fake clipboard and the fake desktop through the shared contract tables, then checks the
// records they keep for other tests. The clipboard logs puts and clears; the desktop logs each
// call with the window concerned and its result. State such as focus or vanished windows is set
// directly on the fake before the calls.
TEST(FakeClipboardTest, KeepsTheContract) {
  FakeClipboard clipboard;
  contract::CheckClipboard(clipboard);
}

TEST(FakeClipboardTest, RecordsPutsAndClears) {
  FakeClipboard clipboard;
  clipboard.text = "copied elsewhere";
  clipboard.Clear();
  clipboard.SetText("");
  // The text assigned directly above is not logged. A put of empty text is logged as a put, not as
  // a clear.
  ASSERT_EQ(clipboard.changes.size(), 2u);
  EXPECT_TRUE(clipboard.changes[0].cleared);
  EXPECT_FALSE(clipboard.changes[1].cleared);
  EXPECT_EQ(clipboard.changes[1].text, "");
}

TEST(FakeDesktopTest, UnsupportedKeepsTheContract) {
  FakeDesktop desktop;
  desktop.supported = false;
  // A window is set, so the zeros the contract expects must come from the missing support.
  desktop.active = desktop.focus = 7;
  contract::CheckUnsupportedDesktop(desktop);
}

TEST(FakeDesktopTest, SupportedKeepsTheContract) {
  FakeDesktop desktop;
  desktop.focus = 7;
  // Window 99 plays the id that does not exist.
  desktop.vanished.insert(99);
  contract::CheckSupportedDesktop(desktop, 99);
}

TEST(FakeDesktopTest, RecordsEachCallWithTheWindowThatHadTheFocus) {
  FakeDesktop desktop;
  desktop.active = 1;
  desktop.focus = 2;
  EXPECT_TRUE(desktop.TypeText("("));
  EXPECT_TRUE(desktop.SetActiveWindow(10));  // activating focuses the window too
  EXPECT_EQ(desktop.GetFocus(), 10u);
  EXPECT_TRUE(desktop.TypeText("talo"));
  EXPECT_TRUE(desktop.SetFocus(11));
  EXPECT_EQ(desktop.GetActiveWindow(), 10u);
  EXPECT_TRUE(desktop.TypeText("house"));
  desktop.typingFails = true;
  EXPECT_FALSE(desktop.TypeText(","));

  using K = FakeDesktop::CallKind;
  const std::vector<std::tuple<K, WindowHandle, std::string, bool>> expected = {
      {K::TypeText, 2, "(", true}, {K::SetActiveWindow, 10, "", true}, {K::TypeText, 10, "talo", true},
      {K::SetFocus, 11, "", true}, {K::TypeText, 11, "house", true},   {K::TypeText, 11, ",", false},
  };
  ASSERT_EQ(desktop.calls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& c = desktop.calls[i];
    EXPECT_EQ(std::tie(c.kind, c.window, c.text, c.ok), expected[i]) << "call " << i;
  }
  // The failed "," is logged but does not count as typed.
  EXPECT_EQ(desktop.TypedInto(11), "house");
  EXPECT_EQ(desktop.TypedInto(2), "(");
}

// A refused activation must not move the focus, which stays at 0.
TEST(FakeDesktopTest, TypingWithoutAFocusOrIntoAVanishedWindowFails) {
  FakeDesktop desktop;
  EXPECT_FALSE(desktop.TypeText("talo"));
  desktop.vanished.insert(5);
  EXPECT_FALSE(desktop.SetActiveWindow(5));
  EXPECT_FALSE(desktop.SetFocus(5));
  EXPECT_EQ(desktop.GetFocus(), 0u);
}

}  // namespace
}  // namespace platform
