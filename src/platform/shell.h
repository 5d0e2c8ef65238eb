// Handing a file or an address to the desktop: the verbs of ShellExecute.
#pragma once
#include <QString>

class QWidget;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;

// "View" and "Open": the desktop's opener (xdg-open), not waited for; when
// there is none, or it finds no program for the file, a message names the
// file. Addresses (http:, mailto:) open in the desktop's program for them.
// Other verbs are not handled (printing has its own dialog, printing.h).
// Goes through the seam; returns > 32 on success as Windows does.
intptr_t ShellExecuteA(QWidget* owner, const QString& verb, const QString& file,
                       const QString& parameters, const QString& directory, int showCmd);
