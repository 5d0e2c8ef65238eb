// SPDX-License-Identifier: GPL-3.0-or-later
// Handing a file or an address to the desktop: View and Open.
#pragma once
#include <QString>

class QWidget;

// An opener still running this long after its start has found a program
// and handed the file over; only an earlier end with an error means that
// it found none. What a program it started says later is its own affair.
constexpr int kOpenerVerdictMs = 3000;

// "View" and "Open": the desktop's opener (xdg-open), not waited for; when
// there is none, or it finds no program for the file or the address
// (http:, https:, mailto:), a message names it. Other verbs are not
// handled (printing has its own dialog, printing.h). Goes through the
// seam; false when nothing was handed over.
bool OpenWithDesktop(QWidget* owner, const QString& verb, const QString& target);

// What the real seam does for OpenWithDesktop.
bool StartDesktopOpener(const QString& verb, const QString& target);
