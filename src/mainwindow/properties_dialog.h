// SPDX-License-Identifier: GPL-3.0-or-later
// Database > Properties: what the database file says of itself, its
// sketches and its categories. Every text from the file is shown as plain
// text.
#pragma once
#include <QDialog>
#include <QString>

namespace bugbmp {
struct DatabaseDetails;
}

class QFormLayout;

class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    PropertiesDialog(const bugbmp::DatabaseDetails& details, const QString& file, QWidget* parent);

    // The rows as shown: caption and text, in order.
    QList<std::pair<QString, QString>> Rows() const;

private:
    void AddRow(const QString& caption, const QString& text);
    QFormLayout* form_;
};

// The texts of the dialog's rows (also the dialog's own).
QString KindName(const bugbmp::DatabaseDetails& details);
QString CategoryCounts(const bugbmp::DatabaseDetails& details);
