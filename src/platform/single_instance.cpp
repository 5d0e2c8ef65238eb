// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/single_instance.h"

#include "platform/native_path.h"
#include "platform/seam.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// What a message says: true with the path ("" for none) when it is one.
bool PathOfMessage(const QByteArray& message, QString* path) {
    if (!message.endsWith('\0')) return false;  // cut short
    const QByteArray bytes = message.chopped(1);
    if (bytes.contains('\0') || bytes.size() > kHandOverPathLimit) return false;
    if (bytes.isEmpty()) {
        *path = QString();
        return true;
    }
    if (!bytes.startsWith('/')) return false;
    // A name that is no UTF-8 is opened by its bytes all the same.
    *path = PathFromNative(bytes);
    return !path->isEmpty();
}

}  // namespace

QString InstanceSocketPath() {
    // Qt names a runtime folder only when it is the user's own, mode 0700.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/skribbon.socket");
}

bool HandOverToRunningInstance(const QString& socketPath, const QString& path, int timeoutMs) {
    if (socketPath.isEmpty()) return false;
    const QDeadlineTimer deadline(timeoutMs);
    const auto remaining = [&deadline] { return int(std::max<qint64>(0, deadline.remainingTime())); };

    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(remaining())) return false;

    QByteArray message = NativePath(path);
    message.append('\0');
    socket.write(message);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(remaining())) return false;
    // Taken, or closed without a word: the instance is ending.
    while (socket.bytesAvailable() == 0) {
        if (socket.state() != QLocalSocket::ConnectedState) return false;
        if (deadline.hasExpired()) return true;  // busy: it reads the message later
        socket.waitForReadyRead(remaining());
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kHandOverTaken;
}

LaterStartsServer::LaterStartsServer(Take take, QObject* parent)
    : QObject(parent), take_(std::move(take)), server_(new QLocalServer(this)) {
    connect(server_, &QLocalServer::newConnection, this, [this] { Accept(); });
}

LaterStartsServer::~LaterStartsServer() {
    server_->close();  // the socket file goes with it
}

bool LaterStartsServer::Listen(const QString& socketPath) {
    if (socketPath.isEmpty()) return false;
    // Left by an instance that was killed: no one listens there any more.
    QLocalServer::removeServer(socketPath);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    return server_->listen(socketPath);
}

void LaterStartsServer::TakeArrived() {
    if (!server_->isListening()) return;
    // Every later start still waiting to be let in...
    for (bool none = false; server_->isListening() && !none; Accept())
        server_->waitForNewConnection(0, &none);
    // ...and what each one has sent.
    for (const QPointer<QLocalSocket> socket : server_->findChildren<QLocalSocket*>()) {
        while (socket && messages_.count(socket.data()) && socket->waitForReadyRead(0)) {
        }
    }
}

void LaterStartsServer::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        messages_[socket].order = ++accepted_;
        // Nothing longer than a message is ever held.
        socket->setReadBufferSize(kHandOverPathLimit + 2);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        // What came before the close counts: a later start that waited
        // longer than it would for a busy instance has gone.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            Read(socket);
            if (messages_.erase(socket)) socket->deleteLater();
        });
        // A later start that never finishes its message does not hold a
        // connection open.
        QTimer::singleShot(kHandOverTimeoutMs, socket, [this, socket] { Drop(socket); });
    }
}

void LaterStartsServer::Read(QLocalSocket* socket) {
    const auto it = messages_.find(socket);
    if (it == messages_.end()) return;
    QByteArray& bytes = it->second.bytes;
    bytes += socket->readAll();
    const qsizetype end = bytes.indexOf('\0');
    if (end < 0) {
        if (bytes.size() > kHandOverPathLimit + 1) Drop(socket);
        return;
    }
    // One message per start, nothing after it.
    if (end + 1 != bytes.size()) {
        Drop(socket);
        return;
    }
    TakeMessage(socket, bytes);
}

void LaterStartsServer::TakeMessage(QLocalSocket* socket, const QByteArray& message) {
    QString path;
    if (!PathOfMessage(message, &path)) {
        Drop(socket);
        return;
    }
    const quint64 order = messages_[socket].order;
    messages_.erase(socket);
    // The answer goes first: the later start need not wait for what the
    // window does with the file.
    socket->write(&kHandOverTaken, 1);
    socket->flush();
    socket->disconnectFromServer();
    socket->deleteLater();
    if (order < newestTaken_) return;  // a later start's file came first
    newestTaken_ = order;
    take_(path);
}

void LaterStartsServer::Drop(QLocalSocket* socket) {
    messages_.erase(socket);
    socket->abort();
    socket->deleteLater();
}

InstanceLock::InstanceLock() = default;
InstanceLock::InstanceLock(std::unique_ptr<QLockFile> file) : file_(std::move(file)) {}
InstanceLock::~InstanceLock() = default;

WorkFolderLock::WorkFolderLock() = default;
WorkFolderLock::~WorkFolderLock() = default;

WorkFolderLock::Result WorkFolderLock::Lock(const QString& workDir) {
    const QString path = workDir + QStringLiteral(".lock");
    if (lock_ && lock_->isLocked() && path_ == path) return Taken;
    Unlock();
    auto lock = std::make_unique<QLockFile>(path);
    // Only a lock whose owner has died is stale, however long it has run.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return lock->error() == QLockFile::LockFailedError ? HeldByAnother : Unavailable;
    lock_ = std::move(lock);
    path_ = path;
    return Taken;
}

void WorkFolderLock::Unlock() {
    lock_.reset();
    path_.clear();
}

RunningInstance::RunningInstance() = default;

RunningInstance::~RunningInstance() {
    // Also an end without the main window's clean-up (the location dialog
    // closed): later starts waiting for an answer see their connection
    // close, then the work folder and the lock come free.
    StopListening();
    workFolder_.Unlock();
    lock_.reset();
}

bool RunningInstance::AcquireLock() {
    if (!lock_) lock_ = seam().AcquireInstanceLock();
    return lock_ != nullptr;
}

void RunningInstance::ListenForLaterStarts(LaterStartsServer::Take take) {
    if (!lock_ || listener_) return;
    // Without a socket later starts find no one to answer them, and say
    // that Skribbon is running, as they always did.
    listener_ = seam().ListenForLaterStarts(lock_.get(), std::move(take));
}

void RunningInstance::TakeArrived() {
    if (listener_) listener_->TakeArrived();
}

void RunningInstance::StopListening() { listener_.reset(); }
