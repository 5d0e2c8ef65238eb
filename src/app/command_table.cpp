// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_table.h"

#include <algorithm>

namespace {

using M = MenuKind;
using C = Command;

// Holds the command table and the lookups over it. The row order is the menu order, while the
// toolbar order comes from the position numbers alone, which ToolbarCommands collects and sorts;
// RowOf searches the same rows by command. Callers get references and pointers into this one
// constant vector, which stay valid because it is never changed. A separator has a place of its
// own: the lines ahead of "&Previous Images" and "&Full Screen" are InImageWindow, so the main
// window's own menus do not open with a line. MenuName and MenuCaption work from the menu kind and
// do not read the table.
const std::vector<CommandRow> kRows = {
    {M::Data, C::OpenDatabase, "actionOpenDatabase", "&Open", "Ctrl+O", InBoth, "Open Database [Ctrl+O]", 2, true},
    {M::Data, C::ViewDatabase, "actionViewDatabase", "&View", "Ctrl+V", InBoth, "View Database [Ctrl+V]", 3, false},
    {M::Data, C::ExportAllSketches, "actionExportAllSketches", "&Export All Sketches...", "Ctrl+Shift+S", InBoth, nullptr, 0, false},
    {M::Data, C::ShowProperties, "actionShowProperties", "&Properties...", "", InBoth, nullptr, 0, false},
    {M::Data, C::None, "", "-", "", InBoth, nullptr, 0, false},
    {M::Data, C::OpenRecent1, "actionOpenRecent1", "Recent Database 1", "", InBoth, nullptr, 0, false},
    {M::Data, C::OpenRecent2, "actionOpenRecent2", "Recent Database 2", "", InBoth, nullptr, 0, false},
    {M::Data, C::OpenRecent3, "actionOpenRecent3", "Recent Database 3", "", InBoth, nullptr, 0, false},
    {M::Data, C::OpenRecent4, "actionOpenRecent4", "Recent Database 4", "", InBoth, nullptr, 0, false},
    {M::Data, C::OpenRecent5, "actionOpenRecent5", "Recent Database 5", "", InBoth, nullptr, 0, false},
    {M::Data, C::None, "", "-", "", InBoth, nullptr, 0, false},
    // Ctrl+Q quits as on the rest of the desktop.
    {M::Data, C::Exit, "actionExit", "&Exit", "Ctrl+E", InBoth, "Exit Skribbon [Ctrl+E]", 1, false, "Ctrl+Q", true},

    {M::Image, C::ViewImage, "actionViewImage", "&View", "F2", InImageWindow, "View Image [F2]", 4, true},
    {M::Image, C::OpenImage, "actionOpenImage", "&Open", "F3", InImageWindow, "Open Image [F3]", 5, false},
    {M::Image, C::None, "", "-", "", InImageWindow, nullptr, 0, false},
    {M::Image, C::PrintImage, "actionPrintImage", "&Print", "Ctrl+P", InImageWindow, "Print Image [Ctrl+P]", 6, true},
    {M::Image, C::None, "", "-", "", InImageWindow, nullptr, 0, false},
    {M::Image, C::SaveImageAs, "actionSaveImageAs", "&Save As...", "F12", InImageWindow, "Save Image As... [F12]", 7, true},
    {M::Image, C::CopyImage, "actionCopyImage", "&Copy", "Ctrl+C", InImageWindow, nullptr, 0, false},
    {M::Image, C::ShowSketchDetails, "actionSketchDetails", "&Details...", "Ctrl+I", InImageWindow, nullptr, 0, false},

    {M::Tools, C::LoadSingleImage, "actionLoadSingleImage", "&Load Single Image", "F4", InImageWindow, "Load Single Image [F4]", 8, true},
    {M::Tools, C::None, "", "-", "", InImageWindow, nullptr, 0, false},
    {M::Tools, C::ZoomIn, "actionZoomIn", "Zoom &In", "F5", InImageWindow, "Zoom In [F5]", 9, true, "Ctrl++; Ctrl+="},
    {M::Tools, C::ZoomOut, "actionZoomOut", "Zoom &Out", "F6", InImageWindow, "Zoom Out [F6]", 10, false, "Ctrl+-"},
    {M::Tools, C::None, "", "-", "", InImageWindow, nullptr, 0, false},
    {M::Tools, C::PreviousSet, "actionPreviousSet", "&Previous Images", "F7", InBoth, "Previous Images [F7]", 11, true, "PgUp"},
    {M::Tools, C::NextSet, "actionNextSet", "&Next Images", "F8", InBoth, "Next Images [F8]", 12, false, "PgDown"},
    {M::Tools, C::FirstSet, "actionFirstSet", "&First Images", "Home", InBoth, nullptr, 0, false},
    {M::Tools, C::LastSet, "actionLastSet", "L&ast Images", "End", InBoth, nullptr, 0, false},
    {M::Tools, C::None, "", "-", "", InBoth, nullptr, 0, false},
    {M::Tools, C::FindSketch, "actionFindSketch", "Fin&d Sketch...", "Ctrl+F", InBoth, nullptr, 0, false},
    {M::Tools, C::FindNext, "actionFindNext", "Find Ne&xt", "Ctrl+G", InBoth, nullptr, 0, false},
    {M::Tools, C::FindPrevious, "actionFindPrevious", "Find Pre&vious", "Ctrl+Shift+G", InBoth, nullptr, 0, false},
    {M::Tools, C::GoToSketch, "actionGoToSketch", "&Go to Sketch...", "Ctrl+L", InBoth, nullptr, 0, false},

    {M::Window, C::Cascade, "actionCascade", "&Cascade", "", InImageWindow, "Cascade Windows", 13, true},
    {M::Window, C::Tile, "actionTile", "&Tile", "", InImageWindow, "Tile Windows", 14, false},
    {M::Window, C::ArrangeIcons, "actionArrangeIcons", "Arrange &Icons", "", InImageWindow, "Arrange Icons", 15, false},
    {M::Window, C::CloseAll, "actionCloseAll", "Close &All", "", InImageWindow, "Close All Windows", 16, false},
    {M::Window, C::None, "", "-", "", InImageWindow, nullptr, 0, false},
    // The main window's own Window menu holds this one item.
    {M::Window, C::ToggleFullScreen, "actionToggleFullScreen", "&Full Screen", "F11", InBoth, nullptr, 0, false},

    {M::Help, C::ShowDocumentation, "actionShowDocumentation", "&Documentation", "F1", InBoth, nullptr, 0, false},
    {M::Help, C::None, "", "-", "", InBoth, nullptr, 0, false},
    {M::Help, C::ShowAbout, "actionShowAbout", "&About Skribbon...", "", InBoth, nullptr, 0, false},
};

}  // namespace

const std::vector<CommandRow>& CommandRows() { return kRows; }

// A linear search in which the first match wins. The result is dereferenced at once, so the
// command must have a row: each one but Command::None has exactly one, and a new enumerator needs
// its row before it is passed here. Command::None is shared by the separators and would give the
// first of them.
const CommandRow& RowOf(Command command) {
    return *std::find_if(kRows.begin(), kRows.end(), [command](const CommandRow& row) { return row.command == command; });
}

// The vector is new on each call, but its pointers lead into kRows, so the caller owns the list
// and not the rows.
std::vector<const CommandRow*> ToolbarCommands() {
    std::vector<const CommandRow*> buttons;
    // Taken by reference because the address is kept: a copy would be gone after its turn of the
    // loop.
    for (const CommandRow& row : kRows)
        if (row.toolbarPosition > 0) buttons.push_back(&row);
    // The rows arrive in menu order, with positions 2, 3, 1, 4 and so on, since Exit closes its
    // menu yet stands first on the toolbar. The positions are distinct, so std::sort, which does
    // not keep equal elements in order, still gives one fixed result.
    std::sort(buttons.begin(), buttons.end(), [](const CommandRow* a, const CommandRow* b) {
        return a->toolbarPosition < b->toolbarPosition;
    });
    return buttons;
}

// The object name need not follow the enumerator: Data gives "menuDatabase". With no default
// label, a compiler can warn when a new MenuKind has no case.
QString MenuName(MenuKind menu) {
    switch (menu) {
    case MenuKind::Data: return QStringLiteral("menuDatabase");
    case MenuKind::Image: return QStringLiteral("menuImage");
    case MenuKind::Tools: return QStringLiteral("menuTools");
    case MenuKind::Window: return QStringLiteral("menuWindow");
    case MenuKind::Help: return QStringLiteral("menuHelp");
    }
    // Reached only with a value outside the enumerators, since each case returns; the result is
    // then a null string.
    return QString();
}

// Qt takes the letter after "&" as the Alt key mnemonic, so the captions use different ones: D, I,
// T, W and H.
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
