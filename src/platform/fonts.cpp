// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fonts.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

void UseDesignedFont(QWidget* form) {
    QFont small = form->font();
    small.setPointSizeF(8);
    form->setFont(small);
}

void FitText(QLabel* label) {
    QFont f = label->font();
    // A font sized in pixels reports -1 points and skips the loop; from 8 points, at most four
    // half-point steps lead down to 6.
    while (f.pointSizeF() > 6 &&
           QFontMetrics(f).horizontalAdvance(label->text()) > label->width()) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
    }
    label->setFont(f);
}
