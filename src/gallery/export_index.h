// SPDX-License-Identifier: GPL-3.0-or-later
// What Export All Sketches writes beside the pictures: the text a picture
// carries (its name, note, category, alarm and marks), and the two index
// files of the whole export, index.csv and index.html.
#pragma once
#include "bugbmp/details.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

// One sketch of the export, in sketch order.
struct ExportedSketch {
    int number = 0;
    QString name;      // the listing's
    QString file;      // where its picture went; empty when none was written
    QByteArray png;    // the picture as written
    QSize size;        // the picture's own size
    bool damaged = false;  // no readable picture
};

// The details of sketch n, or nullptr when db is none or does not hold it.
const bugbmp::SketchDetails* DetailsOf(const bugbmp::DatabaseDetails* db, int n);

// The picture's text: Title (the name), Description (the note), Comment
// (category, alarm and marks), Creation Time (the database's creation).
void SetPictureText(QImage& picture, const QString& name, const bugbmp::DatabaseDetails* db,
                    const bugbmp::SketchDetails* sketch);

// index.csv: RFC 4180, UTF-8 without a byte order mark, a header row, one
// row a sketch (damaged ones with an empty file cell).
QByteArray IndexCsv(const std::vector<ExportedSketch>& sketches, const bugbmp::DatabaseDetails* db);

// index.html: one page holding every picture (as data, nothing outside it
// and no scripts) with its number, name, category, note and alarm.
QByteArray IndexHtml(const std::vector<ExportedSketch>& sketches, const bugbmp::DatabaseDetails* db,
                     const QString& database);
