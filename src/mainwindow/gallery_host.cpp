// SPDX-License-Identifier: GPL-3.0-or-later
// MainWindow as the gallery's host: what the gallery asks of the main window,
// and the program's state that its reports and the extraction's change.
#include "mainwindow/main_window.h"
#include "recent/recent_list.h"

#include "app/command_table.h"
#include "mainwindow/progress_painter.h"
#include "platform/commands.h"
#include "platform/statusbar.h"

#include <QFile>
#include <QProgressBar>
#include <QToolBar>


bool MainWindow::SetCommandsOn() const {
    return state_.extraction == ProgramState::Extraction::Loaded && !state_.imageLoadFailed;
}

// The command states answer what the gallery tells, as it happens.
void MainWindow::connectGallery() {
    ::Gallery* g = Gallery();
    connect(g, &Gallery::imageWindowLoaded, this, &MainWindow::ImageWindowLoaded);
    connect(g, &Gallery::singleImageLoaded, this, &MainWindow::SingleImageLoaded);
    connect(g, &Gallery::sketchDamaged, this, &MainWindow::SketchDamaged);
    connect(g, &Gallery::lastImageWindowClosing, this, &MainWindow::LastImageWindowClosing);
    connect(g, &Gallery::imageWindowClosed, this, &MainWindow::updateActions);
    connect(g, &Gallery::dialogClosed, this, &MainWindow::DialogClosed);
    connect(g, &Gallery::setChangeBegun, this, &MainWindow::SetChangeBegun);
    connect(g, &Gallery::setShown, this, &MainWindow::SetShown);
    connect(g, &Gallery::imageLoadFailed, this, &MainWindow::ImageLoadFailed);
    connect(g, &Gallery::exportBegun, this, &MainWindow::ExportBegun);
    connect(g, &Gallery::exportProgress, this, &MainWindow::ExportProgress);
    connect(g, &Gallery::exportDone, this, &MainWindow::ExportDone);
    connect(g, &Gallery::openDroppedDatabase, this, &MainWindow::OpenDroppedDatabase);
}

void MainWindow::OpenDroppedDatabase(const QString& path) {
    // The drop ends first; then the database opens, as a command.
    CommandScope::AfterCommand(this, [this, path] { OpenDatabaseFile(path); });
}

void MainWindow::ImageWindowLoaded(ImageWindow*) {
    state_.imageWindowsShown = true;
    updateActions();
}
void MainWindow::SingleImageLoaded(ImageWindow*) {}
void MainWindow::SketchDamaged(ImageWindow*) { updateActions(); }
void MainWindow::LastImageWindowClosing() { updateActions(); }
// The toolbar repaints under the closed dialog at once.
void MainWindow::DialogClosed() { toolBar_->repaint(); }
void MainWindow::SetChangeBegun() { updateActions(); }
void MainWindow::SetShown(bool previous, bool next) {
    state_.setBefore = previous;
    state_.setAfter = next;
    updateActions();
    showOpenSet(Gallery()->OpenSet(), Gallery()->LastSet());
}

void MainWindow::ImageLoadFailed(int n) {
    showOpenSet(0, 0);
    state_.imageLoadFailed = true;
    updateActions();
    setStatusText("Error while loading extracted image " + QString::number(n) + ".");
    statusBar_->repaintNow();
}

void MainWindow::ExportBegun(int count) {
    state_.exporting = true;
    showProgress(true);
    updateActions();
    QProgressBar* bar = statusBar_->progressBar();
    bar->setMaximum(count);
    bar->setValue(bar->minimum());
    exportProgress_ = std::make_unique<ProgressPainter>(statusBar_);
}

void MainWindow::ExportProgress(int n, int count) {
    // The bar and the text change only when they are painted: nobody sees
    // them between, and every value set makes the bar measure its text.
    if (exportProgress_ && (exportProgress_->Due() || n == count)) {
        statusBar_->progressBar()->setValue(n - 1);
        statusBar_->setText("Exporting sketch " + QString::number(n) + " of " + QString::number(count) + ".");
        exportProgress_->Paint();
    }
}

void MainWindow::ExportDone(const QString& status) {
    statusBar_->progressBar()->setValue(statusBar_->progressBar()->maximum());
    exportProgress_.reset();  // painted once more
    showProgress(false);
    state_.exporting = false;
    updateActions();
    setStatusText(status);
    statusBar_->repaintNow();
}

// --- What the extraction reports ------------------------------------------------

void MainWindow::extractionBegun() {
    showProgress(true);
    state_.extraction = ProgramState::Extraction::Running;
    state_.imageLoadFailed = false;
    state_.setBefore = state_.setAfter = false;
    updateActions();
}

void MainWindow::extractionFailed(const QString& statusText) {
    showOpenSet(0, 0);
    showProgress(false);
    state_.extraction = ProgramState::Extraction::Failed;
    updateActions();
    setStatusText(statusText);
    statusBar_->repaintNow();
}

void MainWindow::extractionDone() {
    showOpenSet(0, 0);  // until the first set is shown
    showProgress(false);
    state_.extraction = ProgramState::Extraction::Loaded;
    updateActions();
}
