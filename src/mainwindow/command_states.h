// SPDX-License-Identifier: GPL-3.0-or-later
// The command states: what is enabled and shown when. Each function is
// one state of the program, the one place that says what that state
// changes, always followed by a repaint of the toolbar.
//
//   nothing to view     the load finds no last database to view
//   start               the load: no images yet
//   no database         the load finds no last database to view
//   busy                an extraction or an export runs: progress shown
//   failure             an extraction failed; the status says why
//   loaded              an extraction succeeded
//   set                 a set is shown: Previous and Next as it allows
//   set change          Previous or Next closes the set before the next
//   image load failure  the work directory is lost while a set opens
//   no image window     the last image window closes
//   active window       another image window becomes the active one: the
//                       picture buttons follow its own picture commands
//   image window        an image window loads: Export as the main window has it
//   single image        a window loaded alone: Previous and Next as the set has them
//   damaged sketch      a window without a picture: its picture commands off
//   export done         Export All Sketches ends: as before it began
#pragma once
#include <QString>

#include <utility>
#include <vector>

class MainWindow;
class MdiChildForm;
class Menu;

void EnterNothingToViewState(MainWindow* main);
void EnterStartState(MainWindow* main);
void EnterBusyState(MainWindow* main);
void EnterFailureState(MainWindow* main, const QString& statusText);
void EnterLoadedState(MainWindow* main);
void EnterSetState(MainWindow* main, bool previous, bool next);
void EnterSetChangeState(MainWindow* main);
void EnterImageLoadFailureState(MainWindow* main, int n);
void EnterNoImageWindowState(MainWindow* main);
void FollowActiveImageWindow(MainWindow* main);
void EnterImageWindowState(MainWindow* main, MdiChildForm* window);
void EnterSingleImageState(MainWindow* main, MdiChildForm* window);
void EnterDamagedSketchState(MdiChildForm* window);

// The toolbar's buttons as they are, to be put back after a busy spell
// that leaves everything as it found it (an export).
std::vector<std::pair<QString, bool>> ToolbarButtonStates(MainWindow* main);
void RestoreToolbarButtons(MainWindow* main, const std::vector<std::pair<QString, bool>>& states);
void EnterExportDoneState(MainWindow* main, const std::vector<std::pair<QString, bool>>& buttons);

// The menu of a child window by its name, or nullptr.
Menu* ChildMenu(MdiChildForm* form, const QString& name);
