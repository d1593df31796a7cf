// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual keyboard's keymap: every character the program types has a
// key, a letter shares its key with its capital, and the keycodes stay in
// the range every XKB client reads.
#include "platform/qt/wayland_keymap.h"

#include "platform/qt/make_desktop.h"
#include "text/uitexts.h"

#include <stdlib.h>

#include <gtest/gtest.h>
#include <set>

namespace platform::wayland {
namespace {

TEST(WaylandKeymap, EveryCharacterOfBothCodePagesHasAKeyOfItsOwn) {
  const Keymap keymap;
  std::set<std::pair<std::uint32_t, bool>> used;
  int characters = 0;
  for (char32_t c = 0x20; c < 0x500; ++c) {
    if (const auto s = keymap.StrokeFor(c)) {
      ++characters;
      EXPECT_TRUE(used.insert({s->key, s->shift}).second)
          << "two characters on one level, U+" << std::hex << static_cast<unsigned>(c);
      EXPECT_GE(s->key, 1u);
      EXPECT_LE(s->key, 247u) << "XKB keycodes end at 255";
    }
  }
  EXPECT_GT(characters, 280);
  struct Case {
    char32_t c;
    bool present;
  };
  for (const Case& c : {Case{U'a', true},
                        {U'~', true},
                        {U'€', true},
                        {U'õ', true},
                        {U'Ё', true},
                        {U'№', true},
                        {U'ґ', true},
                        {U'Ā', false},
                        {U'中', false},
                        {U'\x7f', false}}) {
    EXPECT_EQ(keymap.StrokeFor(c.c).has_value(), c.present) << static_cast<unsigned>(c.c);
  }
}

TEST(WaylandKeymap, ALetterAndItsCapitalShareAKeyAndTheModifiersAreMapped) {
  const Keymap keymap;
  for (const auto& [lower, upper] : {std::pair{U'a', U'A'}, {U'ä', U'Ä'}, {U'д', U'Д'}, {U'ё', U'Ё'}}) {
    const auto l = keymap.StrokeFor(lower), u = keymap.StrokeFor(upper);
    ASSERT_TRUE(l && u);
    EXPECT_EQ(l->key, u->key);
    EXPECT_FALSE(l->shift);
    EXPECT_TRUE(u->shift);
  }
  EXPECT_EQ(keymap.StrokeFor(U'\n')->key, keymap.KeyFor(0xff0d)) << "newline is Return";
  EXPECT_EQ(keymap.ModifierOf(*keymap.KeyFor(0xffe3)), kControlMask);
  EXPECT_EQ(keymap.ModifierOf(*keymap.KeyFor(0xffe9)), kAltMask);
  const std::string& text = keymap.Text();
  for (const char* part : {"modifier_map Shift", "modifier_map Control", "modifier_map Mod1", "SetMods"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
}

// A Wayland session without a compositor that answers, and no X11 display:
// the user is told in Swedish why Glance stays off.
TEST(WaylandSessionChoice, WithoutAnyDesktopTheUserIsToldWhatIsMissing) {
  struct Case {
    const char* wayland;
    const char* why;
  };
  // No session bus either, so no portal is asked.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  unsetenv("XDG_RUNTIME_DIR");
  for (const Case& c : {Case{"polyglotta-no-such-socket", text::ui::kGlanceWaylandLacks},
                        Case{"", text::ui::kGlanceNeedsX11}}) {
    SCOPED_TRACE(c.wayland);
    setenv("WAYLAND_DISPLAY", c.wayland, 1);
    const DesktopSession session = MakeDesktopSession();
    ASSERT_TRUE(session.desktop && session.clipboard);
    EXPECT_FALSE(session.desktop->Supported());
    EXPECT_EQ(session.desktop->WhyUnsupported(), c.why);
    EXPECT_EQ(session.desktop->Description().rfind("Glance: unavailable", 0), 0u);
  }
  unsetenv("WAYLAND_DISPLAY");
}

}  // namespace
}  // namespace platform::wayland
