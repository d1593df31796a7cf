// SPDX-License-Identifier: GPL-3.0-or-later
// Placement of top-level windows by their outer size: the frame the window
// manager draws is included, the client area is what is left inside.
//
// The frame margins are only known once the window manager has framed the
// window. Until then the wanted outer geometry is remembered and applied
// again as soon as the margins are known (on the first show, or when the
// frame first differs from the client area), so that after mapping the outer
// size is the one asked for. A window whose frame stays unknown for two
// seconds after its first show is taken to have none.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// Frame top-left at (left, top), frame size width × height; all in twips.
void SetOuterGeometry(QWidget* topLevel, int leftTwips, int topTwips, int widthTwips, int heightTwips);
// The same in pixels.
void SetOuterGeometryPixels(QWidget* topLevel, const QRect& outer);

// The outer geometry in pixels: the one asked for while it still waits for
// the frame, else the window's frame geometry.
QRect OuterGeometry(const QWidget* topLevel);
QSize OuterSize(const QWidget* topLevel);

// True while an asked-for outer geometry still waits to be applied.
bool OuterGeometryPending(const QWidget* topLevel);

}  // namespace platform
