// SPDX-License-Identifier: GPL-3.0-or-later
// The menus and the toolbar as a test reads them: item numbers by name
// (the commands' own names are in mainwindow/command_table.h; here the
// recent entries by position and the separator lines), and what the Qt
// menus and toolbar show: item numbers, shortcuts, the window list and the
// button keys, read from their actions.
#pragma once
#include "app/command_table.h"
#include "platform/menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QRegularExpression>
#include <QStringList>
#include <QToolBar>

#include <vector>

// The n-th entry of the recent list in the Database menu, n from 1 (its
// caption reads "&n ...").
constexpr int RecentItem(int n) { return DataItem::FirstRecent + n - 1; }

// The separator lines: items with a number and no command.
namespace DataLine {
constexpr int BeforeRecent = 10, BeforeExit = 20;
}
namespace ImageLine {
constexpr int BeforePrint = 3, BeforeSaveAs = 5;
}
namespace ToolsLine {
constexpr int BeforeZoom = 10, BeforePaging = 20, BeforeFind = 30;
}
namespace WindowLine {
constexpr int BeforeFullScreen = 5;
}
namespace HelpLine {
constexpr int BeforeAbout = 2;
}

// The item numbers of a menu in the order shown, from its actions' names
// ("mnuDataItem(11)"); the window list below the items has none.
inline std::vector<int> ItemNumbers(const Menu* menu) {
    const QRegularExpression name("^" + QRegularExpression::escape(menu->Name()) +
                                  R"(Item\((\d+)\)$)");
    std::vector<int> out;
    for (const QAction* a : menu->qmenu()->actions()) {
        const QRegularExpressionMatch m = name.match(a->objectName());
        if (m.hasMatch()) out.push_back(m.captured(1).toInt());
    }
    return out;
}

// The shortcut the menu shows for an item; none for an unknown number.
inline QKeySequence ItemShortcut(const Menu* menu, int Index) {
    const QAction* a = menu->Item(Index);
    return a ? a->shortcut() : QKeySequence();
}

// The window list as the menu shows it when it opens: its entries are the
// checkable actions below the items (the active window's is checked).
inline QStringList WindowListCaptions(const Menu* menu) {
    QMenu* q = menu->qmenu();
    emit q->aboutToShow();
    QStringList out;
    for (const QAction* a : q->actions())
        if (a->isCheckable()) out << a->text();
    return out;
}

// The toolbar's button keys, left to right.
inline QStringList ToolbarKeys(const QToolBar* bar) {
    QStringList out;
    for (const QAction* a : bar->actions())
        if (!a->isSeparator()) out << a->objectName();
    return out;
}
