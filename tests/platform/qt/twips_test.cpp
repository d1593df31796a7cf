// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/twips.h"

#include <gtest/gtest.h>
#include <limits>

namespace platform {
namespace {

// Checks the conversions between twips and pixels both ways, first in tables with an explicit dpi,
// then through the functions that take the dpi from the screen. An inch has 1440 twips, so at 96
// dpi a pixel is 15 twips and 7740 twips are 516 pixels. A dpi of 0 or -5 gives the same result as
// 96.
TEST(TwipsTest, ToPixelsRoundsToNearest) {
  struct Case {  // NOLINT(clang-analyzer-optin.performance.Padding): fields in the order the rows read
    int twips;
    double dpi;
    int want;
  } cases[] = {
      {0, 96, 0},
      {15, 96, 1},
      {7, 96, 0},
      {8, 96, 1},
      {-8, 96, -1},
      {7740, 96, 516},
      {5976, 96, 398},
      {5208, 96, 347},
      {8895, 96, 593},
      {7575, 96, 505},
      {1440, 120, 120},
      {1440, 144, 144},
      {1440, 192, 192},
      {15, 0, 1},
      {15, -5, 1},
      // 6 twips are half a pixel at 120 dpi: halves go away from zero.
      {6, 120, 1},
      {-6, 120, -1},
      {std::numeric_limits<int>::max(), 96, 143165576},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TwipsToPixelsAt(c.twips, c.dpi), c.want) << c.twips << " twips at " << c.dpi << " dpi";
}

TEST(TwipsTest, ToTwipsRoundsAndClamps) {
  // At 2000 dpi a pixel is 0.72 twips and rounds to 1, at 3000 it is 0.48 and rounds to 0. The int
  // limits times 15 would overflow, so they stay at the limits.
  struct Case {  // NOLINT(clang-analyzer-optin.performance.Padding): fields in the order the rows read
    int pixels;
    double dpi;
    int want;
  } cases[] = {
      {1, 96, 15},
      {516, 96, 7740},
      {-2, 96, -30},
      {1, 144, 10},
      {1, 1000, 1},
      {1, 2000, 1},
      {1, 3000, 0},
      {std::numeric_limits<int>::max(), 96, std::numeric_limits<int>::max()},
      {std::numeric_limits<int>::min(), 96, std::numeric_limits<int>::min()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PixelsToTwipsAt(c.pixels, c.dpi), c.want) << c.pixels << " px at " << c.dpi << " dpi";
}

TEST(TwipsTest, OffscreenScreenIs96Dpi) {
  EXPECT_DOUBLE_EQ(LogicalDpiX(), 96.0);
  EXPECT_DOUBLE_EQ(LogicalDpiY(), 96.0);
  EXPECT_EQ(TwipsToPixelsX(7740), 516);
  EXPECT_EQ(TwipsToPixelsY(5976), 398);
  // The round trip loses the fraction: 5976 twips are 398.4 pixels, and 398 pixels give 5970.
  EXPECT_EQ(PixelsToTwips(398), 5970);
}

}  // namespace
}  // namespace platform
