// SPDX-License-Identifier: GPL-3.0-or-later
// polyglotta-icons OUTDIR: writes the program's smiley (forms::SmileyPicture)
// as the menu icons: OUTDIR/SIZE/polyglotta.png for the hicolor sizes and
// OUTDIR/polyglotta.svg, the same drawing as vector shapes.
#include "forms/pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The smiley of pictures.cpp on its 32-pixel grid: a yellow disc in the
// rectangle (1, 1, 29, 29) with a black line (its pixels 1 to 30), two black eyes (10, 9) and
// (19, 9) of 2 by 4, and a mouth arc of the ellipse (8, 8, 16, 14) from 200 to
// 340 degrees with a 2-pixel pen. Colours are taken from the picture itself.
QByteArray Svg(const QImage& picture) {
  const QString face = picture.pixelColor(16, 16).name();
  const QString line = picture.pixelColor(11, 11).name();
  const double cx = 16.0, cy = 15.0, rx = 8.0, ry = 7.0;
  const auto at = [&](double degrees, double& x, double& y) {
    const double a = degrees * std::numbers::pi / 180.0;
    x = cx + rx * std::cos(a);
    y = cy - ry * std::sin(a);  // angles run counterclockwise, y grows downwards
  };
  double x0, y0, x1, y1;
  at(200.0, x0, y0);
  at(340.0, x1, y1);
  return QString(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
             "  <circle cx=\"16\" cy=\"16\" r=\"14.5\" fill=\"%1\" stroke=\"%2\" stroke-width=\"1\"/>\n"
             "  <rect x=\"10.5\" y=\"9.5\" width=\"2\" height=\"4\" fill=\"%2\" stroke=\"%2\" "
             "stroke-width=\"1\"/>\n"
             "  <rect x=\"19.5\" y=\"9.5\" width=\"2\" height=\"4\" fill=\"%2\" stroke=\"%2\" "
             "stroke-width=\"1\"/>\n"
             "  <path d=\"M %3 %4 A %5 %6 0 0 0 %7 %8\" fill=\"none\" stroke=\"%2\" stroke-width=\"2\"/>\n"
             "</svg>\n")
      .arg(face, line)
      .arg(x0, 0, 'f', 3)
      .arg(y0, 0, 'f', 3)
      .arg(rx)
      .arg(ry)
      .arg(x1, 0, 'f', 3)
      .arg(y1, 0, 'f', 3)
      .toUtf8();
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: polyglotta-icons OUTDIR\n", stderr);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication application(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  const QImage picture = forms::SmileyPicture().toImage();
  for (const int size : kSizes) {
    // Whole multiples keep the picture's crisp pixels; other sizes are smoothed.
    const Qt::TransformationMode mode = size % 32 == 0 ? Qt::FastTransformation : Qt::SmoothTransformation;
    const QImage icon = picture.scaled(size, size, Qt::IgnoreAspectRatio, mode);
    const QString dir = QString::number(size);
    if (!out.mkpath(dir) || !icon.save(out.filePath(dir + "/polyglotta.png"), "PNG")) {
      std::fprintf(stderr, "polyglotta-icons: cannot write %s/%d\n", argv[1], size);
      return 1;
    }
  }
  if (!Write(out.filePath("polyglotta.svg"), Svg(picture))) {
    std::fprintf(stderr, "polyglotta-icons: cannot write %s/polyglotta.svg\n", argv[1]);
    return 1;
  }
  return 0;
}
