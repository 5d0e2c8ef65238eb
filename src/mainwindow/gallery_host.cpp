// SPDX-License-Identifier: GPL-3.0-or-later
// MainWindow as the gallery's host: what the gallery asks of the main window,
// the commands an image window forwards to it, and the command states that
// answer the gallery's reports.
#include "mainwindow/main_window.h"
#include "recent/recent_list.h"

#include "app/command_table.h"
#include "mainwindow/command_states.h"
#include "mainwindow/progress_painter.h"
#include "platform/commands.h"
#include "platform/menus.h"
#include "platform/statusbar.h"
#include "platform/toolbar.h"

#include <QFile>
#include <QProgressBar>


QStringList MainWindow::RecentCaptions() const {
    QStringList captions;
    for (int slot = 0; slot < RecentList::kSlots; ++slot)
        captions << RecentCaption(slot, RecentDatabases().value(slot));
    return captions;
}

bool MainWindow::SetCommandsOn() const { return mnuTools->Enabled(); }

void MainWindow::mnuToolsItem_Click(int Index) {
    switch (Index) {
    case ToolsItem::FindSketch: FindSketch(); return;
    case ToolsItem::FindNext: FindAgain(1); return;
    case ToolsItem::FindPrevious: FindAgain(-1); return;
    case ToolsItem::GoToSketch: GoToSketch(); return;
    default: Gallery()->PageSets(Index);
    }
}

void MainWindow::DataCommand(int Index) { mnuDataItem_Click(Index); }
void MainWindow::ToolsCommand(int Index) { mnuToolsItem_Click(Index); }
void MainWindow::HelpCommand(int Index) { mnuHelpItem_Click(Index); }

void MainWindow::OpenDroppedDatabase(const QString& path) {
    // The drop ends first; then the database opens, as a command.
    Commands::Post(this, [this, path] { OpenDatabaseFile(path); });
}

void MainWindow::ImageWindowLoaded(MdiChildForm* window) { EnterImageWindowState(this, window); }
void MainWindow::SingleImageLoaded(MdiChildForm* window) { EnterSingleImageState(this, window); }
void MainWindow::SketchDamaged(MdiChildForm* window) { EnterDamagedSketchState(window); }
void MainWindow::LastImageWindowClosing() { EnterNoImageWindowState(this); }
// The toolbar repaints under the closed dialog at once.
void MainWindow::DialogClosed() { Toolbar->Refresh(); }
void MainWindow::SetChangeBegun() { EnterSetChangeState(this); }
void MainWindow::SetShown(bool previous, bool next) {
    EnterSetState(this, previous, next);
    ShowOpenSet(Gallery()->OpenSet(), Gallery()->LastSet());
}
void MainWindow::WindowCommand(int Index) { mnuWindowItem_Click(Index); }
void MainWindow::ImageLoadFailed(int n) { EnterImageLoadFailureState(this, n); }

void MainWindow::ExportBegun(int count) {
    exportButtons_ = ToolbarButtonStates(this);
    EnterBusyState(this);
    ProgressBar->setMaximum(count);
    ProgressBar->setValue(ProgressBar->minimum());
    exportProgress_ = std::make_unique<ProgressPainter>(this);
}

void MainWindow::ExportProgress(int n, int count) {
    // The bar and the text change only when they are painted: nobody sees
    // them between, and every value set makes the bar measure its text.
    if (exportProgress_ && (exportProgress_->Due() || n == count)) {
        ProgressBar->setValue(n - 1);
        StatusBar->SetSimpleText("Exporting sketch " + QString::number(n) + " of " + QString::number(count) +
                                 ".");
        exportProgress_->Paint();
    }
}

void MainWindow::ExportDone(const QString& status) {
    ProgressBar->setValue(ProgressBar->maximum());
    exportProgress_.reset();  // painted once more
    EnterExportDoneState(this, exportButtons_);
    SetStatusText(status);
    StatusBar->Refresh();
}
