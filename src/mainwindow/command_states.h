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

class Form1;
class MdiChildForm;
class Menu;

void EnterNothingToViewState(Form1* main);
void EnterStartState(Form1* main);
void EnterBusyState(Form1* main);
void EnterFailureState(Form1* main, const QString& statusText);
void EnterLoadedState(Form1* main);
void EnterSetState(Form1* main, bool previous, bool next);
void EnterSetChangeState(Form1* main);
void EnterImageLoadFailureState(Form1* main, int n);
void EnterNoImageWindowState(Form1* main);
void FollowActiveImageWindow(Form1* main);
void EnterImageWindowState(Form1* main, MdiChildForm* window);
void EnterSingleImageState(Form1* main, MdiChildForm* window);
void EnterDamagedSketchState(MdiChildForm* window);

// The toolbar's buttons as they are, to be put back after a busy spell
// that leaves everything as it found it (an export).
std::vector<std::pair<QString, bool>> ToolbarButtonStates(Form1* main);
void RestoreToolbarButtons(Form1* main, const std::vector<std::pair<QString, bool>>& states);
void EnterExportDoneState(Form1* main, const std::vector<std::pair<QString, bool>>& buttons);

// The menu of a child window by its name, or nullptr.
Menu* ChildMenu(MdiChildForm* form, const QString& name);
