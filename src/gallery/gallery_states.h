// The command states the gallery sets (set, set change, image load
// failure, no image window) on the main window, its toolbar and the open
// image windows.
#pragma once
#include <cstdint>

class Form1;
class MdiChildForm;
class Menu;

// Enables or disables the image buttons; the caller repaints.
void SetImageCommandsEnabled(Form1* main, bool enabled);

// The menu of a child window by its name, or nullptr.
Menu* ChildMenu(MdiChildForm* form, const char* name);

// Previous and Next on the toolbar, the main window's Tools items 21 and
// 22 and those of every open image window; repaints the toolbar.
void ApplySetState(Form1* main, bool previous, bool next);

// Image n of the set could not be shown.
void EnterImageLoadFailureState(Form1* main, int16_t n);

// The last image window is closing.
void EnterNoImageWindowState(Form1* main);
