// SPDX-License-Identifier: GPL-3.0-or-later
// The command states: what is enabled and shown when, as data. A command
// is on when everything it needs holds in the program's state; the main
// window's updateActions() applies this to every action and menu each
// time the state changes.
//
//   start               no images yet: the set and image commands off,
//                       View only for a last database whose file is there
//   busy                an extraction or an export runs: only Exit and the
//                       commands without a button stay as they were
//   failure             an extraction failed: Open and Exit, Tools off
//   loaded              an extraction succeeded: View, Export, Properties
//   set                 a set is shown: Previous and Next as it allows
//   image load failure  the work directory is lost while a set opens
//   image window        the active one's picture commands, off for a
//                       window without a picture (a damaged sketch)
#pragma once
#include "app/command_table.h"

#include <vector>

// What the command states follow.
struct ProgramState {
    enum class Extraction { None, Running, Failed, Loaded };
    Extraction extraction = Extraction::None;
    // Before the first extraction: the last database is there to view.
    bool lastDatabaseThere = false;
    bool exporting = false;
    // An image of the open set could not be loaded: the work folder is gone.
    bool imageLoadFailed = false;
    // The open set has one before it, or after it.
    bool setBefore = false, setAfter = false;
    // An image window has opened since the start.
    bool imageWindowsShown = false;
    // An image window is the active window, and it shows a picture.
    bool imageWindowActive = false;
    bool activeHasPicture = false;
};

// What a command needs to be on.
namespace Need {
enum : unsigned {
    Always = 0,
    NothingRuns = 1u << 0,     // no extraction or export runs
    DatabaseToView = 1u << 1,  // a database whose images can be made again
    Extracted = 1u << 2,       // the last extraction succeeded
    SketchesShown = 1u << 3,   // extracted, and every image so far loaded
    ImageWindow = 1u << 4,     // an image window of a working set is active
    Picture = 1u << 5,         // the active image window shows a picture
    SetBefore = 1u << 6,
    SetAfter = 1u << 7,
};
}  // namespace Need

struct CommandNeeds {
    Command command;
    unsigned needs;
};

// Every command's needs; the recent entries follow the recent list.
const std::vector<CommandNeeds>& CommandStateTable();
unsigned NeedsHeld(const ProgramState& state);
bool CommandOn(Command command, const ProgramState& state);

// Whether a menu shows and may be opened. The Tools and Window menus come
// in two forms: the main window's own (layout InMainWindow) and those of an
// active image window (InImageWindow); Database and Help are the same in both.
struct MenuState {
    bool visible;
    bool enabled;
};
MenuState MenuStateOf(MenuKind menu, CommandPlace layout, const ProgramState& state);
