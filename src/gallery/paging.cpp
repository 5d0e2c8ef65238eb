// Previous and Next Images: close the open set and open its neighbour.
#include "mainwindow/command_states.h"
#include "mainwindow/command_table.h"
#include "mainwindow/form1.h"
#include "platform/forms.h"
#include "platform/toolbar.h"

void Form1::mnuToolsItem_Click(int16_t Index) {
    if (Index != ToolsItem::PreviousImages && Index != ToolsItem::NextImages) return;
    for (MdiChildForm* form : ChildForms()) form->Unload();
    EnterSetChangeState(this);
    // Image numbers are 16-bit, as LastShown and SetSize are.
    if (Index == ToolsItem::PreviousImages)
        ShowImageSet(static_cast<int16_t>(LastShown - 2 * SetSize + 1),
                     static_cast<int16_t>(LastShown - SetSize));
    else
        ShowImageSet(static_cast<int16_t>(LastShown + 1), static_cast<int16_t>(LastShown + SetSize));
}
