// SPDX-License-Identifier: GPL-3.0-or-later
// Runs of outside programs that are waited for, and the message of one
// that cannot be started, which names the session's paths.
#pragma once
#include "platform/process.h"

#include <QString>

class Session;

// Starts CommandLine shown as Style says, in folder ("": the program's
// current one), and waits for it to end. Returns true when it was started
// and has ended; on an error shows the "Unexpected Error: " message and
// returns false.
bool RunAndWait(const Session& session, const QString& CommandLine, WindowStyle Style,
                const QString& folder = QString());
// The "Unexpected Error: " message of a run that could not be started.
void ShowRunError(const Session& session, StartError error);

// The paths a run message ends with, as they are right now: the work
// directory and both databases, and with the converter in front.
QString ShortPathBlock(const Session& session);
QString PathBlock(const Session& session);
