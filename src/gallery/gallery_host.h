// SPDX-License-Identifier: GPL-3.0-or-later
// What the gallery needs of the window that holds it, and what it tells
// that window. The main window implements it: it has the extraction's
// results and the recent list, runs the commands an image window forwards,
// and sets the command states in answer to the reports.
#pragma once
#include <QString>
#include <QStringList>

class MdiChildForm;

class GalleryHost {
public:
    // --- What the gallery asks ------------------------------------------
    // Whether Previous and Next may run: the failure states turn them off.
    virtual bool SetCommandsOn() const = 0;

    // A database dropped on a picture: it opens once the drop has ended.
    virtual void OpenDroppedDatabase(const QString& path) = 0;

    // --- What happened --------------------------------------------------
    // An image window is loaded, and a window loaded alone (outside the
    // grid) is about to show.
    virtual void ImageWindowLoaded(MdiChildForm* window) = 0;
    virtual void SingleImageLoaded(MdiChildForm* window) = 0;
    // A window shows a damaged sketch in place of its picture.
    virtual void SketchDamaged(MdiChildForm* window) = 0;
    // The last image window closes.
    virtual void LastImageWindowClosing() = 0;
    // A file dialog of the gallery has closed.
    virtual void DialogClosed() = 0;
    // The open set closed for another; a set is shown, with or without a
    // set before and after it; image n could not be loaded because the work
    // directory is gone, and the set stops there.
    virtual void SetChangeBegun() = 0;
    virtual void SetShown(bool previous, bool next) = 0;
    virtual void ImageLoadFailed(int n) = 0;
    // Export All Sketches: begun for count sketches, sketch n is next, done
    // with its result for the status bar.
    virtual void ExportBegun(int count) = 0;
    virtual void ExportProgress(int n, int count) = 0;
    virtual void ExportDone(const QString& status) = 0;

protected:
    ~GalleryHost() = default;
};
