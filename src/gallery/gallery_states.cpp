/*
 * Switches menu items and toolbar buttons together on the main window and on the open child
 * windows, which carry menus of their own, so that both show the same state.
 */
#include "gallery/gallery_states.h"

#include "mainwindow/form1.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"

void SetImageCommandsEnabled(Form1* main, bool enabled) {
    for (const char* key : Form1::ImageCommandKeys) main->SetButtonEnabled(key, enabled);
}

Menu* ChildMenu(MdiChildForm* form, const char* name) {
    for (Menu* m : form->Menus())
        if (m->Name() == QLatin1String(name)) return m;
    return nullptr;
}

void ApplySetState(Form1* main, bool previous, bool next) {
    main->mnuTools->SetItemEnabled(21, previous);
    main->mnuTools->SetItemEnabled(22, next);
    for (MdiChildForm* form : main->ChildForms()) {
        // A child window without this menu is passed over.
        if (Menu* tools = ChildMenu(form, "mnuTools")) {
            tools->SetItemEnabled(21, previous);
            tools->SetItemEnabled(22, next);
        }
    }
    main->SetButtonEnabled("ToolsPrevSet", previous);
    main->SetButtonEnabled("ToolsNextSet", next);
    main->Toolbar->Refresh();
}

void EnterImageLoadFailureState(Form1* main, int16_t n) {
    main->mnuData->SetItemEnabled(2, false);
    // The whole menu goes off here, while ApplySetState switches only items 21 and 22 and so does
    // not turn it back on.
    main->mnuTools->SetEnabled(false);
    for (MdiChildForm* form : main->ChildForms()) {
        if (Menu* data = ChildMenu(form, "mnuData")) data->SetItemEnabled(2, false);
        for (const char* name : {"mnuImage", "mnuTools", "mnuWindow"})
            if (Menu* m = ChildMenu(form, name)) m->SetEnabled(false);
    }
    // Open stays on, so another database can still be chosen after the failure.
    main->SetButtonEnabled("DataOpen", true);
    main->SetButtonEnabled("DataView", false);
    SetImageCommandsEnabled(main, false);
    main->SetButtonEnabled("ToolsPrevSet", false);
    main->SetButtonEnabled("ToolsNextSet", false);
    main->Toolbar->Refresh();
    main->SetStatusText("Error while loading extracted image " + QString::number(n) + ".");
    main->StatusBar->Refresh();
}

// Previous and Next keep the state they had; of the buttons, only those for images go off.
void EnterNoImageWindowState(Form1* main) {
    main->mnuTools->SetVisible(true);
    SetImageCommandsEnabled(main, false);
    main->Toolbar->Refresh();
}
