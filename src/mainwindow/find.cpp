// SPDX-License-Identifier: GPL-3.0-or-later
// Tools > Find Sketch, Find Next and Previous, Go to Sketch: a sketch by a
// word of its name or note, or by its number, shown in its set.
#include "mainwindow/main_window.h"

#include "app/build_info.h"
#include "bugbmp/details.h"
#include "mainwindow/properties_dialog.h"
#include "mainwindow/sketch_search.h"
#include "platform/msgbox.h"
#include "platform/statusbar.h"

#include <QInputDialog>

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void MainWindow::findSketch() {
    const int count = session_.imageCount();
    if (count <= 0) return;
    bool ok = false;
    const QString query =
        QInputDialog::getText(this, QStringLiteral("Find Sketch"),
                              QStringLiteral("Find the sketches whose name or note holds:"), QLineEdit::Normal,
                              findQuery_, &ok);
    if (!ok || SearchForm(query).isEmpty()) return;
    // Names and notes as the database holds them; without its details, the
    // names of the listing.
    QStringList names = session_.sketchNames(), notes;
    if (const bugbmp::DatabaseDetails* details = session_.details()) {
        names.clear();
        for (const bugbmp::SketchDetails& s : details->sketches) {
            names << FromUtf8(s.name);
            notes << FromUtf8(s.note);
        }
    }
    const QList<int> found = MatchingSketches(query, count, names, notes);
    if (found.isEmpty()) {
        // The sets, the windows and the last search stay as they are.
        statusBar_->setText("No sketch's name or note holds \"" + query + "\".");
        statusBar_->repaintNow();
        return;
    }
    findQuery_ = query;
    matches_ = found;
    matchAt_ = 0;
    ShowMatch();
}

void MainWindow::FindAgain(int step) {
    if (matches_.isEmpty()) {
        findSketch();
        return;
    }
    // Round from the last match to the first and back.
    const int count = static_cast<int>(matches_.size());
    matchAt_ = ((matchAt_ + step) % count + count) % count;
    ShowMatch();
}

void MainWindow::ShowMatch() {
    const int n = matches_.value(matchAt_);
    Gallery()->ShowSketch(n);
    statusBar_->setText("Sketch " + QString::number(n) + " holds \"" + findQuery_ + "\" (" +
                             QString::number(matchAt_ + 1) + " of " + QString::number(matches_.size()) + ").");
    statusBar_->repaintNow();
}

void MainWindow::findNext() { FindAgain(1); }
void MainWindow::findPrevious() { FindAgain(-1); }

void MainWindow::goToSketch() {
    const int count = session_.imageCount();
    if (count <= 0) return;
    const int open = (Gallery()->OpenSet() - 1) * Gallery()->setSize() + 1;
    bool ok = false;
    const int n = QInputDialog::getInt(this, QStringLiteral("Go to Sketch"),
                                       "Sketch number (1 to " + QString::number(count) + "):",
                                       std::clamp(open, 1, count), 1, count, 1, &ok);
    if (ok) Gallery()->ShowSketch(n);
}

PropertiesDialog* MainWindow::Properties() const { return properties_.data(); }

void MainWindow::showProperties() {
    const bugbmp::DatabaseDetails* details = session_.details();
    if (!details) {
        ShowMessage(QStringLiteral("The database holds nothing Skribbon could read beyond its pictures."),
                    QMessageBox::Information, QMessageBox::Ok, QString::fromLatin1(AppTitle));
        return;
    }
    if (properties_) properties_->close();
    properties_ = new PropertiesDialog(*details, session_.database(), this);
    properties_->setAttribute(Qt::WA_DeleteOnClose);
    properties_->show();
}
