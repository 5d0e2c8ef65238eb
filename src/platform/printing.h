// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a picture: the Qt print dialog, with the system's printers and
// printing to a PDF file, stands in for the shell's Print verb.
#pragma once

class QImage;
class QPrinter;
class QWidget;

// Asks for the printer and its settings, through the seam; false when the
// user cancelled.
bool PrintDialog(QPrinter* printer, QWidget* owner);

// Prints the picture on one page: centred, as large as the printable area
// allows with its proportions kept, and not smoothed, so a sketch's pixels
// stay sharp. False when the printer could not print.
bool PrintPicture(QPrinter& printer, const QImage& picture);
