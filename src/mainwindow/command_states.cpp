// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/command_states.h"

#include <algorithm>

namespace {

using C = Command;
using namespace Need;

// A command with a toolbar button is off while work runs; one that only
// the menus show keeps its state (the work drops input anyway).
const std::vector<CommandNeeds> kTable = {
    {C::OpenDatabase, NothingRuns},
    {C::ViewDatabase, NothingRuns | DatabaseToView},
    {C::ExportAllSketches, NothingRuns | Extracted},
    {C::ShowProperties, NothingRuns | Extracted},
    {C::Exit, Always},
    {C::ViewImage, NothingRuns | ImageWindow | Picture},
    {C::OpenImage, NothingRuns | ImageWindow | Picture},
    {C::PrintImage, NothingRuns | ImageWindow | Picture},
    {C::SaveImageAs, NothingRuns | ImageWindow | Picture},
    {C::CopyImage, ImageWindow | Picture},
    // A damaged sketch and a picture loaded alone have their say too.
    {C::ShowSketchDetails, ImageWindow},
    {C::LoadSingleImage, NothingRuns | ImageWindow},
    {C::ZoomIn, NothingRuns | ImageWindow | Picture},
    {C::ZoomOut, NothingRuns | ImageWindow | Picture},
    {C::PreviousSet, NothingRuns | SketchesShown | SetBefore},
    {C::NextSet, NothingRuns | SketchesShown | SetAfter},
    {C::FirstSet, NothingRuns | SketchesShown | SetBefore},
    {C::LastSet, NothingRuns | SketchesShown | SetAfter},
    {C::FindSketch, SketchesShown},
    {C::FindNext, SketchesShown},
    {C::FindPrevious, SketchesShown},
    {C::GoToSketch, SketchesShown},
    {C::Cascade, NothingRuns | ImageWindow},
    {C::Tile, NothingRuns | ImageWindow},
    {C::ArrangeIcons, NothingRuns | ImageWindow},
    {C::CloseAll, NothingRuns | ImageWindow},
    {C::ToggleFullScreen, Always},
    {C::ShowDocumentation, Always},
    {C::ShowAbout, Always},
};

}  // namespace

const std::vector<CommandNeeds>& CommandStateTable() { return kTable; }

// Turns the state into the set of needs that hold now, one bit each; CommandOn() then compares a
// command's row with it.
unsigned NeedsHeld(const ProgramState& s) {
    using namespace Need;
    using E = ProgramState::Extraction;
    const bool loaded = s.extraction == E::Loaded;
    unsigned held = 0;
    if (s.extraction != E::Running && !s.exporting) held |= NothingRuns;
    // Two ways to hold: a loaded set whose images all loaded, or no extraction yet and the last
    // database still there. While an extraction runs or after it failed, neither applies.
    if ((loaded && !s.imageLoadFailed) || (s.extraction == E::None && s.lastDatabaseThere)) held |= DatabaseToView;
    if (loaded) held |= Extracted;
    if (loaded && !s.imageLoadFailed) held |= SketchesShown;
    if (s.imageWindowActive && !s.imageLoadFailed) held |= ImageWindow;
    // This bit ignores a failed image load. The commands still go off then, because each row that
    // needs Picture needs ImageWindow too; a new row must keep that pairing.
    if (s.imageWindowActive && s.activeHasPicture) held |= Picture;
    // Likewise taken as given, even with nothing loaded: the paging rows add SketchesShown
    // themselves.
    if (s.setBefore) held |= SetBefore;
    if (s.setAfter) held |= SetAfter;
    return held;
}

bool CommandOn(Command command, const ProgramState& state) {
    const auto row = std::find_if(kTable.begin(), kTable.end(),
                                  [command](const CommandNeeds& n) { return n.command == command; });
    // A command without a row counts as on, so one left out of the table is never turned off here.
    if (row == kTable.end()) return true;
    // On when no needed bit is missing. During an export with a picture active, held is 62:
    // CopyImage needs 48 and stays on, SaveImageAs needs 49, lacks bit 1 and goes off. Always is
    // 0, so nothing can be missing.
    return (row->needs & ~NeedsHeld(state)) == 0;
}

MenuState MenuStateOf(MenuKind menu, CommandPlace layout, const ProgramState& s) {
    const bool image = layout == InImageWindow;
    const bool failed = s.extraction == ProgramState::Extraction::Failed;
    switch (menu) {
    case MenuKind::Data:
    case MenuKind::Help:
        return {true, true};
    case MenuKind::Image:
        // A failed image load leaves the menu in sight but closed to use.
        return {s.imageWindowActive, !s.imageLoadFailed};
    case MenuKind::Tools:
        // The main window's shows once there have been images to page through.
        if (image) return {s.imageWindowActive, !s.imageLoadFailed};
        return {!s.imageWindowActive && s.imageWindowsShown, !failed && !s.imageLoadFailed};
    case MenuKind::Window:
        if (image) return {s.imageWindowActive, !s.imageLoadFailed};
        // The opposite of the image window's form, so exactly one of the two Window menus shows.
        // With Tools, both stay hidden until an image window has opened.
        return {!s.imageWindowActive, true};
    }
    return {true, true};
}
