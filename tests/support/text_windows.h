// SPDX-License-Identifier: GPL-3.0-or-later
// The text windows open now, as a test looks for them.
#pragma once
#include "platform/textwindow.h"

#include <QApplication>
#include <QWidget>

#include <vector>

inline std::vector<TextWindow*> OpenTextWindows() {
    std::vector<TextWindow*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<TextWindow*>(w); t && t->isVisible()) out.push_back(t);
    return out;
}
