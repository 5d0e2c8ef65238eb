// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/statusbar.h"

#include "platform/designed_sizes.h"
#include "platform/plain_text.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QSizeGrip>
#include <QToolTip>

#include <algorithm>

namespace {

// Where the status text sits in its room, as the strip has always shown
// it: 2 pixels in from the left, 3 below the top edge and 2 above the
// bottom edge; the open set keeps 6 pixels from it.
constexpr QMargins kTextMargins(2, 3, 0, 2);
constexpr int kOpenSetGap = 6;
// Qt's status bar lays its permanent widgets out in a row that starts 3
// pixels below its top edge and ends 2 above its bottom edge.
constexpr int kRowAbove = 3;
constexpr int kRowBelow = 2;

}  // namespace

StatusBar::StatusBar(QWidget* parent)
    : QStatusBar(parent),
      text_(new QLabel(this)),
      openSet_(new QLabel),
      progress_(new QProgressBar),
      grip_(new QSizeGrip(this)),
      progressWidth_(0) {
    // The grip is placed by the resize rule, not at the end of the row.
    setSizeGripEnabled(false);
    setFixedHeight(Designed::kBottomStripHeight.pixels());
    // The row is put where the bar was drawn with contents margins below
    // zero (layOut()); Qt keeps those only without the safe-area rule, which
    // means nothing inside a window anyway.
    setAttribute(Qt::WA_ContentsMarginsRespectsSafeArea, false);

    // The text lives in a label rather than in showMessage(), so hover tips
    // of menus and buttons cannot wipe it; and outside the row, so that it
    // keeps its designed room right up to the progress bar.
    text_->setObjectName("StatusText");
    text_->setTextFormat(Qt::PlainText);
    text_->setContentsMargins(kTextMargins);
    text_->setIndent(2);
    // The text keeps its designed width: a slightly smaller type lets the
    // usual texts fit, and the whole text is in the tool tip.
    QFont font = text_->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    text_->setFont(font);
    text_->installEventFilter(this);

    openSet_->setObjectName("OpenSet");
    openSet_->setTextFormat(Qt::PlainText);
    // Level with the status text, whatever height the row has.
    openSet_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    const QRect bar = Designed::kProgressBar.pixels();
    openSet_->setContentsMargins(0, kTextMargins.top() - bar.top(), 0,
                                 kTextMargins.bottom() - (height() - bar.top() - bar.height()));

    progress_->setObjectName("ProgressBar");
    progress_->setTextVisible(false);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setFixedHeight(bar.height());
    // It takes the row up to the rule's width (its maximum) and never holds
    // the window wider.
    progress_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    grip_->setObjectName("SizeGrip");
    grip_->resize(Designed::kSizeGrip.size());

    addPermanentWidget(openSet_);
    addPermanentWidget(progress_, 1);
    openSet_->hide();
    progress_->hide();
}

QString StatusBar::text() const { return text_->text(); }

void StatusBar::setText(const QString& text, const QString& detail) {
    text_->setText(text);
    detail_ = detail;
    emit textSet(text);
}

void StatusBar::repaintNow() {
    text_->repaint();
    if (!progress_->isHidden()) progress_->repaint();
}

QString StatusBar::openSet() const { return openSet_->text(); }

void StatusBar::showOpenSet(const QString& text) {
    openSet_->setText(text);
    layOut();
}

void StatusBar::setWorking(bool working) {
    working_ = working;
    layOut();
}

void StatusBar::followWindow(const QWidget* window) {
    outerWidth_ = window->frameGeometry().width();
    windowWidth_ = window->width();
    const Qt::WindowStates state = window->windowState();
    maximized_ = state & Qt::WindowMaximized;
    // Maximised the grip is not drawn, and the bar reaches further. Qt
    // hides the grip of a full screen too: no edge to drag there.
    grip_->setVisible(!(state & (Qt::WindowMaximized | Qt::WindowFullScreen)));
    grip_->move(outerWidth_ - Designed::kSizeGripFromRight.pixels(), Designed::kSizeGrip.pixels().top());
    const int width = outerWidth_ - Designed::kStatusText.pixels().width() - progressRest();
    // Too narrow (or minimised): the bar keeps its width; a negative width
    // must never reach the control.
    if (width >= 0) progressWidth_ = width;
    layOut();
}

int StatusBar::progressRest() const {
    return (maximized_ ? Designed::kProgressRestMaximized : Designed::kProgressRest).pixels();
}

void StatusBar::layOut() {
    const QRect bar = Designed::kProgressBar.pixels();
    const int textWidth = Designed::kStatusText.pixels().width();
    // Where the bar would end at this width: without work the text reaches
    // as far, the open set at its right.
    const int reach = bar.left() + outerWidth_ - textWidth - progressRest();
    const int room = working_ ? textWidth : std::max(textWidth, reach);
    progress_->setVisible(working_);
    openSet_->setVisible(!working_ && !openSet_->text().isEmpty());
    progress_->setMaximumWidth(progressWidth_);

    // The row of the permanent widgets is where the bar was drawn: from 2
    // pixels below the top to the bottom edge, ending where the bar ends
    // (or the room does), beyond the window where that is narrower.
    const int rowEnd = working_ ? bar.left() + progressWidth_ : room;
    setContentsMargins(0, bar.top() - kRowAbove, windowWidth_ - rowEnd,
                       height() - bar.top() - bar.height() - kRowBelow);
    layout()->invalidate();
    layout()->activate();

    // A fixed size: a new text must not lay out the strip, nor the window
    // with it, for every step of a long loop.
    const int textEnd = openSet_->isHidden() ? room : openSet_->x() - kOpenSetGap;
    text_->setFixedSize(textEnd, height());
    text_->move(0, 0);
}

QString StatusBar::toolTipText() const {
    const QString text = text_->text();
    // Whether the text is cut is known only now: its room follows the window.
    const int room = text_->contentsRect().width() - text_->indent();  // left-aligned
    const bool cut = text_->fontMetrics().horizontalAdvance(text) > room;
    if (detail_.isEmpty()) return cut ? text : QString();
    return text.isEmpty() ? detail_ : text + QLatin1Char('\n') + detail_;
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::ToolTip) {
        const QString tip = toolTipText();
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), PlainToolTip(tip), text_);
        return true;
    }
    return QStatusBar::eventFilter(watched, event);
}
