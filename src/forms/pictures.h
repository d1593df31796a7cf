// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures the windows draw themselves: the six flag bitmaps and the
// two smiley icons. Drawn in the 16 standard colours, without antialiasing,
// as small bitmaps of that kind look.
#pragma once

#include <QPixmap>

namespace forms {

// Language 1..6: a 100 x 70 bitmap with the flag in its top-left 51 x 29
// pixels (one-pixel black outline included), blue (0, 0, 255) up to 76 x 48
// and white beyond. Any other number gives the bitmap without a flag.
QPixmap FlagPicture(int language);

// 32 x 32: a yellow smiley with a closed smile (the main window's icon).
QPixmap SmileyPicture();
// 32 x 32: a yellow smiley laughing with an open red mouth.
QPixmap LaughingSmileyPicture();

}  // namespace forms
