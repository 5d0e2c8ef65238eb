// Message boxes with the Windows button and icon flags. They go through
// the seam so tests can answer them.
#pragma once
#include <QString>

enum MsgBoxStyle : unsigned {
    vbOKOnly = 0x0,
    vbYesNoCancel = 0x3,
    vbYesNo = 0x4,
    vbCritical = 0x10,
    vbQuestion = 0x20,
    vbExclamation = 0x30,
    vbInformation = 0x40,
    vbDefaultButton1 = 0x0,
};

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

inline constexpr const char* CRLF = "\r\n";
inline constexpr const char* LF = "\n";

// Shows prompt with the title and the flags; returns the button pressed
// (Esc on a Yes/No/Cancel box is Cancel).
int MsgBox(const QString& prompt, unsigned buttons, const QString& title);
