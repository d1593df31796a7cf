// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/leadingnumber.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(LeadingNumber, ReadsAndRoundsTheLeadingNumber) {
  struct Case {
    const char* text;
    std::int64_t rounded;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"   25", 25},
      {" \t25x", 25},
      {"+7", 7},
      {"-1", -1},
      {"-", 0},
      {"- 5", 0},
      {".5", 0},
      {"1.5", 2},
      {"2.5", 2},
      {"3.5", 4},
      {"-2.5", -2},
      {"-3.5", -4},
      {"2.50000", 2},
      {"2.500001", 3},
      {"2.49999", 2},
      {"0.6", 1},
      {"12.", 12},
      {"1e5", 1},
      {"1.2.3", 1},
      {"007", 7},
      {"10 20", 10},
      {"3,5", 3},
      {"32767.5", 32768},
      {"99999999999999999999999", kRoundLimit},
      {"-99999999999999999999999", -kRoundLimit},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(ReadLeadingNumber(c.text)), c.rounded) << c.text;

  const LeadingNumber n = ReadLeadingNumber(" -010.50x");
  EXPECT_TRUE(n.found);
  EXPECT_TRUE(n.negative);
  EXPECT_EQ(n.whole, "10");
  EXPECT_EQ(n.fraction, "5");
  EXPECT_FALSE(ReadLeadingNumber("+.").found);
  EXPECT_TRUE(ReadLeadingNumber("0").found);
}

}  // namespace
}  // namespace text
