// Database > Export All Sketches: every extracted sketch of the current
// database as a PNG file named after its sketch.
#pragma once
#include <QString>
#include <QStringList>

#include <vector>

// A sketch's name made a file name: "/", NUL and control characters as
// "_", trimmed, a leading "." or "-" as "_", at most 100 characters;
// "Sketch N" for a sketch without a name.
QString SketchFileName(const QString& sketchName, int number);

// The files of sketches 1 to count, in the order of their numbers: two
// sketches of the same name get " (2)", " (3)" and so on.
std::vector<QString> ExportFileNames(const QStringList& sketchNames, int count);
