// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes. They go through the seam so tests can answer them.
#pragma once
#include <QMessageBox>
#include <QString>

// Shows prompt (lines joined with "\n") with the title, the icon and the
// buttons (Ok, Yes | No or Yes | No | Cancel); returns the button pressed.
// Yes is the default of a box that asks; Esc answers No, or Cancel where
// the box has it.
QMessageBox::StandardButton ShowMessage(const QString& prompt, QMessageBox::Icon icon,
                                        QMessageBox::StandardButtons buttons, const QString& title);
