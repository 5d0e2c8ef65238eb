// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the menus and the toolbar, once: its menu, the command
// it runs, its action's object name, caption and shortcut, and its toolbar
// button with the button's tool tip. The main window makes one action of
// each row; its menus, its toolbar and the image windows share them.
#pragma once
#include <QString>

#include <vector>

// What a menu item or a toolbar button runs.
enum class Command {
    None,  // a separator line
    OpenDatabase, ViewDatabase, ExportAllSketches, ShowProperties,
    OpenRecent1, OpenRecent2, OpenRecent3, OpenRecent4, OpenRecent5,
    Exit,
    ViewImage, OpenImage, PrintImage, SaveImageAs, CopyImage, ShowSketchDetails,
    LoadSingleImage, ZoomIn, ZoomOut,
    PreviousSet, NextSet, FirstSet, LastSet,
    FindSketch, FindNext, FindPrevious, GoToSketch,
    Cascade, Tile, ArrangeIcons, CloseAll, ToggleFullScreen,
    ShowDocumentation, ShowAbout,
};

enum class MenuKind { Data, Image, Tools, Window, Help };

// Which menus show an item: the main window's own (no image window
// active) or those of an active image window.
enum CommandPlace : unsigned { InMainWindow = 1, InImageWindow = 2, InBoth = 3 };

struct CommandRow {
    MenuKind menu;
    Command command;
    const char* name;      // the action's object name; "" for a line
    const char* caption;   // "-" for a separator line
    const char* shortcut;  // as QKeySequence reads it; "" for none
    unsigned place;
    const char* toolTip;   // the toolbar button's, or nullptr for none
    int toolbarPosition;   // left to right from 1; 0 for no button
    bool newGroup;         // a separator stands before the button
    // Keys that run the command too, as image viewers on Linux have them
    // ("PgUp", "Ctrl++; Ctrl+="); not shown in the menu.
    const char* moreShortcuts = "";
    // The menu shows the more keys too (Exit: "Ctrl+E; Ctrl+Q").
    bool moreShown = false;
};

// Every row, in menu order.
const std::vector<CommandRow>& CommandRows();
// The row of a command (not Command::None).
const CommandRow& RowOf(Command command);

// The toolbar buttons, left to right.
std::vector<const CommandRow*> ToolbarCommands();

// The recent entries, first to last.
inline constexpr Command kRecentCommands[] = {Command::OpenRecent1, Command::OpenRecent2, Command::OpenRecent3,
                                              Command::OpenRecent4, Command::OpenRecent5};

// A menu's object name ("menuDatabase") and caption ("&Database").
QString MenuName(MenuKind menu);
QString MenuCaption(MenuKind menu);
