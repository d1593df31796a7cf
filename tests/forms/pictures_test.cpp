// SPDX-License-Identifier: GPL-3.0-or-later
// The flag bitmaps pixel by pixel: the outline, the blue margin and the white
// beyond for every flag, and the features that tell the flags apart.
#include "forms/pictures.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);
const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);

// How many pixels of a region differ from a colour; -1 for a wrong picture size.
int Misses(const QImage& img, const QRect& region, const QColor& colour, const QRect& except = {}) {
  if (img.size() != QSize(100, 70)) return -1;
  int misses = 0;
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x)
      if (!except.contains(x, y) && img.pixelColor(x, y) != colour) ++misses;
  return misses;
}

TEST(FlagPictures, OutlineOnABlueMarginWhiteBeyond) {
  for (int language = 1; language <= 6; ++language) {
    const QImage img = forms::FlagPicture(language).toImage();
    ASSERT_EQ(img.size(), QSize(100, 70)) << language;
    const QRect flag(0, 0, 51, 29);
    int outlineMisses = 0;
    for (int x = 0; x < 51; ++x)
      outlineMisses += (img.pixelColor(x, 0) != kBlack) + (img.pixelColor(x, 28) != kBlack);
    for (int y = 0; y < 29; ++y)
      outlineMisses += (img.pixelColor(0, y) != kBlack) + (img.pixelColor(50, y) != kBlack);
    EXPECT_EQ(outlineMisses, 0) << language;
    EXPECT_EQ(Misses(img, QRect(0, 0, 76, 48), kBlue, flag), 0) << language;
    EXPECT_EQ(Misses(img, QRect(76, 0, 24, 70), kWhite), 0) << language;
    EXPECT_EQ(Misses(img, QRect(0, 48, 76, 22), kWhite), 0) << language;
    // Nothing inside the outline is the margin's black, so the outline is a
    // line of its own; the German black stripe is the one exception.
    if (language != 4) {
      EXPECT_EQ(Misses(img, QRect(1, 1, 49, 1), kBlack), 49) << language;
    }
  }
}

TEST(FlagPictures, AnyOtherNumberGivesTheMarginAlone) {
  for (int language : {0, 7, -1}) {
    const QImage img = forms::FlagPicture(language).toImage();
    EXPECT_EQ(Misses(img, QRect(0, 0, 76, 48), kBlue), 0) << language;
    EXPECT_EQ(Misses(img, QRect(76, 0, 24, 70), kWhite), 0) << language;
  }
}

TEST(FlagPictures, FlagsAreTheirOwn) {
  struct Case {
    int language;
    QPoint at;
    QColor colour;
    const char* what;
  } cases[] = {
      {1, {5, 5}, kWhite, "Finnish field"},
      {1, {17, 5}, kNavy, "Finnish upright, darker than the margin"},
      {1, {40, 14}, kNavy, "Finnish bar"},
      {1, {40, 5}, kWhite, "Finnish fly"},
      {3, {5, 5}, kBlue, "Swedish field"},
      {3, {17, 5}, QColor(255, 255, 0), "Swedish upright"},
      {3, {40, 14}, QColor(255, 255, 0), "Swedish bar"},
      {2, {25, 14}, kRed, "Union: centre of the St George cross"},
      {2, {25, 2}, kRed, "Union: upright"},
      {2, {3, 14}, kRed, "Union: bar"},
      {2, {2, 1}, kWhite, "Union: saltire at the hoist corner"},
      {2, {15, 2}, kNavy, "Union: field above the saltire"},
      {2, {3, 9}, kNavy, "Union: field below the saltire"},
      {2, {12, 7}, kRed, "Union: red below the centre line in the upper hoist"},
      {2, {12, 5}, kWhite, "Union: broad white above it"},
      {2, {38, 21}, kRed, "Union: red above the centre line in the lower fly"},
      {2, {38, 23}, kWhite, "Union: broad white below it"},
  };
  for (const Case& c : cases) {
    const QImage img = forms::FlagPicture(c.language).toImage();
    EXPECT_EQ(img.pixelColor(c.at), c.colour) << c.what << " at " << c.at.x() << "," << c.at.y();
  }
}

}  // namespace
