// SPDX-License-Identifier: GPL-3.0-or-later
// CheckedFile: a file written whole or not at all. It is written under a
// temporary name of its own in the folder it is meant for (made new, so
// never through a link planted there), every write and the close checked,
// and only then renamed to its name. Until the rename nothing is under
// that name; after it, the whole file is.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

class CheckedFile {
public:
    // The file goes into folder; nothing is created before Open().
    explicit CheckedFile(const QString& folder);
    // A temporary that was not renamed is removed.
    ~CheckedFile();
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    bool Open();
    // All of data, or false with the system's reason.
    bool Write(const QByteArray& data);
    // The picture in the image format (Qt's name: "png", "bmp", ...), as
    // the format's writer makes it, text keys included.
    bool WriteImage(const QImage& image, const QByteArray& format);
    // How far the file is on the disk when Finish() returns: not asked
    // for (a copy for the viewer, or one of many files whose folder the
    // caller syncs once after the last), or on it.
    enum class Sync { None, Done };
    // Closes the file, checked, synced as asked.
    bool Finish(Sync sync);

    enum class Placed { Done, Taken, Failed };
    // Renames the finished file to name (in its folder). Without replace,
    // a name the folder holds already as the file system sees it (in
    // another letter case on FAT, say) is Taken and nothing changes; with
    // replace, what is under the name is replaced, a link itself and not
    // what it leads to.
    Placed PlaceAs(const QString& name, bool replace);

    // The system's reason for the last failure.
    const QString& Error() const { return error_; }

private:
    bool Fail();  // takes errno's text
    void Discard();

    QString folder_;
    QString temporary_;  // empty once renamed or removed
    int fd_ = -1;
    QString error_;
};

// Syncs the file system that holds folder: everything written there is on
// the disk once it returns true.
bool SyncFolder(const QString& folder, QString* error);

// Whether the folder is on a FAT or exFAT file system (USB sticks, memory
// cards), which refuses some characters in names and folds letter case.
bool IsFatFolder(const QString& folder);

// A name FAT accepts: ":", "?", "*", '"', "<", ">", "|", "\", control
// characters and a trailing dot or blank become "_".
QString FatSafeName(const QString& name);
