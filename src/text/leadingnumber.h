// SPDX-License-Identifier: GPL-3.0-or-later
// The number at the start of a text, read the way a numeric conversion of
// text reads it: blanks are skipped, then an optional sign, digits and an
// optional decimal fraction are taken, and reading stops at the first
// character that cannot continue the number. The digits are kept as text, so
// rounding never goes through floating point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

struct LeadingNumber {
  bool found = false;     // false: no digit before the stop; the text reads as 0
  bool negative = false;  // a leading "-" (also on a zero)
  std::string whole;      // digits before the point, without leading zeros ("" for 0)
  std::string fraction;   // digits after the point, without trailing zeros
};

LeadingNumber ReadLeadingNumber(std::string_view text);

// The nearest integer, a half to the even neighbour; 0 when nothing was found.
// Magnitudes beyond kRoundLimit come back as plus or minus kRoundLimit.
inline constexpr std::int64_t kRoundLimit = 1'000'000'000'000'000'000;
std::int64_t RoundHalfEven(const LeadingNumber& number);

}  // namespace text
