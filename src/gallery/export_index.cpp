// SPDX-License-Identifier: GPL-3.0-or-later
#include "gallery/export_index.h"

#include <QStringList>

namespace {

// The length is passed along, so a NUL inside the text doesn't cut it short.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// ISO 8601 to the minute, as the handheld kept it (local, no zone).
QString Iso(const bugbmp::DateTime& t) {
    // Zero padding keeps the width fixed: 5 March 2001, 9:07 gives "2001-03-05T09:07", and for
    // four-digit years text order is time order.
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
}

QString YesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

// The sketch holds just the category's key and the database holds the names, so without either one
// the result is empty.
QString Category(const bugbmp::DatabaseDetails* db, const bugbmp::SketchDetails* s) {
    return db && s ? FromUtf8(bugbmp::CategoryName(*db, s->category)) : QString();
}

// The alarm's date and time; "unknown" where the flag is set but the
// seconds make no date.
QString Alarm(const bugbmp::SketchDetails* s) {
    if (!s || !s->hasDiddleBugFields || !s->alarmSet) return QString();
    return s->alarm ? Iso(*s->alarm) : QStringLiteral("unknown");
}

// The alarm's repeat in words; empty for none.
QString Repeat(const bugbmp::SketchDetails* s) {
    // The same guard as in Alarm, which then returns some text, so a repeat never comes without an
    // alarm before it. AlarmWithRepeat relies on this.
    if (!s || !s->hasDiddleBugFields || !s->alarmSet) return QString();
    if (!s->repeat) return QStringLiteral("unknown");
    return s->repeat->type == bugbmp::RepeatType::None ? QString() : FromUtf8(bugbmp::RepeatInWords(*s->repeat));
}

QString Priority(const bugbmp::SketchDetails* s) {
    // The test asks whether a priority is there, not whether it is above zero: a stored 0 passes
    // and shows as "1".
    return s && s->hasDiddleBugFields && s->priority ? QString::number(*s->priority + 1) : QString();
}

// "private, locked, countdown", those that are set.
QString Marks(const bugbmp::SketchDetails* s) {
    if (!s) return QString();
    QStringList marks;
    if (s->isPrivate) marks << "private";
    // Unlike the private mark, this one and the next count only when the sketch has the DiddleBug
    // fields.
    if (s->hasDiddleBugFields && s->locked) marks << "locked";
    if (s->hasDiddleBugFields && s->countdown) marks << "countdown";
    return marks.join(", ");
}

QString AlarmWithRepeat(const bugbmp::SketchDetails* s) {
    const QString alarm = Alarm(s), repeat = Repeat(s);
    return repeat.isEmpty() ? alarm : alarm + ", " + repeat;
}

// A field as RFC 4180 has it: quoted where it holds a comma, a quote or a
// line break, its quotes doubled.
QString CsvField(const QString& field) {
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    // Inner quotes are doubled before the outer pair goes on, or the outer pair would be doubled
    // as well: a "b" becomes "a ""b""".
    QString quoted = field;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return "\"" + quoted + "\"";
}

QString CsvRow(const QStringList& fields) {
    QStringList out;
    for (const QString& field : fields) out << CsvField(field);
    return out.join(QLatin1Char(',')) + "\r\n";
}

// Escapes <, >, & and the double quote, not the single quote, so an attribute that takes this text
// must stand in double quotes.
QString Html(const QString& text) { return text.toHtmlEscaped(); }

// One line of a sketch's caption, left out when it has nothing to say.
QString CaptionLine(const char* kind, const char* label, const QString& value) {
    // Callers pass the value unescaped, as it is escaped here. The kind and label go in as they
    // are and must be plain literals.
    if (value.isEmpty()) return QString();
    return QString("<p class=\"") + kind + "\"><b>" + label + "</b> " + Html(value) + "</p>\n";
}

// The pre-wrap rule keeps a note's own line breaks, which HTML would otherwise fold into spaces.
const char* kStyle =
    "body { font-family: sans-serif; margin: 1em; }\n"
    "figure { display: inline-block; vertical-align: top; margin: 0 1em 1em 0; padding: 0.5em;\n"
    "         border: 1px solid #ccc; max-width: 22em; break-inside: avoid; }\n"
    "img { image-rendering: pixelated; border: 1px solid #eee; }\n"
    "figcaption p { margin: 0.2em 0; white-space: pre-wrap; overflow-wrap: anywhere; }\n"
    ".damaged { font-style: italic; }\n";

}  // namespace

// The pointer leads into db's own list, so it holds only while that list lives unchanged.
const bugbmp::SketchDetails* DetailsOf(const bugbmp::DatabaseDetails* db, int n) {
    if (!db) return nullptr;
    // In image-number order, so mostly at n - 1.
    const auto& sketches = db->sketches;
    // The number is compared too, since a gap shifts the places: with sketches 1, 2 and 4, asking
    // for 3 finds 4 at that place, and asking for 4 is past the end. Both go on to the search,
    // which finds 4 and gives nullptr for 3.
    if (n >= 1 && static_cast<size_t>(n) <= sketches.size() && sketches[n - 1].number == n) return &sketches[n - 1];
    for (const bugbmp::SketchDetails& s : sketches)
        if (s.number == n) return &s;
    return nullptr;
}

// Call this before the picture is encoded, as the text is saved with the image. Either pointer may
// be null, and an entry with nothing to say is not set.
void SetPictureText(QImage& picture, const QString& name, const bugbmp::DatabaseDetails* db,
                    const bugbmp::SketchDetails* sketch) {
    if (!name.isEmpty()) picture.setText("Title", name);
    if (sketch && !sketch->note.empty()) picture.setText("Description", FromUtf8(sketch->note));
    QStringList comment;
    if (const QString category = Category(db, sketch); !category.isEmpty()) comment << "Category: " + category;
    if (const QString alarm = AlarmWithRepeat(sketch); !alarm.isEmpty()) comment << "Alarm: " + alarm;
    if (const QString priority = Priority(sketch); !priority.isEmpty()) comment << "Priority: " + priority;
    if (const QString marks = Marks(sketch); !marks.isEmpty()) comment << "Marks: " + marks;
    if (!comment.isEmpty()) picture.setText("Comment", comment.join(QLatin1Char('\n')));
    // This depends on the database alone, so a picture without sketch details still gets it.
    if (db && db->created) picture.setText("Creation Time", Iso(*db->created));
}

QByteArray IndexCsv(const std::vector<ExportedSketch>& sketches, const bugbmp::DatabaseDetails* db) {
    // The order here must match the cells of the rows below, as nothing else ties the two
    // together.
    QString csv = CsvRow({"number", "file", "name", "category", "note", "alarm", "repeat", "priority", "private",
                          "locked", "countdown", "damaged"});
    for (const ExportedSketch& e : sketches) {
        const bugbmp::SketchDetails* s = DetailsOf(db, e.number);
        // Without these fields the locked and countdown cells stay empty, which tells "not known"
        // from "no".
        const bool flags = s && s->hasDiddleBugFields;
        csv += CsvRow({QString::number(e.number), e.file, e.name, Category(db, s),
                       s ? FromUtf8(s->note) : QString(), Alarm(s), Repeat(s), Priority(s),
                       s ? YesNo(s->isPrivate) : QString(), flags ? YesNo(s->locked) : QString(),
                       flags ? YesNo(s->countdown) : QString(), YesNo(e.damaged)});
    }
    return csv.toUtf8();
}

QByteArray IndexHtml(const std::vector<ExportedSketch>& sketches, const bugbmp::DatabaseDetails* db,
                     const QString& database) {
    const QString title = "Sketches of " + database;
    QString html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + Html(title) +
                   "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n<h1>" + Html(title) + "</h1>\n";
    for (const ExportedSketch& e : sketches) {
        const bugbmp::SketchDetails* s = DetailsOf(db, e.number);
        html += "<figure id=\"sketch-" + QString::number(e.number) + "\">\n";
        // Whether there is PNG data decides if a picture is shown; the damaged flag just picks the
        // wording when there is none.
        if (!e.png.isEmpty())
            html += "<img src=\"data:image/png;base64," + QString::fromLatin1(e.png.toBase64()) + "\" width=\"" +
                    QString::number(e.size.width()) + "\" height=\"" + QString::number(e.size.height()) +
                    "\" alt=\"" + Html(e.name) + "\">\n";
        else
            html += QString("<p class=\"damaged\">") + (e.damaged ? "No picture: the sketch is damaged."
                                                                   : "No picture: it could not be written.") +
                    "</p>\n";
        // Lines with an empty value drop out, so a sketch without details keeps its number and, if
        // it has one, its name.
        html += "<figcaption>\n" + CaptionLine("number", "Sketch", QString::number(e.number)) +
                CaptionLine("name", "Name:", e.name) + CaptionLine("category", "Category:", Category(db, s)) +
                CaptionLine("note", "Note:", s ? FromUtf8(s->note) : QString()) +
                CaptionLine("alarm", "Alarm:", AlarmWithRepeat(s)) + "</figcaption>\n</figure>\n";
    }
    html += "</body>\n</html>\n";
    // The encoding must agree with the charset named in the page's head.
    return html.toUtf8();
}
