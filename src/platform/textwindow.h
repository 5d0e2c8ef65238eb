// SPDX-License-Identifier: GPL-3.0-or-later
// Skribbon's own text window for the converter's report and the guide: a plain,
// read-only, resizable window with a file's text in a fixed-width font,
// scroll bars and no word wrap, captioned "NAME - Skribbon". It is not
// modal, each opened file has a window of its own, and Esc or the close box
// closes it. It works on every desktop, also one without a text editor.
#pragma once
#include <QPlainTextEdit>
#include <QString>

class TextWindow : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextWindow(const QString& path);
    QString Path() const { return path_; }
    // Reads the file again; false when it cannot be read.
    bool Reload();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString path_;
};

// Shows the file in its text window (a new one, or the one that shows it
// already, brought to the front). A file that cannot be read gives a
// message naming it, and false.
bool ShowTextWindow(const QString& path);
