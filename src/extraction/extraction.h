// SPDX-License-Identifier: GPL-3.0-or-later
// The extraction of the session's database: copies it into the work
// folder, lets the converter list it, reads the report, lets the converter
// write one bitmap per sketch, each a step. It fills the session with what
// it found and says what happens through its signals; the window that runs
// it sets the command states and shows the texts in answer. Every check
// between the steps ends in failed() with the status text to show.
#pragma once
#include "core/palm_header.h"

#include <QObject>
#include <QString>

#include <optional>

class BusyWork;
class QTextStream;
class QWidget;
class Session;

class Extraction : public QObject {
    Q_OBJECT
public:
    // window: the one that is busy meanwhile (its input is dropped, its
    // close box ends the program once the runs have ended).
    Extraction(Session& session, QWidget* window, QObject* parent = nullptr);
    ~Extraction() override;

    // Runs the whole extraction; returns once it has ended, one way or
    // another. Input given meanwhile is dropped; Esc stops the runs.
    void run();

signals:
    // The extraction begins: the windows of the database before close, the
    // caption names the database, the program is busy, the status is empty
    // and the progress at its start.
    void begun();
    // The file is a sketch database: from here on it is in the recent list.
    void databaseAccepted();
    // A status text to show at once, and the tool tip that names what it
    // leaves out ("" for none).
    void statusChanged(const QString& text, const QString& toolTip);
    // The per-image runs begin for count images ("Esc stops" on the bar),
    // `ended` of them have ended with status to show next, and they are over.
    void runsBegun(int count, const QString& status);
    void runsProgressed(int ended, const QString& status);
    void runsEnded();
    // A step failed (its message, if any, has been shown): the failure state
    // with this status text.
    void failed(const QString& status);
    // The images are in the work folder: the first set may open.
    void finished();

private:
    struct ImageRuns;

    bool checkDatabase(const sk::palm::FileLook& database);
    bool copyDatabase(bugbmp::Kind kind, bool workDirUsable);
    bool listImages();
    std::optional<qint64> readTotalLine(QTextStream& report);
    std::optional<qint64> readReportFile();
    std::optional<qint64> readReport();
    ImageRuns runEachSketch(BusyWork& busy);
    bool runsLeaveImages(const ImageRuns& runs);
    void endExtraction(qint64 listed, const ImageRuns& runs);

    Session& session_;
    QWidget* window_;
};
