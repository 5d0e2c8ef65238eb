// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/filedialog.h"

#include "platform/msgbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>

#include <climits>

namespace {

// The longest path this system takes, with its closing NUL.
constexpr qsizetype kPathMax = PATH_MAX;

QString RunDialog(bool save, const QString& title, const QString& folder,
                  const QStringList& filters, const QString& proposedName) {
    QFileDialog dialog(QApplication::activeWindow());
    // Qt's own dialog: it honours every option below and runs offscreen too.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(!title.isEmpty() ? title
                          : save           ? QStringLiteral("Save As")
                                           : QStringLiteral("Open"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !save);
    // Only the filters' names are shown, as on Windows.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    // Palm backups here are usually DiddleBugDB.pdb: names match their
    // patterns whatever the letter case, as on Windows.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.front());
    }
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    if (!proposedName.isEmpty()) dialog.selectFile(proposedName);

    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return QString();
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty() || chosen.front().isEmpty()) return QString();
        const QString path = QDir::toNativeSeparators(chosen.front());
        // A path the system cannot take is never dropped as if cancelled:
        // the user is told, and the dialog opens again for another choice.
        if (QFile::encodeName(path).size() < kPathMax) return path;
        ShowMessage(QStringLiteral("The path:") + "\n" + QLatin1Char('"') + path + QLatin1Char('"') +
                        "\n" + QStringLiteral("is longer than this system allows (at most ") +
                        QString::number(kPathMax - 1) + QStringLiteral(" bytes)."),
                    QMessageBox::Warning, QMessageBox::Ok, QStringLiteral("Skribbon"));
    }
}

}  // namespace

QString QtOpenDialog(const QString& title, const QString& folder, const QStringList& filters) {
    return RunDialog(false, title, folder, filters, QString());
}

QString QtSaveDialog(const QString& title, const QString& folder, const QStringList& filters,
                     const QString& proposedName) {
    return RunDialog(true, title, folder, filters, proposedName);
}
