// SPDX-License-Identifier: GPL-3.0-or-later
// Where the About box and the owner picture open: a little below and to
// the right of the window they come from, kept inside the screen's
// bottom and right edges.
#pragma once
#include <QPoint>
#include <QSize>

class QWidget;

// Top-left corner for a box of boxSize opened from owner (nullptr: the
// screen's corner).
QPoint BoxPlacement(const QWidget* owner, QSize boxSize);

// Moves box, at its present size, to the placement above.
void PlaceBox(QWidget* box, const QWidget* owner);
