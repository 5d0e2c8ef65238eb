// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/msgbox.h"

#include "platform/seam.h"

// Passes the question unchanged to the seam in use and returns its answer; no box is built here.
QMessageBox::StandardButton ShowMessage(const QString& prompt, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons, const QString& title) {
    return seam().MessageBox(prompt, icon, buttons, title);
}
