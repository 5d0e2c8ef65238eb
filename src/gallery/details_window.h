// SPDX-License-Identifier: GPL-3.0-or-later
// Image > Details: a small window beside the pictures with what a sketch
// holds besides its picture: name, category, note, alarm and repeat,
// priority and the private, locked and countdown marks. It is not modal
// and stays open while the user moves from picture to picture; its owner
// tells it which sketch to show. Every text from the database is shown as
// plain text.
#pragma once
#include <QDialog>
#include <QString>

#include <utility>

namespace bugbmp {
struct DatabaseDetails;
struct SketchDetails;
}  // namespace bugbmp

// What a sketch's picture says of it when the mouse rests on it: its name
// and category, "Harbour view (Business)". The name alone for a sketch
// that is unfiled or whose category the database does not name; nothing
// for a sketch without a name. Plain text: the caller escapes it.
QString SketchToolTipText(const QString& name, const bugbmp::DatabaseDetails* db, int number);

class QFormLayout;
class QLabel;
class QPlainTextEdit;

class DetailsWindow : public QDialog {
    Q_OBJECT
public:
    explicit DetailsWindow(QWidget* parent = nullptr);

    // Sketch `number` of the database, under the caption of its image
    // window ("Image 3/20"). Without details (none read, or none for this
    // number) the window says so.
    void showSketch(const QString& caption, const bugbmp::DatabaseDetails* db, int number);
    // A picture loaded alone from a file: nothing but the picture.
    void showPictureAlone(const QString& caption);
    // No image window is active.
    void showNoSketch();

    // Puts the window beside a window whose frame (global coordinates) is
    // given: to its right, else to its left, inside that screen.
    void placeBeside(const QRect& frame);

    // What the window shows: its rows (caption and text, the note's text
    // as well), in order, and the sentence shown in place of rows.
    QList<std::pair<QString, QString>> rows() const;
    QString message() const;
    QPlainTextEdit* noteView() const { return note_; }

private:
    enum Row { Name, Category, Note, Alarm, Repeat, Priority, Private, Locked, Countdown, RowCount };

    void showDetails(const bugbmp::DatabaseDetails& db, const bugbmp::SketchDetails& sketch);
    void showMessage(const QString& caption, const QString& text);
    void setRow(Row row, const QString& text);

    QLabel* message_ = nullptr;
    QFormLayout* form_ = nullptr;
    QLabel* values_[RowCount] = {};
    QPlainTextEdit* note_ = nullptr;
};
