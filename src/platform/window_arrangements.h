// SPDX-License-Identifier: GPL-3.0-or-later
// Arrangements of the visible windows of a multiple-document area, in the
// order they were opened. Qt's own cascade sizes each window to its size
// hint; these keep every size.
#pragma once
#include <QSize>

class QMdiArea;

// Every window one title bar further down and right than the one before,
// the active one last and in front.
void CascadeKeepingSizes(QMdiArea* area);
// Side by side in the order opened, each the full height (not minimised
// ones). Given a cell, when the windows would be narrower than it they go
// into a grid of such cells instead, `columns` across (0: as many as fit).
void TileSideBySide(QMdiArea* area, QSize cell = QSize(), int columns = 0);
// The minimised ones in rows along the bottom.
void ArrangeIcons(QMdiArea* area);
