// SPDX-License-Identifier: GPL-3.0-or-later
// What the program works on: the tools it runs and the folder they work
// in, as the start-up found them, and the database in use with what its
// listing found. The main window owns the one in use and hands it by
// reference to the extraction, the gallery and the clean-up.
#pragma once
#include "bugbmp/details.h"

#include <QString>
#include <QStringList>

#include <memory>

class Session {
public:
    // Image numbers are 16-bit: no database shows more images than this.
    static constexpr int kMaxImageNumber = 32767;

    // The command interpreter the listing's batch file runs in.
    const QString& commandInterpreter() const { return commandInterpreter_; }
    void setCommandInterpreter(const QString& path) { commandInterpreter_ = path; }
    // The work folder, TEMP + "/~skribbon": the copy, the report, the pictures.
    const QString& workDir() const { return workDir_; }
    void setWorkDir(const QString& path) { workDir_ = path; }
    // The converter, bugbmp.exe, by its full path.
    const QString& converter() const { return converter_; }
    void setConverter(const QString& path) { converter_ = path; }

    // The database in use, by its full path, and its copy in the work
    // folder under the file name of its kind ("" before the first copy).
    const QString& database() const { return database_; }
    void setDatabase(const QString& path) { database_ = path; }
    const QString& workCopy() const { return workCopy_; }
    void setWorkCopy(const QString& path) { workCopy_ = path; }

    // What the listing found: the images shown, numbered from 1; the
    // sketch names by image number - 1 (shorter when the last are
    // unnamed); the format of the total line; and what the database holds
    // besides the pictures, nullptr when it could not be read.
    int imageCount() const { return imageCount_; }
    void setImageCount(int count) { imageCount_ = count; }
    const QStringList& sketchNames() const { return sketchNames_; }
    void setSketchNames(const QStringList& names) { sketchNames_ = names; }
    bool compressedFormat() const { return compressedFormat_; }
    void setCompressedFormat(bool compressed) { compressedFormat_ = compressed; }
    const bugbmp::DatabaseDetails* details() const { return details_.get(); }
    void setDetails(std::shared_ptr<const bugbmp::DatabaseDetails> details) { details_ = std::move(details); }

private:
    QString commandInterpreter_;
    QString workDir_;
    QString converter_;
    QString database_;
    QString workCopy_;
    int imageCount_ = 0;
    QStringList sketchNames_;
    bool compressedFormat_ = false;
    std::shared_ptr<const bugbmp::DatabaseDetails> details_;
};
