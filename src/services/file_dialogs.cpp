#include "services/file_dialogs.h"

#include "platform/filedialog.h"
#include "platform/files.h"

#include <QApplication>

#include <climits>

namespace {

constexpr uint32_t kRecordSize = 76;
// The platform's path limit: a Linux path may be far longer than the 260
// characters of a Windows buffer.
constexpr uint32_t kMaxFile = PATH_MAX;
constexpr uint32_t kOpenFlags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
constexpr uint32_t kSaveFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;

// "Bitmaps (*.bmp)|*.bmp" becomes "Bitmaps (*.bmp)" NUL "*.bmp" NUL NUL NUL.
QString DialogFilter(const QString& filter) {
    QString list = filter;
    if (!list.endsWith(QLatin1Char('|'))) list += QLatin1Char('|');
    list.replace(QLatin1Char('|'), QChar(0));
    list += QChar(0);
    list += QChar(0);
    return list;
}

OPENFILENAME Request(const std::optional<QString>& Title, const std::optional<QString>& Filter,
                     const std::optional<QString>& InitialDir, const QString& buffer,
                     uint32_t flags) {
    OPENFILENAME ofn;
    ofn.lStructSize = kRecordSize;
    ofn.hwndOwner = QApplication::activeWindow();
    ofn.lpstrFilter = DialogFilter(Filter.value_or(QStringLiteral("All Files (*.*)|*.*")));
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = kMaxFile;
    ofn.lpstrInitialDir = InitialDir ? *InitialDir : CurDir();
    ofn.lpstrTitle = Title.value_or(QString());
    ofn.Flags = flags;
    return ofn;
}

QString Result(int32_t chosen, const OPENFILENAME& ofn) {
    if (!chosen) return QString();
    const qsizetype nul = ofn.lpstrFile.indexOf(QChar(0));
    return nul < 0 ? ofn.lpstrFile : ofn.lpstrFile.left(nul);
}

QString Blanks() { return QString(kMaxFile, QLatin1Char(' ')); }

}  // namespace

QString ShowOpenDialog(const std::optional<QString>& Title, const std::optional<QString>& Filter,
                       const std::optional<QString>& InitialDir) {
    OPENFILENAME ofn = Request(Title, Filter, InitialDir, QChar(0) + Blanks(), kOpenFlags);
    const int32_t chosen = GetOpenFileNameA(&ofn);
    return Result(chosen, ofn);
}

QString ShowSaveDialog(const std::optional<QString>& Title, const std::optional<QString>& Filter,
                       const std::optional<QString>& InitialDir,
                       const std::optional<QString>& DefaultName) {
    OPENFILENAME ofn = Request(Title, Filter, InitialDir,
                               DefaultName.value_or(QString()) + QChar(0) + Blanks(), kSaveFlags);
    const int32_t chosen = GetSaveFileNameA(&ofn);
    return Result(chosen, ofn);
}
