// Previous and Next Images: close the open set and open its neighbour.
#include "gallery/gallery_states.h"
#include "mainwindow/form1.h"
#include "platform/forms.h"
#include "platform/toolbar.h"

void Form1::mnuToolsItem_Click(int16_t Index) {
    if (Index != 21 && Index != 22) return;
    for (MdiChildForm* form : ChildForms()) form->Unload();
    // The old set goes before the new one is built, whose windows then
    // reuse its memory instead of spreading the heap.
    DeleteClosedChildren();
    SetImageCommandsEnabled(this, true);
    Toolbar->Refresh();
    // Image numbers are 16-bit, as LastShown and SetSize are.
    if (Index == 21)
        ShowImageSet(static_cast<int16_t>(LastShown - 2 * SetSize + 1),
                     static_cast<int16_t>(LastShown - SetSize));
    else
        ShowImageSet(static_cast<int16_t>(LastShown + 1), static_cast<int16_t>(LastShown + SetSize));
}
