// SPDX-License-Identifier: GPL-3.0-or-later
#include "string_ids.h"

#include <gtest/gtest.h>
#include <string>

namespace dictbuild {
namespace {

// Numbers stay put and texts stay findable as the index grows many times over;
// texts that share a prefix, and the empty text, are told apart.
TEST(StringIds, NumbersEachTextOnceAcrossGrowth) {
  StringIds ids;
  EXPECT_EQ(ids.Find("a"), -1);
  EXPECT_EQ(ids.Add(""), 0);
  for (int k = 0; k < 5000; ++k) ASSERT_EQ(ids.Add("w" + std::to_string(k)), k + 1);
  EXPECT_EQ(ids.Add("w1"), 2);
  EXPECT_EQ(ids.Add(""), 0);
  EXPECT_EQ(ids.size(), 5001);
  for (int k = 0; k < 5000; ++k) {
    ASSERT_EQ(ids.Find("w" + std::to_string(k)), k + 1);
    ASSERT_EQ(ids[k + 1], "w" + std::to_string(k));
  }
  EXPECT_EQ(ids.Find("w"), -1);
  EXPECT_EQ(ids.Find("w49999"), -1);
  EXPECT_EQ(ids[0], "");
}

}  // namespace
}  // namespace dictbuild
