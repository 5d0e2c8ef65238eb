// Handing a file or an address to the desktop: the verbs of ShellExecute.
#pragma once
#include <QString>

#include <cstdint>

class QWidget;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;

// An opener still running this long after its start has found a program
// and handed the file over; only an earlier end with an error means that
// it found none. What a program it started says later is its own affair.
constexpr int kOpenerVerdictMs = 3000;

// "View" and "Open": the desktop's opener (xdg-open), not waited for; when
// there is none, or it finds no program for the file or the address
// (http:, https:, mailto:), a message names it. Other verbs are not
// handled (printing has its own dialog, printing.h). Goes through the
// seam; returns > 32 on success as Windows does.
intptr_t ShellExecuteA(QWidget* owner, const QString& verb, const QString& file,
                       const QString& parameters, const QString& directory, int showCmd);

// What the real seam does for ShellExecuteA.
intptr_t OpenWithDesktop(const QString& verb, const QString& file);
