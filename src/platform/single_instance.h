// SPDX-License-Identifier: GPL-3.0-or-later
// One Skribbon per user. The start that holds the instance lock listens on
// a local socket in the user's runtime folder; a later start (a double
// click in the file manager) hands it the file it was given and ends, and
// the running window opens that file. Only the user can reach the socket.
//
// A message is one absolute path, its bytes as the system gave them (UTF-8
// or not), and a NUL byte, or the NUL byte alone for a start without a file. The running instance answers a message
// it has taken with one byte and closes; anything else is dropped unread.
// An instance that is ending has stopped listening, or closes without that
// byte: the later start then waits for the lock and runs on its own.
//
// Beside that, the work folder is one instance's alone: the instance that
// uses it holds a lock beside it (TEMP/~skribbon.lock), whatever runtime
// folder, login or machine it has.
#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// The longest path a message carries, in bytes: the platform's path limit.
inline constexpr int kHandOverPathLimit = 4096;
// How long a later start waits for the running instance to take its
// message, or for the lock of one that is ending.
inline constexpr int kHandOverTimeoutMs = 5000;
// The byte that says a message was taken.
inline constexpr char kHandOverTaken = '\x06';

// The socket beside the instance lock in the user's runtime folder; "" when
// the user has none.
QString InstanceSocketPath();

// A later start's side: hands path ("" for none) to the instance listening
// at socketPath. True when that instance answered that it took it, or holds
// it unread after timeoutMs (busy with a long command: the message waits in
// its socket until its event loop reads it). False when no one listens, or
// the instance closed without taking it: it is ending.
bool HandOverToRunningInstance(const QString& socketPath, const QString& path,
                               int timeoutMs = kHandOverTimeoutMs);

// The running instance's side. Messages count in the order the later
// starts came: one read after a later one was taken is out of date.
class LaterStartsServer : public QObject {
public:
    // Each later start's path, "" for one that named no file.
    using Take = std::function<void(const QString& path)>;
    explicit LaterStartsServer(Take take, QObject* parent = nullptr);
    ~LaterStartsServer() override;

    // Listens at socketPath. A socket that a killed instance left there is
    // removed first, so call it only while holding the instance lock: no
    // other instance can be listening there then.
    bool Listen(const QString& socketPath);

    // Takes now every message that has arrived whole. While a long command
    // runs the event loop does not, and later starts queue up unread.
    void TakeArrived();

private:
    void Accept();
    void Read(QLocalSocket* socket);
    void TakeMessage(QLocalSocket* socket, const QByteArray& message);
    void Drop(QLocalSocket* socket);

    Take take_;
    QLocalServer* server_;
    // What each open connection has sent so far, and when it came in.
    struct Message {
        QByteArray bytes;
        quint64 order = 0;
    };
    std::map<const QLocalSocket*, Message> messages_;
    quint64 accepted_ = 0;
    quint64 newestTaken_ = 0;
};

// The per-user instance lock, held while it lives. Made by the seam; a
// test's seam makes one that holds no file.
class InstanceLock {
public:
    InstanceLock();
    explicit InstanceLock(std::unique_ptr<QLockFile> file);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    std::unique_ptr<QLockFile> file_;
};

// The work folder's lock: workDir + ".lock". Only a dead owner's lock is
// stale, however old. Taken again for the folder it holds, it stays held;
// a lock of another work folder is given back first.
class WorkFolderLock {
public:
    enum Result {
        Taken,
        HeldByAnother,  // a live process uses the folder
        Unavailable,    // the lock cannot be made there (no such folder, no right)
    };
    WorkFolderLock();
    ~WorkFolderLock();
    WorkFolderLock(const WorkFolderLock&) = delete;
    WorkFolderLock& operator=(const WorkFolderLock&) = delete;

    Result Lock(const QString& workDir);
    // Gives it back: once the folder has been emptied and removed at the end.
    void Unlock();

private:
    std::unique_ptr<QLockFile> lock_;
    QString path_;
};

// What this start holds while it is Skribbon's running instance: the
// instance lock, the listener for later starts and the lock of its work
// folder. Given back when it goes, the listener before the lock: the start
// that takes the lock next listens there itself.
class RunningInstance {
public:
    RunningInstance();
    ~RunningInstance();
    RunningInstance(const RunningInstance&) = delete;
    RunningInstance& operator=(const RunningInstance&) = delete;

    // Takes the instance lock through the seam; false when another
    // instance holds it. Held from then on.
    bool AcquireLock();
    // The holder of the lock listens for later starts through the seam,
    // each one's file going to take; nothing without the lock, or while it
    // listens.
    void ListenForLaterStarts(LaterStartsServer::Take take);
    // Takes now every later start that has arrived; nothing when not
    // listening.
    void TakeArrived();
    // The end begins: later starts from now on wait for the lock and run
    // on their own.
    void StopListening();

    WorkFolderLock& WorkFolder() { return workFolder_; }

private:
    std::unique_ptr<InstanceLock> lock_;
    std::unique_ptr<LaterStartsServer> listener_;
    WorkFolderLock workFolder_;
};
