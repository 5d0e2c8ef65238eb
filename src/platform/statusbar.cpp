#include "platform/statusbar.h"

#include <QLabel>

SimpleStatusBar::SimpleStatusBar(QWidget* parent) : QStatusBar(parent), text_(new QLabel(this)) {
    setSizeGripEnabled(false);
    // The text lives in a label rather than in showMessage(), so hover tips
    // of menus and buttons cannot wipe it.
    text_->setObjectName("SimpleText");
    text_->setTextFormat(Qt::PlainText);
    text_->setIndent(2);
    // The bar keeps its designed width: a slightly smaller type lets the
    // usual texts fit, and the whole text is in the tooltip.
    QFont font = text_->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    text_->setFont(font);
    addWidget(text_, 1);
}

QString SimpleStatusBar::SimpleText() const { return text_->text(); }

void SimpleStatusBar::SetSimpleText(const QString& text) {
    text_->setText(text);
    text_->setToolTip(text);
    emit SimpleTextSet(text);
}

void SimpleStatusBar::Refresh() {
    repaint();  // paints the text label with it
}
