// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/pictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace forms {
namespace {

// The standard 16-colour palette entries the pictures use.
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);
const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

constexpr int kPictureWidth = 100;
constexpr int kPictureHeight = 70;
// The blue margin around the flag, from the top-left corner.
constexpr int kMarginWidth = 76;
constexpr int kMarginHeight = 48;
// The flag with its outline, and its field inside the outline.
constexpr int kOutlineWidth = 51;
constexpr int kOutlineHeight = 29;
constexpr int kFlagLeft = 1;
constexpr int kFlagTop = 1;
constexpr int kFlagWidth = kOutlineWidth - 2;
constexpr int kFlagHeight = kOutlineHeight - 2;

void Stripes(QPainter& p, const QColor& a, const QColor& b, const QColor& c) {
  const QColor colours[3] = {a, b, c};
  const int bounds[4] = {0, 9, 18, kFlagHeight};
  for (int i = 0; i < 3; ++i)
    p.fillRect(kFlagLeft, kFlagTop + bounds[i], kFlagWidth, bounds[i + 1] - bounds[i], colours[i]);
}

// A Nordic cross whose upright stands left of centre: `hoist` columns of the
// field before the upright, which is `width` wide; the bar is `height` high
// and centred.
void NordicCross(QPainter& p, const QColor& field, const QColor& cross, int hoist, int width, int height) {
  p.fillRect(kFlagLeft, kFlagTop, kFlagWidth, kFlagHeight, field);
  p.fillRect(kFlagLeft + hoist, kFlagTop, width, kFlagHeight, cross);
  p.fillRect(kFlagLeft, kFlagTop + (kFlagHeight - height) / 2, kFlagWidth, height, cross);
}

// The Union flag, pixel by pixel on a 60 x 30 design grid: the white saltire
// 6 wide with the red one 2 wide beside its centre line, counterchanged (in
// every arm the red lies on the side a turn against the clock from the arm),
// and over both the St George cross, red 6 wide on white 10 wide.
void UnionFlag(QImage& img) {
  for (int y = 0; y < kFlagHeight; ++y) {
    for (int x = 0; x < kFlagWidth; ++x) {
      const double u = (x + 0.5) * 60.0 / kFlagWidth - 30.0;
      const double v = (y + 0.5) * 30.0 / kFlagHeight - 15.0;
      // The arm's direction from the centre, (2, 1) scaled to unit length
      // with the signs of the quadrant; the normal a quarter turn against
      // the clock on the screen, where y grows downwards.
      const double ax = (u < 0 ? -2.0 : 2.0) / 2.2360679775;
      const double ay = (v < 0 ? -1.0 : 1.0) / 2.2360679775;
      const double side = u * ay - v * ax;
      QColor c = kNavy;
      if (side >= -3.0 && side <= 3.0) c = kWhite;
      if (side > 0.0 && side <= 2.0) c = kRed;
      if (u >= -5.0 && u <= 5.0) c = kWhite;
      if (v >= -5.0 && v <= 5.0) c = kWhite;
      if (u >= -3.0 && u <= 3.0) c = kRed;
      if (v >= -3.0 && v <= 3.0) c = kRed;
      img.setPixelColor(kFlagLeft + x, kFlagTop + y, c);
    }
  }
}

void Smiley(QPainter& p) {
  p.setPen(QPen(kBlack, 1));
  p.setBrush(kYellow);
  p.drawEllipse(1, 1, 29, 29);
  p.setBrush(kBlack);
  p.drawRect(10, 9, 2, 4);
  p.drawRect(19, 9, 2, 4);
}

}  // namespace

QPixmap FlagPicture(int language) {
  QImage img(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  img.fill(kWhite);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(0, 0, kMarginWidth, kMarginHeight, kBlue);
    if (language >= 1 && language <= 6)
      p.fillRect(0, 0, kOutlineWidth, kOutlineHeight, kBlack);  // the outline; the field covers its inside
    switch (language) {
      case 1:
        // The Finnish blue is the dark one; the margin's blue would melt into it.
        NordicCross(p, kWhite, kNavy, 13, 8, 7);
        break;
      case 3:
        NordicCross(p, kBlue, kYellow, 15, 6, 5);
        break;
      case 4:
        Stripes(p, kBlack, kRed, kYellow);
        break;
      case 5:
        Stripes(p, kBlue, kBlack, kWhite);
        break;
      case 6:
        Stripes(p, kWhite, kBlue, kRed);
        break;
      default:
        break;
    }
  }
  if (language == 2) UnionFlag(img);
  return QPixmap::fromImage(img);
}

QPixmap SmileyPicture() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  Smiley(p);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kBlack, 2));
  p.drawArc(8, 8, 16, 14, 200 * 16, 140 * 16);
  return pm;
}

QPixmap LaughingSmileyPicture() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  Smiley(p);
  // An open mouth: a half disc, red inside, with a black lip.
  p.setPen(QPen(kBlack, 1));
  p.setBrush(kRed);
  p.drawChord(8, 10, 16, 14, 180 * 16, 180 * 16);
  return pm;
}

}  // namespace forms
