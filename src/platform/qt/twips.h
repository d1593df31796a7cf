// SPDX-License-Identifier: GPL-3.0-or-later
// Twips (1/1440 inch) and pixels at the primary screen's logical DPI:
// 15 twips per pixel at 96 dpi. Results are rounded to the nearest integer
// (halves away from zero) and clamped to the int range. Without a screen,
// or before a QGuiApplication exists, 96 dpi is assumed.
#pragma once

class QWidget;

namespace platform {

inline constexpr int kTwipsPerInch = 1440;

// The screen's logical DPI, horizontally and vertically.
double LogicalDpiX();
double LogicalDpiY();

// Conversions at a given DPI (a DPI that is not positive counts as 96).
int TwipsToPixelsAt(int twips, double dpi);
int PixelsToTwipsAt(int pixels, double dpi);

// Horizontal lengths and x positions.
int TwipsToPixelsX(int twips);
int PixelsToTwipsX(int pixels);
// Vertical lengths and y positions.
int TwipsToPixelsY(int twips);
int PixelsToTwipsY(int pixels);

// The horizontal forms; use them where the screen's DPI is the same both ways.
inline int TwipsToPixels(int twips) {
  return TwipsToPixelsX(twips);
}
inline int PixelsToTwips(int pixels) {
  return PixelsToTwipsX(pixels);
}

// Places a control at a position and size given in twips, relative to its
// parent's client area.
void PlaceTwips(QWidget* w, int left, int top, int width, int height);

}  // namespace platform
