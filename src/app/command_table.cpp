// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_table.h"

#include "platform/menus.h"

#include <QKeySequence>

#include <algorithm>
#include <cstring>

namespace {

using M = MenuKind;

const std::vector<CommandRow> kRows = {
    {M::Data, DataItem::Open, "&Open", "Ctrl+O", InBoth, "DataOpen", "Open Database [Ctrl+O]", 2, true},
    {M::Data, DataItem::View, "&View", "Ctrl+V", InBoth, "DataView", "View Database [Ctrl+V]", 3, false},
    {M::Data, DataItem::ExportAll, "&Export All Sketches...", "Ctrl+Shift+S", InBoth, nullptr, nullptr, 0, false},
    {M::Data, DataItem::Properties, "&Properties...", "", InBoth, nullptr, nullptr, 0, false},
    {M::Data, 10, "-", "", InBoth, nullptr, nullptr, 0, false},
    {M::Data, 11, "Recent Database 1", "", InBoth, nullptr, nullptr, 0, false},
    {M::Data, 12, "Recent Database 2", "", InBoth, nullptr, nullptr, 0, false},
    {M::Data, 13, "Recent Database 3", "", InBoth, nullptr, nullptr, 0, false},
    {M::Data, 14, "Recent Database 4", "", InBoth, nullptr, nullptr, 0, false},
    {M::Data, 15, "Recent Database 5", "", InBoth, nullptr, nullptr, 0, false},
    {M::Data, 20, "-", "", InBoth, nullptr, nullptr, 0, false},
    // Ctrl+Q quits as on the rest of the desktop.
    {M::Data, DataItem::Exit, "&Exit", "Ctrl+E", InBoth, "DataExit", "Exit Skribbon [Ctrl+E]", 1, false, "Ctrl+Q", true},

    {M::Image, ImageItem::View, "&View", "F2", InImageWindow, "ImgView", "View Image [F2]", 4, true},
    {M::Image, ImageItem::Open, "&Open", "F3", InImageWindow, "ImgOpen", "Open Image [F3]", 5, false},
    {M::Image, 3, "-", "", InImageWindow, nullptr, nullptr, 0, false},
    {M::Image, ImageItem::Print, "&Print", "Ctrl+P", InImageWindow, "ImgPrint", "Print Image [Ctrl+P]", 6, true},
    {M::Image, 5, "-", "", InImageWindow, nullptr, nullptr, 0, false},
    {M::Image, ImageItem::SaveAs, "&Save As...", "F12", InImageWindow, "ImgSaveAs", "Save Image As... [F12]", 7, true},
    {M::Image, ImageItem::Copy, "&Copy", "Ctrl+C", InImageWindow, nullptr, nullptr, 0, false},

    {M::Tools, ToolsItem::LoadSingleImage, "&Load Single Image", "F4", InImageWindow, "ToolsLoad", "Load Single Image [F4]", 8, true},
    {M::Tools, 10, "-", "", InImageWindow, nullptr, nullptr, 0, false},
    {M::Tools, ToolsItem::ZoomIn, "Zoom &In", "F5", InImageWindow, "ToolsZoomIn", "Zoom In [F5]", 9, true, "Ctrl++; Ctrl+="},
    {M::Tools, ToolsItem::ZoomOut, "Zoom &Out", "F6", InImageWindow, "ToolsZoomOut", "Zoom Out [F6]", 10, false, "Ctrl+-"},
    {M::Tools, 20, "-", "", InImageWindow, nullptr, nullptr, 0, false},
    {M::Tools, ToolsItem::PreviousImages, "&Previous Images", "F7", InBoth, "ToolsPrevSet", "Previous Images [F7]", 11, true, "PgUp"},
    {M::Tools, ToolsItem::NextImages, "&Next Images", "F8", InBoth, "ToolsNextSet", "Next Images [F8]", 12, false, "PgDown"},
    {M::Tools, ToolsItem::FirstImages, "&First Images", "Home", InBoth, nullptr, nullptr, 0, false},
    {M::Tools, ToolsItem::LastImages, "L&ast Images", "End", InBoth, nullptr, nullptr, 0, false},
    {M::Tools, 30, "-", "", InBoth, nullptr, nullptr, 0, false},
    {M::Tools, ToolsItem::FindSketch, "Fin&d Sketch...", "Ctrl+F", InBoth, nullptr, nullptr, 0, false},
    {M::Tools, ToolsItem::FindNext, "Find Ne&xt", "Ctrl+G", InBoth, nullptr, nullptr, 0, false},
    {M::Tools, ToolsItem::FindPrevious, "Find Pre&vious", "Ctrl+Shift+G", InBoth, nullptr, nullptr, 0, false},
    {M::Tools, ToolsItem::GoToSketch, "&Go to Sketch...", "Ctrl+L", InBoth, nullptr, nullptr, 0, false},

    {M::Window, WindowItem::Cascade, "&Cascade", "", InImageWindow, "WindCasc", "Cascade Windows", 13, true},
    {M::Window, WindowItem::Tile, "&Tile", "", InImageWindow, "WindTile", "Tile Windows", 14, false},
    {M::Window, WindowItem::ArrangeIcons, "Arrange &Icons", "", InImageWindow, "WindIcon", "Arrange Icons", 15, false},
    {M::Window, WindowItem::CloseAll, "Close &All", "", InImageWindow, "WindCloseAll", "Close All Windows", 16, false},
    {M::Window, 5, "-", "", InImageWindow, nullptr, nullptr, 0, false},
    // The main window's own Window menu holds this one item.
    {M::Window, WindowItem::FullScreen, "&Full Screen", "F11", InBoth, nullptr, nullptr, 0, false},

    {M::Help, HelpItem::Documentation, "&Documentation", "F1", InBoth, nullptr, nullptr, 0, false},
    {M::Help, 2, "-", "", InBoth, nullptr, nullptr, 0, false},
    {M::Help, HelpItem::About, "&About Skribbon...", "", InBoth, nullptr, nullptr, 0, false},
};

}  // namespace

const CommandRow* ToolbarCommand(const QString& key) {
    for (const CommandRow& row : kRows)
        if (row.key && key == QLatin1String(row.key)) return &row;
    return nullptr;
}

std::vector<const CommandRow*> ToolbarCommands() {
    std::vector<const CommandRow*> buttons;
    for (const CommandRow& row : kRows)
        if (row.toolbarPosition > 0) buttons.push_back(&row);
    std::sort(buttons.begin(), buttons.end(), [](const CommandRow* a, const CommandRow* b) {
        return a->toolbarPosition < b->toolbarPosition;
    });
    return buttons;
}

void AddMenuItems(Menu* menu, MenuKind kind, CommandPlace place) {
    for (const CommandRow& row : kRows)
        if (row.menu == kind && (row.place & place))
            menu->AddItem(row.index, QString::fromLatin1(row.caption),
                          QKeySequence(QString::fromLatin1(row.shortcut)),
                          QKeySequence::listFromString(QString::fromLatin1(row.moreShortcuts)),
                          row.moreShown);
}

QString MenuName(MenuKind menu) {
    switch (menu) {
    case MenuKind::Data: return QStringLiteral("mnuData");
    case MenuKind::Image: return QStringLiteral("mnuImage");
    case MenuKind::Tools: return QStringLiteral("mnuTools");
    case MenuKind::Window: return QStringLiteral("mnuWindow");
    case MenuKind::Help: return QStringLiteral("mnuHelp");
    }
    return QString();
}

QString MenuCaption(MenuKind menu) {
    switch (menu) {
    case MenuKind::Data: return QStringLiteral("&Database");
    case MenuKind::Image: return QStringLiteral("&Image");
    case MenuKind::Tools: return QStringLiteral("&Tools");
    case MenuKind::Window: return QStringLiteral("&Window");
    case MenuKind::Help: return QStringLiteral("&Help");
    }
    return QString();
}

bool IsSetCommand(const CommandRow& row) {
    return row.menu == MenuKind::Tools &&
           (row.index == ToolsItem::PreviousImages || row.index == ToolsItem::NextImages ||
            row.index == ToolsItem::FirstImages || row.index == ToolsItem::LastImages);
}

bool IsPictureCommand(const CommandRow& row) {
    if (row.menu == MenuKind::Image) return std::strcmp(row.caption, "-") != 0;
    return row.menu == MenuKind::Tools &&
           (row.index == ToolsItem::ZoomIn || row.index == ToolsItem::ZoomOut);
}

std::vector<const CommandRow*> PictureCommands() {
    std::vector<const CommandRow*> rows;
    for (const CommandRow& row : kRows)
        if (IsPictureCommand(row)) rows.push_back(&row);
    return rows;
}

bool IsFindCommand(const CommandRow& row) {
    return row.menu == MenuKind::Tools && row.index >= ToolsItem::FindSketch && row.index <= ToolsItem::GoToSketch;
}

bool RunsOnImageWindow(const CommandRow& row) {
    return row.menu == MenuKind::Image ||
           (row.menu == MenuKind::Window && row.index != WindowItem::FullScreen) ||
           (row.menu == MenuKind::Tools && !IsSetCommand(row) && !IsFindCommand(row));
}
