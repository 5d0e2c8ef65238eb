// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the menus and the toolbar, once: its menu, its item
// number, caption and shortcut, and its toolbar button with the button's
// tool tip. The main window and the image windows build their menus from
// these rows, the toolbar is built from them and routes a click by them,
// and the command states name their groups through them.
#pragma once
#include <QString>

#include <cstdint>
#include <vector>

// The item numbers of the menus.
namespace DataItem {
constexpr int Open = 1, View = 2, ExportAll = 3, Properties = 4, FirstRecent = 11, LastRecent = 15, Exit = 21;
}
namespace ImageItem {
constexpr int View = 1, Open = 2, Print = 4, SaveAs = 6, Copy = 7;
}
namespace ToolsItem {
constexpr int LoadSingleImage = 1, ZoomIn = 11, ZoomOut = 12, PreviousImages = 21, NextImages = 22,
              FirstImages = 23, LastImages = 24, FindSketch = 31, FindNext = 32, FindPrevious = 33,
              GoToSketch = 34;
}
namespace WindowItem {
constexpr int Cascade = 1, Tile = 2, ArrangeIcons = 3, CloseAll = 4, FullScreen = 6;
}
namespace HelpItem {
constexpr int Documentation = 1, About = 3;
}

enum class MenuKind { Data, Image, Tools, Window, Help };

// Which windows show an item.
enum CommandPlace : unsigned { InMainWindow = 1, InImageWindow = 2, InBoth = 3 };

struct CommandRow {
    MenuKind menu;
    int index;
    const char* caption;   // "-" for a separator
    const char* shortcut;  // as QKeySequence reads it; "" for none
    unsigned place;
    const char* key;       // toolbar button, or nullptr
    const char* toolTip;
    int toolbarPosition;   // left to right from 1; 0 for no button
    bool newGroup;         // a separator stands before the button
    // Keys that run the item too, as image viewers on Linux have them
    // ("PgUp", "Ctrl++; Ctrl+="); not shown in the menu.
    const char* moreShortcuts = "";
    // The menu shows the more keys too (Exit: "Ctrl+E; Ctrl+Q").
    bool moreShown = false;
};

// The row of a toolbar button, or nullptr for an unknown key.
const CommandRow* ToolbarCommand(const QString& key);

// The toolbar buttons, left to right.
std::vector<const CommandRow*> ToolbarCommands();

class Menu;

// Adds a menu's items for the window they are in, in menu order.
void AddMenuItems(Menu* menu, MenuKind kind, CommandPlace place);

// A menu's object name ("mnuData") and caption ("&Database").
QString MenuName(MenuKind menu);
QString MenuCaption(MenuKind menu);

// Previous, Next, First and Last: the set commands, which the main
// window handles.
bool IsSetCommand(const CommandRow& row);
// View, Open, Print, Save As and the zooms: the commands on the picture
// itself, which a window without one (a damaged sketch) has off.
bool IsPictureCommand(const CommandRow& row);
std::vector<const CommandRow*> PictureCommands();
// Find Sketch, Find Next and Previous, Go to Sketch: the main window's.
bool IsFindCommand(const CommandRow& row);
// The command runs on the active image window (the image commands of the
// toolbar: the Image and Window menus, Load Single Image and the zooms).
bool RunsOnImageWindow(const CommandRow& row);
