// SPDX-License-Identifier: GPL-3.0-or-later
// Database > Export All Sketches: every extracted sketch of the current
// database as a PNG file named after its sketch.
#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A sketch's name made a file name: "/", NUL and control characters as
// "_", trimmed, a leading "." or "-" as "_", at most 100 characters and
// short enough in bytes for a numbering and ".png" to fit a file name,
// cut between two characters; "Sketch N" for a sketch without a name. For
// FAT, the characters it refuses as "_" too.
QString SketchFileName(const QString& sketchName, int number, bool fat = false);

// The files of sketches 1 to count, in the order of their numbers: a file
// that an earlier sketch has, or that `taken` says is in use, is passed
// over for the next free " (2)", " (3)" and so on of the sketch's name.
std::vector<QString> ExportFileNames(const QStringList& sketchNames, int count,
                                     const std::function<bool(const QString&)>& taken = {}, bool fat = false);
