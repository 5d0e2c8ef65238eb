// SPDX-License-Identifier: GPL-3.0-or-later
#include "gallery/details_window.h"

#include "bugbmp/details.h"
#include "gallery/export_index.h"
#include "platform/plain_text.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTime>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Room between the window and the one it stands beside.
constexpr int kGap = 8;

// The length goes along, so a zero byte inside the text does not cut it short.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString YesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

const QString kUnknown = QStringLiteral("unknown");

// As the handheld kept it (local time, no zone), in the words the repeat
// uses: "1 Mar 2004, 08:30".
QString AlarmText(const bugbmp::DateTime& t) {
    // The C locale gives English month names whatever language the desktop uses, to match the
    // English of the other rows.
    const QLocale english = QLocale::c();
    return english.toString(QDate(t.year, t.month, t.day), QStringLiteral("d MMM yyyy")) + ", " +
           english.toString(QTime(t.hour, t.minute), QStringLiteral("HH:mm"));
}

// Diddle, DiddleI and Doodle records keep a picture, a category and the
// private mark (DiddleI a name too); the rest is DiddleBug's.
bool KeepsDiddleBugFields(bugbmp::Kind kind) {
    return kind == bugbmp::Kind::DiddleBug || kind == bugbmp::Kind::DiddleBugHR;
}

}  // namespace

QString SketchToolTipText(const QString& name, const bugbmp::DatabaseDetails* db, int number) {
    // The dereference of db further down rests on this lookup: it is reached only once a sketch
    // was found.
    const bugbmp::SketchDetails* sketch = DetailsOf(db, number);
    // Unfiled is Palm's word for no category at all.
    if (name.isEmpty() || !sketch || sketch->category == 0) return name;
    const QString category = FromUtf8(bugbmp::CategoryName(*db, sketch->category));
    return category.isEmpty() ? name : name + " (" + category + ")";
}

// Builds all the rows once; afterwards only their texts and visibility change, so the label
// pointers and row numbers stay valid for the life of the window.
DetailsWindow::DetailsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("DetailsWindow");
    setModal(false);
    auto* layout = new QVBoxLayout(this);

    message_ = new QLabel(this);
    message_->setObjectName("DetailsMessage");
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    layout->addWidget(message_);

    form_ = new QFormLayout;
    form_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    layout->addLayout(form_);
    // In the order of Row: one index picks the caption, the entry in values_ and the row of the
    // form, so a new row needs its place in both lists.
    static const char* const kCaptions[RowCount] = {"Name:",     "Category:", "Note:",   "Alarm:",    "Repeat:",
                                                    "Priority:", "Private:",  "Locked:", "Countdown:"};
    for (int r = 0; r < RowCount; ++r) {
        if (r == Note) {
            // Read-only but selectable and copyable, wrapped at the window's
            // width; a long note scrolls.
            note_ = new QPlainTextEdit(this);
            note_->setObjectName("DetailsNote");
            note_->setReadOnly(true);
            note_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            note_->setPlaceholderText(QStringLiteral("No note"));
            note_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            const int line = note_->fontMetrics().lineSpacing();
            // Measured in the font's own lines and characters, so the smallest size grows with the
            // font: four lines high, about 24 characters wide.
            note_->setMinimumHeight(4 * line);
            note_->setMinimumWidth(24 * note_->fontMetrics().averageCharWidth());
            form_->addRow(QString::fromLatin1(kCaptions[r]), note_);
            // values_[Note] stays null; whatever goes through the rows has to turn to note_ for
            // this one.
            continue;
        }
        auto* value = new QLabel(this);
        // A database names its own sketches: never markup, whatever it holds.
        value->setTextFormat(Qt::PlainText);
        // Unwrapped: a wrapped label in a form is given too few lines and
        // cuts its end ("... until 30").
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        values_[r] = value;
        form_->addRow(QString::fromLatin1(kCaptions[r]), value);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Last, since it uses the message, the form and the note built above.
    showNoSketch();
}

// Also brings back a row that an earlier message or another kind of database had hidden.
void DetailsWindow::setRow(Row row, const QString& text) {
    if (row == Note) note_->setPlainText(text);
    else values_[row]->setText(text);
    form_->setRowVisible(row, true);
}

void DetailsWindow::showMessage(const QString& caption, const QString& text) {
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Details") : PlainTitle("Details of " + caption));
    message_->setText(text);
    message_->show();
    for (int r = 0; r < RowCount; ++r) form_->setRowVisible(r, false);
    // The note can be reached through noteView() even while its row is hidden, so the last
    // sketch's text must not stay in it.
    note_->clear();
}

void DetailsWindow::showSketch(const QString& caption, const bugbmp::DatabaseDetails* db, int number) {
    const bugbmp::SketchDetails* sketch = DetailsOf(db, number);
    if (!sketch) {
        showMessage(caption, QStringLiteral("The database holds no details of this sketch."));
        return;
    }
    setWindowTitle(PlainTitle("Details of " + caption));
    message_->hide();
    showDetails(*db, *sketch);
}

void DetailsWindow::showPictureAlone(const QString& caption) {
    showMessage(caption, QStringLiteral("A picture loaded alone has no details: only a database keeps them."));
}

void DetailsWindow::showNoSketch() { showMessage(QString(), QStringLiteral("No image window is active.")); }

// Each of the nine rows is either set or hidden here, whatever the kind, so nothing of the sketch
// shown before remains.
void DetailsWindow::showDetails(const bugbmp::DatabaseDetails& db, const bugbmp::SketchDetails& s) {
    setRow(Name, s.name.empty() ? QStringLiteral("(no name)") : FromUtf8(s.name));
    const QString category = FromUtf8(bugbmp::CategoryName(db, s.category));
    // A category without a name still shows its number, as in "unknown (Category 5)".
    setRow(Category, !category.isEmpty() ? category
                                         : kUnknown + " (Category " + QString::number(s.category) + ")");
    setRow(Private, YesNo(s.isPrivate));

    if (!KeepsDiddleBugFields(db.kind)) {
        for (Row r : {Note, Alarm, Repeat, Priority, Locked, Countdown}) form_->setRowVisible(r, false);
        note_->clear();
        return;
    }
    // A DiddleBug record too short for its header: its fields are lost.
    const bool known = s.hasDiddleBugFields;
    // Set even when the other fields are lost; an empty note lets the placeholder "No note"
    // appear.
    setRow(Note, FromUtf8(s.note));
    // "unknown" stands unless something better is found: an alarm that is off makes both "none",
    // while one that is set but lacks its time or its repeat leaves just that row unknown.
    QString alarm = kUnknown, repeat = kUnknown;
    if (known && !s.alarmSet) {
        alarm = repeat = QStringLiteral("none");
    } else if (known) {
        if (s.alarm) alarm = AlarmText(*s.alarm);
        if (s.repeat) repeat = FromUtf8(bugbmp::RepeatInWords(*s.repeat));
    }
    setRow(Alarm, alarm);
    setRow(Repeat, repeat);
    // Stored from 0, shown from 1 as the handheld shows it.
    setRow(Priority, known && s.priority ? QString::number(*s.priority + 1) : kUnknown);
    setRow(Locked, known ? YesNo(s.locked) : kUnknown);
    setRow(Countdown, known ? YesNo(s.countdown) : kUnknown);
}

void DetailsWindow::placeBeside(const QRect& frame) {
    // Fits the window to the rows now visible before its size is measured.
    adjustSize();
    const QSize size = frameGeometry().size();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    // Without any screen, the room is the frame widened by this window's width on both sides.
    const QRect room = screen ? screen->availableGeometry() : frame.adjusted(-size.width(), 0, size.width(), 0);
    // QRect::right() is the last column inside, hence the 1. A frame at 100 that is 400 wide ends
    // at 499, so x is 508; a window 300 wide then ends at 807. On a screen ending at 799 that is
    // too far, and the left side gives 100 - 8 - 300 = -208, which the clamp below moves to 0,
    // over the frame.
    int x = frame.right() + 1 + kGap;
    if (x + size.width() - 1 > room.right()) x = frame.left() - kGap - size.width();
    // std::clamp needs its upper bound not below the lower: for a window wider than the screen the
    // inner max makes them equal, and the left edge stays in view.
    x = std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    // Level with the top of the frame, moved up only as far as the bottom of the screen demands.
    const int y = std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    move(x, y);
}

QList<std::pair<QString, QString>> DetailsWindow::rows() const {
    QList<std::pair<QString, QString>> shown;
    for (int r = 0; r < RowCount; ++r) {
        // Hidden rows may still hold the texts of an earlier sketch.
        if (!form_->isRowVisible(r)) continue;
        auto* caption = qobject_cast<QLabel*>(form_->itemAt(r, QFormLayout::LabelRole)->widget());
        const QString text = r == Note ? note_->toPlainText() : values_[r]->text();
        shown.append({caption ? caption->text() : QString(), text});
    }
    return shown;
}

// isHidden() asks about the label itself, so the sentence is reported even while the whole window
// is not on screen; isVisible() would be false then.
QString DetailsWindow::message() const { return message_->isHidden() ? QString() : message_->text(); }
