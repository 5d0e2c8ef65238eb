// One Skribbon per user. The start that holds the instance lock listens on
// a local socket in the user's runtime folder; a later start (a double
// click in the file manager) hands it the file it was given and ends, and
// the running window opens that file. Only the user can reach the socket.
//
// A message is one absolute path in UTF-8 and a NUL byte, or the NUL byte
// alone for a start without a file; then the later start closes. Anything
// else is dropped unread.
#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <map>

class QLocalServer;
class QLocalSocket;

// The longest path a message carries, in bytes: the platform's path limit.
inline constexpr int kHandOverPathLimit = 4096;
// How long a later start waits for the running instance to take its message.
inline constexpr int kHandOverTimeoutMs = 5000;

// The socket beside the instance lock in the user's runtime folder; "" when
// the user has none.
QString InstanceSocketPath();

// A later start's side: hands path ("" for none) to the instance listening
// at socketPath. False when that instance has not taken the message within
// timeoutMs. A running instance that is busy takes it all the same: the
// message waits in its socket until its event loop reads it.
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
    void Finish(QLocalSocket* socket);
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
// once, stopped before the lock is given back.
void ListenForLaterStarts(LaterStartsServer::Take take);
void TakeArrivedHandOvers();  // nothing when not listening
void StopListeningForLaterStarts();
