// SPDX-License-Identifier: GPL-3.0-or-later
// A status bar in simple style: one line of text, repainted on request so
// progress shows while the user interface thread is busy.
#pragma once
#include <QStatusBar>
#include <QString>

class QLabel;

class SimpleStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit SimpleStatusBar(QWidget* parent = nullptr);

    QString SimpleText() const;
    // The detail goes into the tool tip only, below the text (a list too
    // long for the bar).
    void SetSimpleText(const QString& text, const QString& detail = QString());
    void Refresh();  // repaints now

    // What the tool tip shows now: the whole text where the bar cuts it,
    // and the detail; "" for a text that fits and has none.
    QString ToolTipText() const;

signals:
    // Every time a text is set, also the same one again.
    void SimpleTextSet(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* text_;
    QString detail_;
};
