// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/command_states.h"

#include "app/command_table.h"
#include "mainwindow/main_window.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"

namespace {

// Whether the active image window runs this command of the toolbar: a
// window without a picture has its picture commands off. With no window
// active yet (a set about to open), the group's state holds.
bool ActiveWindowRuns(MainWindow* main, const CommandRow& row) {
    if (!IsPictureCommand(row)) return true;
    MdiChildForm* active = main->ActiveForm();
    if (!active) return true;
    const Menu* menu = ChildMenu(active, MenuName(row.menu));
    return !menu || (menu->Enabled() && menu->ItemEnabled(row.index));
}

// The image commands of the toolbar (and the set commands, with sets).
void SetImageButtons(MainWindow* main, bool enabled, bool withSets = false) {
    for (const CommandRow* row : ToolbarCommands()) {
        const QString key = QString::fromLatin1(row->key);
        if (RunsOnImageWindow(*row)) main->SetButtonEnabled(key, enabled && ActiveWindowRuns(main, *row));
        else if (withSets && IsSetCommand(*row)) main->SetButtonEnabled(key, enabled);
    }
}

// The image commands are on or off as a group; the buttons of the
// commands that no window turns off for itself show which.
bool ImageButtonsOn(MainWindow* main) {
    for (const CommandRow* row : ToolbarCommands())
        if (RunsOnImageWindow(*row) && !IsPictureCommand(*row))
            return main->ButtonEnabled(QString::fromLatin1(row->key));
    return false;
}

void SetStatus(MainWindow* main, const QString& text) {
    main->SetStatusText(text);
    main->StatusBar->Refresh();
}

}  // namespace

Menu* ChildMenu(MdiChildForm* form, const QString& name) {
    for (Menu* m : form->Menus())
        if (m->Name() == name) return m;
    return nullptr;
}

std::vector<std::pair<QString, bool>> ToolbarButtonStates(MainWindow* main) {
    std::vector<std::pair<QString, bool>> states;
    for (const CommandRow* row : ToolbarCommands()) {
        const QString key = QString::fromLatin1(row->key);
        states.emplace_back(key, main->ButtonEnabled(key));
    }
    return states;
}

void RestoreToolbarButtons(MainWindow* main, const std::vector<std::pair<QString, bool>>& states) {
    for (const auto& [key, enabled] : states) main->SetButtonEnabled(key, enabled);
    main->Toolbar->Refresh();
}

void EnterNothingToViewState(MainWindow* main) {
    main->mnuData->SetItemEnabled(DataItem::View, false);
    main->SetButtonEnabled(QStringLiteral("DataView"), false);
    main->Toolbar->Refresh();
    // The window is not shown yet: no repaint.
    main->SetStatusText(QStringLiteral("Please choose a Diddle or DiddleBug database."));
}

void EnterStartState(MainWindow* main) {
    // Export needs extracted images, Properties a database read.
    main->mnuData->SetItemEnabled(DataItem::ExportAll, false);
    main->mnuData->SetItemEnabled(DataItem::Properties, false);
    main->mnuTools->SetVisible(false);
    SetImageButtons(main, false, true);
    main->Toolbar->Refresh();
}

void EnterBusyState(MainWindow* main) {
    main->ShowProgress(true);
    // Exit and all menus keep their state, but for Export, which needs the
    // images that are being made.
    main->mnuData->SetItemEnabled(DataItem::ExportAll, false);
    main->mnuData->SetItemEnabled(DataItem::Properties, false);
    for (const CommandRow* row : ToolbarCommands())
        if (row->menu != MenuKind::Data || row->index != DataItem::Exit)
            main->SetButtonEnabled(QString::fromLatin1(row->key), false);
    main->Toolbar->Refresh();
}

void EnterFailureState(MainWindow* main, const QString& statusText) {
    main->ShowOpenSet(0, 0);
    main->ShowProgress(false);
    main->mnuData->SetItemEnabled(DataItem::View, false);
    main->mnuData->SetItemEnabled(DataItem::ExportAll, false);
    main->mnuData->SetItemEnabled(DataItem::Properties, false);
    main->mnuTools->SetEnabled(false);
    main->SetButtonEnabled(QStringLiteral("DataOpen"), true);
    main->Toolbar->Refresh();
    SetStatus(main, statusText);
}

void EnterLoadedState(MainWindow* main) {
    main->ShowOpenSet(0, 0);  // until the first set is shown
    main->ShowProgress(false);
    main->mnuData->SetItemEnabled(DataItem::View, true);
    main->mnuData->SetItemEnabled(DataItem::ExportAll, true);
    main->mnuData->SetItemEnabled(DataItem::Properties, true);
    main->mnuTools->SetEnabled(true);
    main->SetButtonEnabled(QStringLiteral("DataOpen"), true);
    main->SetButtonEnabled(QStringLiteral("DataView"), true);
    // The set commands are the set state's.
    SetImageButtons(main, true);
    main->Toolbar->Refresh();
}

// The set items of a Tools menu: First goes where Previous may, Last where
// Next may.
static void SetSetItems(Menu* tools, bool previous, bool next) {
    tools->SetItemEnabled(ToolsItem::PreviousImages, previous);
    tools->SetItemEnabled(ToolsItem::FirstImages, previous);
    tools->SetItemEnabled(ToolsItem::NextImages, next);
    tools->SetItemEnabled(ToolsItem::LastImages, next);
}

void EnterSetState(MainWindow* main, bool previous, bool next) {
    SetSetItems(main->mnuTools, previous, next);
    for (MdiChildForm* form : main->ChildForms())
        if (Menu* tools = ChildMenu(form, MenuName(MenuKind::Tools))) SetSetItems(tools, previous, next);
    main->SetButtonEnabled(QStringLiteral("ToolsPrevSet"), previous);
    main->SetButtonEnabled(QStringLiteral("ToolsNextSet"), next);
    main->Toolbar->Refresh();
}

void EnterSetChangeState(MainWindow* main) {
    SetImageButtons(main, true);
    main->Toolbar->Refresh();
}

void EnterImageLoadFailureState(MainWindow* main, int n) {
    main->ShowOpenSet(0, 0);
    // Export stays: the other images of the database are there to export.
    main->mnuData->SetItemEnabled(DataItem::View, false);
    main->mnuTools->SetEnabled(false);
    for (MdiChildForm* form : main->ChildForms()) {
        if (Menu* data = ChildMenu(form, MenuName(MenuKind::Data)))
            data->SetItemEnabled(DataItem::View, false);
        for (MenuKind kind : {MenuKind::Image, MenuKind::Tools, MenuKind::Window})
            if (Menu* m = ChildMenu(form, MenuName(kind))) m->SetEnabled(false);
    }
    main->SetButtonEnabled(QStringLiteral("DataOpen"), true);
    main->SetButtonEnabled(QStringLiteral("DataView"), false);
    SetImageButtons(main, false, true);
    main->Toolbar->Refresh();
    SetStatus(main, "Error while loading extracted image " + QString::number(n) + ".");
}

void EnterNoImageWindowState(MainWindow* main) {
    main->mnuTools->SetVisible(true);
    SetImageButtons(main, false);
    main->Toolbar->Refresh();
}

void FollowActiveImageWindow(MainWindow* main) {
    // While the image commands are off (busy, failure, no window) nothing
    // follows; they come on with the state that enables them.
    if (!ImageButtonsOn(main)) return;
    bool changed = false;
    for (const CommandRow* row : PictureCommands()) {
        if (!row->key) continue;
        const QString key = QString::fromLatin1(row->key);
        const bool enabled = ActiveWindowRuns(main, *row);
        if (main->ButtonEnabled(key) == enabled) continue;
        main->SetButtonEnabled(key, enabled);
        changed = true;
    }
    // A set opens window after window: repaint only for a change.
    if (changed) main->Toolbar->Refresh();
}

void EnterImageWindowState(MainWindow* main, MdiChildForm* window) {
    // The images of the database are there to export, or not.
    if (Menu* data = ChildMenu(window, MenuName(MenuKind::Data)))
        for (int item : {DataItem::ExportAll, DataItem::Properties})
            data->SetItemEnabled(item, main->mnuData->ItemEnabled(item));
}

void EnterSingleImageState(MainWindow* main, MdiChildForm* window) {
    // A window outside the grid gets the state of the set that is open.
    if (Menu* tools = ChildMenu(window, MenuName(MenuKind::Tools)))
        for (int set : {ToolsItem::PreviousImages, ToolsItem::NextImages, ToolsItem::FirstImages,
                        ToolsItem::LastImages})
            tools->SetItemEnabled(set, main->mnuTools->ItemEnabled(set));
}

void EnterDamagedSketchState(MdiChildForm* window) {
    for (const CommandRow* row : PictureCommands())
        if (Menu* menu = ChildMenu(window, MenuName(row->menu))) menu->SetItemEnabled(row->index, false);
}

void EnterExportDoneState(MainWindow* main, const std::vector<std::pair<QString, bool>>& buttons) {
    main->ShowProgress(false);
    main->mnuData->SetItemEnabled(DataItem::ExportAll, true);
    main->mnuData->SetItemEnabled(DataItem::Properties, true);
    RestoreToolbarButtons(main, buttons);
}
