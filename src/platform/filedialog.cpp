#include "platform/filedialog.h"

#include "platform/msgbox.h"
#include "platform/seam.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {

// The record's filter list: display NUL patterns NUL ... NUL NUL, turned
// into Qt's "display (pattern pattern)" form. Windows separates patterns
// with ";" and lets "*.*" match every name, with or without a dot.
QStringList QtNameFilters(const QString& list) {
    QStringList items = list.split(QChar(0));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < items.size(); i += 2) {
        const QString& display = items[i];
        if (display.isEmpty()) break;  // the closing NUL NUL
        QStringList patterns;
        for (const QString& p : items[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (pattern.isEmpty()) continue;
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        filters << display + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

QString BeforeFirstNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

int32_t RunDialog(OPENFILENAME* ofn, bool save) {
    if (!ofn) return 0;

    QFileDialog dialog(ofn->hwndOwner);
    // Qt's own dialog: it honours every flag below and runs offscreen too.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(!ofn->lpstrTitle.isEmpty() ? ofn->lpstrTitle
                          : save                     ? QStringLiteral("Save As")
                                                     : QStringLiteral("Open"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode((ofn->Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(ofn->Flags & OFN_OVERWRITEPROMPT));
    // Only the display texts are shown, as on Windows.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setDefaultSuffix(ofn->lpstrDefExt);
    // Palm backups here are usually DiddleBugDB.pdb: names match their
    // patterns whatever the letter case, as on Windows.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);

    const QStringList filters = QtNameFilters(ofn->lpstrFilter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const qsizetype index = ofn->nFilterIndex >= 1 &&
                                        ofn->nFilterIndex <= static_cast<uint32_t>(filters.size())
                                    ? ofn->nFilterIndex - 1
                                    : 0;
        dialog.selectNameFilter(filters[index]);
    }

    if (!ofn->lpstrInitialDir.isEmpty()) dialog.setDirectory(ofn->lpstrInitialDir);
    const QString proposed = BeforeFirstNul(ofn->lpstrFile);
    if (!proposed.isEmpty()) dialog.selectFile(proposed);

    QString path;
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return 0;
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty() || chosen.front().isEmpty()) return 0;
        path = QDir::toNativeSeparators(chosen.front());
        if (ofn->Flags & OFN_PATHMUSTEXIST) {
            if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) return 0;
        }
        // The buffer holds nMaxFile characters with its closing NUL. A
        // longer path is never dropped as if cancelled: the user is told,
        // and the dialog opens again for another choice.
        const auto length = static_cast<uint32_t>(QFile::encodeName(path).size());
        if (ofn->nMaxFile == 0 || length + 1 <= ofn->nMaxFile) break;
        MsgBox(QStringLiteral("The path:") + CRLF + QLatin1Char('"') + path + QLatin1Char('"') +
                   CRLF + QStringLiteral("is longer than this system allows (at most ") +
                   QString::number(ofn->nMaxFile - 1) + QStringLiteral(" bytes)."),
               QMessageBox::Warning, QMessageBox::Ok, QStringLiteral("Skribbon"));
    }

    ofn->lpstrFile = path + QChar(0);
    const qsizetype slash = path.lastIndexOf(QDir::separator());
    ofn->nFileOffset = static_cast<uint16_t>(slash + 1);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    ofn->nFileExtension = static_cast<uint16_t>(dot > slash ? dot + 1 : 0);
    return 1;
}

}  // namespace

int32_t QtGetOpenFileNameA(OPENFILENAME* ofn) { return RunDialog(ofn, false); }
int32_t QtGetSaveFileNameA(OPENFILENAME* ofn) { return RunDialog(ofn, true); }

int32_t GetOpenFileNameA(OPENFILENAME* ofn) { return seam().GetOpenFileNameA(ofn); }
int32_t GetSaveFileNameA(OPENFILENAME* ofn) { return seam().GetSaveFileNameA(ofn); }
