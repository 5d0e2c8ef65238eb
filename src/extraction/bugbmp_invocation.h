// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the converter and the other outside programs, and waiting.
#pragma once
#include "app/outside_run.h"

#include <QString>
#include <cstdint>

class Session;

// Writes the work folder's ~sk_temp.bat: "@echo off", the listing line, "cls".
void WriteListingBatch(const Session& session);

// The listing command line and the per-image command line for image n.
QString ListingCommandLine(const Session& session);
QString PerImageCommandLine(const Session& session, int n);

// The listing run, through the batch file; whether it ran (a failure is
// told).
bool RunListing(const Session& session);
// The visible retry of the listing in a terminal, after saying why.
void VisibleRetry(const Session& session);
// One per-image run of image n in the work directory, where the converter
// writes the picture, waited for (the extraction runs them side by side);
// whether it ran (a failure is told).
bool RunPerImage(const Session& session, int n);
