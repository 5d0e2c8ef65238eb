// SPDX-License-Identifier: GPL-3.0-or-later
// What a person reads where Qt shows a text: the text itself where Qt
// shows it as plain text, the document's text where it takes it for rich
// text; and the tool tip a widget shows when the mouse rests on it.
#pragma once
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QString>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

inline QString ShownText(const QString& text, Qt::TextFormat format = Qt::AutoText) {
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich) return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

// The tool tip's label as Qt shows it now, or nullptr when none is shown.
inline QLabel* ShownToolTipLabel() {
    if (!QToolTip::isVisible()) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            return qobject_cast<QLabel*>(w);
    return nullptr;
}

// Gone at once: Qt hides a tip only after a while, and until then a
// widget without a tip of its own would seem to show the last one.
inline void HideToolTipNow() {
    QToolTip::hideText();
    delete ShownToolTipLabel();
}

// Rests the mouse on the widget (at `at`, its centre by default): the
// text of the tool tip that shows, "" for none. The tip is gone again.
inline QString ShownToolTip(QWidget* widget, QPoint at = QPoint(-1, -1)) {
    if (at == QPoint(-1, -1)) at = widget->rect().center();
    HideToolTipNow();
    QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    QLabel* label = ShownToolTipLabel();
    const QString shown = label ? ShownText(label->text(), label->textFormat()) : QString();
    HideToolTipNow();
    return shown;
}
