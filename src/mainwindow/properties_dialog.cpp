// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/properties_dialog.h"

#include "bugbmp/details.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <optional>

namespace {

// The length is passed along, so a zero byte inside the text does not cut it short.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A date of the handheld, as it kept it: local time, four-digit year.
QString DateText(const std::optional<bugbmp::DateTime>& date) {
    // A date the database does not hold still gets its row.
    if (!date) return QStringLiteral("unknown");
    return QString::asprintf("%04d-%02d-%02d %02d:%02d", date->year, date->month, date->day, date->hour,
                             date->minute);
}

}  // namespace

// A kind that has no row in the table of kinds reads as "unknown".
QString KindName(const bugbmp::DatabaseDetails& details) {
    const bugbmp::KindInfo* row = bugbmp::InfoOf(details.kind);
    return row ? QString::fromLatin1(row->description) : QStringLiteral("unknown");
}

// One line a category, in the order of their numbers. With the names "Unfiled", "Work" and an
// empty third, and the counts 2, 0 and 1, it gives "Unfiled: 2", "Work: 0" and "Category 2: 1".
QString CategoryCounts(const bugbmp::DatabaseDetails& details) {
    std::array<int, bugbmp::kCategoryCount> counts{};
    for (const bugbmp::SketchDetails& s : details.sketches)
        if (s.category >= 0 && s.category < static_cast<int>(counts.size())) ++counts[s.category];
    QStringList lines;
    for (size_t c = 0; c < counts.size(); ++c) {
        const QString name = FromUtf8(bugbmp::CategoryName(details, static_cast<int>(c)));
        // Named categories, and the sketches of any other.
        if (name.isEmpty() && counts[c] == 0) continue;
        const QString shown = name.isEmpty() ? "Category " + QString::number(c) : name;
        lines << shown + ": " + QString::number(counts[c]);
    }
    return lines.join(QLatin1Char('\n'));
}

PropertiesDialog::PropertiesDialog(const bugbmp::DatabaseDetails& details, const QString& file, QWidget* parent)
    : QDialog(parent) {
    setObjectName("PropertiesDialog");
    setWindowTitle(QStringLiteral("Database Properties"));
    auto* layout = new QVBoxLayout(this);
    // AddRow() appends to form_, so it must exist before the first row. addLayout() makes it part
    // of the dialog's layout, which then owns it.
    form_ = new QFormLayout;
    layout->addLayout(form_);

    int damaged = 0;
    for (const bugbmp::SketchDetails& s : details.sketches) damaged += s.damaged;
    AddRow("Name:", FromUtf8(details.name));
    AddRow("Kind:", KindName(details));
    AddRow("File:", file);
    AddRow("Size:", QString::number(details.fileSize) + " bytes");
    // The damaged sketches are among the first number, while the deleted records are a count of
    // their own: "10 (2 damaged, 3 deleted)" means 10 sketches, 2 of them damaged.
    AddRow("Sketches:", QString::number(details.sketches.size()) + " (" + QString::number(damaged) + " damaged, " +
                            QString::number(details.deletedRecords) + " deleted)");
    AddRow("Categories:", CategoryCounts(details));
    AddRow("Created:", DateText(details.created));
    AddRow("Modified:", DateText(details.modified));
    AddRow("Backed up:", DateText(details.backedUp));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role in Qt, so its click arrives as rejected(), not accepted().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void PropertiesDialog::AddRow(const QString& caption, const QString& text) {
    auto* value = new QLabel(this);
    // A database names itself: never markup, whatever it holds.
    value->setTextFormat(Qt::PlainText);
    value->setText(text);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Given a string, addRow() makes the caption's label itself; Rows() reads it back from there.
    form_->addRow(caption, value);
}

QList<std::pair<QString, QString>> PropertiesDialog::Rows() const {
    QList<std::pair<QString, QString>> rows;
    for (int r = 0; r < form_->rowCount(); ++r) {
        // AddRow() fills both cells of a row, which this relies on: itemAt() returns null for an
        // empty cell.
        auto* caption = qobject_cast<QLabel*>(form_->itemAt(r, QFormLayout::LabelRole)->widget());
        auto* value = qobject_cast<QLabel*>(form_->itemAt(r, QFormLayout::FieldRole)->widget());
        rows.append({caption ? caption->text() : QString(), value ? value->text() : QString()});
    }
    return rows;
}
