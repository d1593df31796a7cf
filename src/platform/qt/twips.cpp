// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <limits>

namespace platform {
namespace {

// Scales lengths between twips and pixels by DPI / 1440. The X and Y forms ask for the primary
// screen's DPI on each call and hand it to the At forms, which replace an unusable DPI and round
// the result into an int. Nothing is cached, so a changed DPI counts from the next call.
constexpr double kDefaultDpi = 96.0;

int RoundToInt(double value) {
  // The negated test also catches NaN, which ends up as the smallest int; clamping comes first
  // because the cast below needs a value that fits.
  if (!(value > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (!(value < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(std::lround(value));
}

double UsableDpi(double dpi) {
  return dpi > 0 ? dpi : kDefaultDpi;
}

QScreen* PrimaryScreen() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                      : nullptr;
}

}  // namespace

double LogicalDpiX() {
  QScreen* screen = PrimaryScreen();
  return UsableDpi(screen ? screen->logicalDotsPerInchX() : kDefaultDpi);
}

double LogicalDpiY() {
  QScreen* screen = PrimaryScreen();
  return UsableDpi(screen ? screen->logicalDotsPerInchY() : kDefaultDpi);
}

int TwipsToPixelsAt(int twips, double dpi) {
  // At 96 dpi, 100 twips give 6.67 and so 7 pixels, which convert back to 105 twips: a round trip
  // need not restore the value.
  return RoundToInt(twips * UsableDpi(dpi) / kTwipsPerInch);
}

int PixelsToTwipsAt(int pixels, double dpi) {
  // The double factor keeps the product out of int arithmetic, where 2,000,000 pixels * 1440 would
  // overflow.
  return RoundToInt(pixels * double{kTwipsPerInch} / UsableDpi(dpi));
}

int TwipsToPixelsX(int twips) {
  return TwipsToPixelsAt(twips, LogicalDpiX());
}
int PixelsToTwipsX(int pixels) {
  return PixelsToTwipsAt(pixels, LogicalDpiX());
}
int TwipsToPixelsY(int twips) {
  return TwipsToPixelsAt(twips, LogicalDpiY());
}
int PixelsToTwipsY(int pixels) {
  return PixelsToTwipsAt(pixels, LogicalDpiY());
}

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

}  // namespace platform
