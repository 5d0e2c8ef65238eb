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

class QLocalServer;
class QLocalSocket;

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

// The process's own listener, for the holder of the instance lock: started
// once, stopped as soon as the program begins to end (later starts then
// wait for the lock), at the latest before the lock is given back.
void ListenForLaterStarts(LaterStartsServer::Take take);
void TakeArrivedHandOvers();  // nothing when not listening
void StopListeningForLaterStarts();

// The work folder's lock: workDir + ".lock". Only a dead owner's lock is
// stale, however old. Taken again by the process that holds it, it stays
// held; a lock of another work folder is given back first.
enum class WorkFolderLock {
    Taken,
    HeldByAnother,  // a live process uses the folder
    Unavailable,    // the lock cannot be made there (no such folder, no right)
};
WorkFolderLock LockWorkFolder(const QString& workDir);
// Gives it back: once the folder has been emptied and removed at the end.
void UnlockWorkFolder();
