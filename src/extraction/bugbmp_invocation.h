// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the converter and the other outside programs, and waiting.
#pragma once
#include "platform/process.h"

#include <QString>
#include <cstdint>

// Exit codes of the converter's per-image call that the extraction tells
// apart: a damaged sketch, and a picture it could not write.
constexpr int kConverterDamaged = 4;
constexpr int kConverterOutputNotWritable = 5;

// Starts CommandLine shown as Style says, in folder ("": the program's
// current one), and waits for it to end. Returns true when it was started
// and has ended; on an error shows the "Unexpected Error: " message and
// returns false. Sets RunFailed.
bool RunAndWait(const QString& CommandLine, WindowStyle Style, const QString& folder = QString());
// The "Unexpected Error: " message of a run that could not be started.
void ShowRunError(int errorNumber);

// The paths a run message ends with, as they are right now: the work
// directory and both databases, and with the converter in front.
QString ShortPathBlock();
QString PathBlock();

// Writes WorkDir/~sk_temp.bat: "@echo off", the listing line, "cls".
void WriteListingBatch();

// The listing command line and the per-image command line for image n.
QString ListingCommandLine();
QString PerImageCommandLine(int n);

// The two runs of an extraction, and the visible retry in a terminal.
void RunListing();
// One per-image run in the work directory, where the converter writes
// the picture, waited for (the extraction runs them side by side).
void RunPerImage(int n);
void VisibleRetry();
