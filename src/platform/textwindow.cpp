// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/textwindow.h"

#include "platform/msgbox.h"
#include "platform/plain_text.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QStringDecoder>

namespace {

// Reports and the guide are UTF-8; a report of old single-byte sketch
// names is not, and reads as Latin-1 rather than as replacement marks.
QString Decode(const QByteArray& bytes) {
    // One bad byte decides for the whole text: an e-acute stored as the single byte E9 before a
    // space is not valid UTF-8, so everything is read again as Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Going into a QString runs the conversion here; hasError knows of bad bytes only after that.
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

}  // namespace

TextWindow::TextWindow(const QString& path) : QPlainTextEdit(nullptr), path_(path) {
    setObjectName(QStringLiteral("TextWindow"));
    // Deletion waits for the event loop, so a closed window can still be listed, hidden, for a
    // while.
    setAttribute(Qt::WA_DeleteOnClose);
    // A window of its own: it must not keep the program alive, nor end it.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(PlainTitle(QFileInfo(path).fileName() + QStringLiteral(" - Skribbon")));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(font());
    // Room for 84 characters by 30 lines, measured in the font set just above, so the font must
    // come first.
    resize(metrics.horizontalAdvance(QLatin1Char('M')) * 84, metrics.lineSpacing() * 30);
}

bool TextWindow::Reload() {
    QFile file(path_);
    // A failed open leaves the text already shown as it was; an error while reading is found only
    // after the text was replaced.
    if (!file.open(QIODevice::ReadOnly)) return false;
    setPlainText(Decode(file.readAll()));
    return file.error() == QFileDevice::NoError;
}

void TextWindow::keyPressEvent(QKeyEvent* event) {
    // Only a bare Esc closes; with Shift or Ctrl held the key goes to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool ShowTextWindow(const QString& path) {
    TextWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* open = qobject_cast<TextWindow*>(w);
        // Paths are compared as text, so two spellings of one file get two windows. The visibility
        // test passes over a closed window still waiting for its deletion.
        if (open && open->Path() == path && open->isVisible()) window = open;
    }
    const bool fresh = window == nullptr;
    if (fresh) window = new TextWindow(path);
    if (!window->Reload()) {
        // A new window was never shown, so no close will delete it; one that was open already
        // stays.
        if (fresh) delete window;
        ShowMessage(QStringLiteral("Skribbon could not read the file") + "\n" + QStringLiteral("\"") +
                        path + QStringLiteral("\"."),
                    QMessageBox::Warning, QMessageBox::Ok, QStringLiteral("Skribbon"));
        return false;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}
