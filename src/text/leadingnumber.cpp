// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/leadingnumber.h"

namespace text {
namespace {

// Reads the number at the start of a text as strings of digits and rounds it to an integer.
// ReadLeadingNumber drops the zeros that carry no value, and RoundHalfEven depends on that when it
// tells an exact half by the fraction's length.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

LeadingNumber ReadLeadingNumber(std::string_view text) {
  LeadingNumber number;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  const std::size_t wholeStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  std::string_view whole = text.substr(wholeStart, i - wholeStart);
  std::string_view fraction;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fractionStart = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    fraction = text.substr(fractionStart, i - fractionStart);
  }
  // A sign or a point without a digit is no number, so "-." returns with found still false.
  if (whole.empty() && fraction.empty()) return number;

  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  number.found = true;
  number.negative = negative;
  number.whole = whole;
  number.fraction = fraction;
  return number;
}

std::int64_t RoundHalfEven(const LeadingNumber& number) {
  if (!number.found) return 0;
  std::int64_t magnitude = 0;
  for (const char c : number.whole) {
    // Tested before multiplying: a magnitude of exactly 10^17 goes on and gives at most 10^18 + 9,
    // which still fits; the last clamp brings it down.
    if (magnitude > kRoundLimit / 10) return number.negative ? -kRoundLimit : kRoundLimit;
    magnitude = magnitude * 10 + (c - '0');
  }
  // The fraction has no trailing zeros, so "5" alone is exactly one half.
  if (!number.fraction.empty()) {
    const char first = number.fraction.front();
    const bool half = first == '5' && number.fraction.size() == 1;
    // 2.5 gives 2, 3.5 gives 4 and 2.51 gives 3.
    if (first > '5' || (first == '5' && !half) || (half && magnitude % 2 == 1)) ++magnitude;
  }
  if (magnitude > kRoundLimit) magnitude = kRoundLimit;
  return number.negative ? -magnitude : magnitude;
}

}  // namespace text
