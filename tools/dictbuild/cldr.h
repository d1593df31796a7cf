// SPDX-License-Identifier: GPL-3.0-or-later
// Names that Unicode CLDR gives the same thing in each of the six languages:
// emoji (their spoken "tts" names), languages, territories, months, week days,
// units and the spelt-out small numbers.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace dictbuild {

inline constexpr std::array<const char*, 6> kCldrLocales = {"fi", "en", "sv", "de", "et", "ru"};

struct Concept {
  std::string kind;                 // "emoji", "language", "territory", "month", "day", "unit", "number"
  std::array<std::string, 6> name;  // by language number - 1; empty where CLDR has none
};

// Reads the concepts from a folder that holds the installed cldr-* packages
// (cldr-annotations-full, cldr-localenames-full, cldr-dates-full,
// cldr-units-full, cldr-rbnf). A missing or unreadable file is an error that
// names it and its package.
bool ReadCldr(const std::string& dir, std::vector<Concept>& out, std::string& error);

}  // namespace dictbuild
