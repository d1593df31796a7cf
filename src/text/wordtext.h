// SPDX-License-Identifier: GPL-3.0-or-later
// Word-text helpers shared by the lookup and the quick translation. All work
// on the program's 8-bit codes and compare by code.
#pragma once

#include <string>
#include <string_view>

namespace text {

// The stored form of the dictionary table moves every code by this offset
// (modulo 256). The dictionary builder prepares its data with the same value.
inline constexpr int kScrambleOffset = 3;

// Plain word to stored form: each code minus the offset; "-" (a missing
// translation) is its own stored form.
std::string EncodeWord(std::string_view s);
// Stored form to plain word: each code plus the offset; "-" stays "-".
std::string DecodeWord(std::string_view s);

// A-Z, Ä, Ö or Å; c is the text of one character.
bool IsCapitalInitial(std::string_view c);
// Blank . ! : , ; ? or the double quote; c is the text of one character.
bool IsSeparator(std::string_view c);

// Whether word is the headword of a result-list entry, without regard to case.
bool WordMatchesEntry(std::string_view word, std::string_view entry);

}  // namespace text
