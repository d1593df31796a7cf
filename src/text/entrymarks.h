// SPDX-License-Identifier: GPL-3.0-or-later
// Result-list rows can carry additions after the headword: the own-word
// marker " %", a homonym digit, a two-letter tag and grammar marks. The
// headword is what is left after StripEntryMarks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// The own-word marker that result lists put after a word of the user's own table.
inline constexpr std::string_view kOwnWordMarker = " %";

enum class BlankRule {
  Off,  // keep "word xy" (a double-click looks the row up as it stands)
  On,   // drop a final blank plus two characters when that blank is the first one
};

// Applies each removal once, in a fixed order; never fails. Does not change case.
std::string StripEntryMarks(std::string_view s, BlankRule rule);
// Every removal shortens the text from its end, so the headword is a prefix:
// its length.
std::size_t HeadwordLength(std::string_view s, BlankRule rule);

}  // namespace text
