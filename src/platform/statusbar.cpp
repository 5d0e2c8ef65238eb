// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/statusbar.h"

#include "platform/plain_text.h"

#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

SimpleStatusBar::SimpleStatusBar(QWidget* parent) : QStatusBar(parent), text_(new QLabel(this)) {
    setSizeGripEnabled(false);
    // The text lives in a label rather than in showMessage(), so hover tips
    // of menus and buttons cannot wipe it.
    text_->setObjectName("SimpleText");
    text_->setTextFormat(Qt::PlainText);
    text_->setIndent(2);
    // The bar keeps its designed width: a slightly smaller type lets the
    // usual texts fit, and the whole text is in the tool tip.
    QFont font = text_->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    text_->setFont(font);
    text_->installEventFilter(this);
    addWidget(text_, 1);
}

QString SimpleStatusBar::SimpleText() const { return text_->text(); }

void SimpleStatusBar::SetSimpleText(const QString& text, const QString& detail) {
    text_->setText(text);
    detail_ = detail;
    emit SimpleTextSet(text);
}

void SimpleStatusBar::Refresh() {
    repaint();  // paints the text label with it
}

QString SimpleStatusBar::ToolTipText() const {
    const QString text = text_->text();
    // Whether the text is cut is known only now: the bar's width follows
    // the window.
    const int room = text_->contentsRect().width() - text_->indent();  // left-aligned
    const bool cut = text_->fontMetrics().horizontalAdvance(text) > room;
    if (detail_.isEmpty()) return cut ? text : QString();
    return text.isEmpty() ? detail_ : text + QLatin1Char('\n') + detail_;
}

bool SimpleStatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::ToolTip) {
        const QString tip = ToolTipText();
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), PlainToolTip(tip), text_);
        return true;
    }
    return QStatusBar::eventFilter(watched, event);
}
