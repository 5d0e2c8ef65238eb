// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs' designed sizes were made for a small 8-point face.
#pragma once

class QLabel;
class QWidget;

// Gives a form the 8-point face its designed sizes assume.
void UseDesignedFont(QWidget* form);

// Shrinks a label's face (down to 6 points) until its text fits its width,
// for systems whose face is wider than the designed one.
void FitText(QLabel* label);
