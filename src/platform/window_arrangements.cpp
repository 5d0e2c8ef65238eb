// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_arrangements.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>
#include <vector>

void TileSideBySide(QMdiArea* area, QSize cell, int columns) {
    std::vector<QMdiSubWindow*> tiles;
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::CreationOrder))
        if (s->isVisible() && !s->isMinimized()) tiles.push_back(s);
    const QSize space = area->viewport()->size();
    const int n = static_cast<int>(tiles.size());
    for (QMdiSubWindow* s : tiles)
        if (s->isMaximized()) s->showNormal();
    // Slivers help nobody: whole cells, row after row.
    if (cell.isValid() && n > 0 && space.width() / n < cell.width()) {
        const int across = columns > 0 ? columns : std::max(1, space.width() / cell.width());
        for (int i = 0; i < n; ++i)
            tiles[i]->setGeometry(i % across * cell.width(), i / across * cell.height(), cell.width(),
                                  cell.height());
        return;
    }
    for (int i = 0; i < n; ++i) {
        const int x0 = space.width() * i / n, x1 = space.width() * (i + 1) / n;
        tiles[i]->setGeometry(x0, 0, x1 - x0, space.height());
    }
}

void CascadeKeepingSizes(QMdiArea* area) {
    // Every window one title bar further down and right than the one
    // before, the active one last and in front; a window that would reach
    // past the area starts again at the top left, so the front one shows
    // whole.
    std::vector<QMdiSubWindow*> windows;
    QMdiSubWindow* active = area->currentSubWindow();
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::CreationOrder))
        if (s->isVisible() && !s->isMinimized() && s != active) windows.push_back(s);
    if (active && active->isVisible() && !active->isMinimized()) windows.push_back(active);
    const QSize space = area->viewport()->size();
    QPoint at(0, 0);
    for (QMdiSubWindow* s : windows) {
        if (s->isMaximized()) s->showNormal();
        // The title bar with the frame above it: where the window's content starts.
        const int step = std::max(1, s->widget() ? s->widget()->y()
                                                 : s->style()->pixelMetric(QStyle::PM_TitleBarHeight));
        if (at != QPoint(0, 0) &&
            (at.x() + s->width() > space.width() || at.y() + s->height() > space.height()))
            at = QPoint(0, 0);
        s->move(at);
        s->raise();
        at += QPoint(step, step);
    }
    if (active && !windows.empty() && windows.back() == active) area->setActiveSubWindow(active);
}

void ArrangeIcons(QMdiArea* area) {
    // Minimised children in rows along the bottom of the inner area.
    const QSize space = area->viewport()->size();
    int x = 0, y = space.height();
    bool first = true;
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!s->isVisible() || !s->isMinimized()) continue;
        const QSize size = s->size();
        if (first) {
            y = space.height() - size.height();
            first = false;
        } else if (x + size.width() > space.width() && x > 0) {
            x = 0;
            y -= size.height();
        }
        s->move(x, std::max(0, y));
        x += size.width();
    }
}
