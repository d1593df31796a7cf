#include "forms/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace forms {
namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

// The flag's field inside its outline.
constexpr int kFlagLeft = 1;
constexpr int kFlagTop = 1;
constexpr int kFlagWidth = 49;
constexpr int kFlagHeight = 27;

void Stripes(QPainter& p, const QColor& a, const QColor& b, const QColor& c) {
  const QColor colours[3] = {a, b, c};
  const int bounds[4] = {0, 9, 18, kFlagHeight};
  for (int i = 0; i < 3; ++i)
    p.fillRect(kFlagLeft, kFlagTop + bounds[i], kFlagWidth, bounds[i + 1] - bounds[i], colours[i]);
}

// A Nordic cross whose upright stands left of centre.
void NordicCross(QPainter& p, const QColor& field, const QColor& cross) {
  p.fillRect(kFlagLeft, kFlagTop, kFlagWidth, kFlagHeight, field);
  p.fillRect(kFlagLeft + 13, kFlagTop, 8, kFlagHeight, cross);
  p.fillRect(kFlagLeft, kFlagTop + 10, kFlagWidth, 7, cross);
}

void UnionFlag(QPainter& p) {
  const QRect field(kFlagLeft, kFlagTop, kFlagWidth, kFlagHeight);
  p.fillRect(field, QColor(0, 0, 128));
  p.save();
  p.setClipRect(field);
  const QPoint tl = field.topLeft(), br = field.bottomRight();
  const QPoint tr = field.topRight(), bl = field.bottomLeft();
  p.setPen(QPen(kWhite, 6));
  p.drawLine(tl, br);
  p.drawLine(tr, bl);
  p.setPen(QPen(kRed, 2));
  p.drawLine(tl, br);
  p.drawLine(tr, bl);
  p.restore();
  const int cx = kFlagLeft + kFlagWidth / 2, cy = kFlagTop + kFlagHeight / 2;
  p.fillRect(cx - 4, kFlagTop, 9, kFlagHeight, kWhite);
  p.fillRect(kFlagLeft, cy - 4, kFlagWidth, 9, kWhite);
  p.fillRect(cx - 2, kFlagTop, 5, kFlagHeight, kRed);
  p.fillRect(kFlagLeft, cy - 2, kFlagWidth, 5, kRed);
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
  QPixmap pm(100, 70);
  pm.fill(kWhite);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(0, 0, 76, 48, kBlue);
  p.fillRect(0, 0, 51, 29, kBlack);  // the outline; the field covers its inside
  switch (language) {
    case 1:
      NordicCross(p, kWhite, kBlue);
      break;
    case 2:
      UnionFlag(p);
      break;
    case 3:
      NordicCross(p, kBlue, kYellow);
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
      p.fillRect(0, 0, 76, 48, kBlue);
      break;
  }
  return pm;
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
