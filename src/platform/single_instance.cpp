#include "platform/single_instance.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

#include <algorithm>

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
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError()) return false;
    *path = text;
    return true;
}

LaterStartsServer* processListener = nullptr;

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
    // The running instance may have taken the lock and not be listening yet.
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(remaining())) break;
        socket.abort();
        if (deadline.hasExpired()) return false;
        QThread::msleep(std::min(100, remaining()));
    }

    QByteArray message = path.toUtf8();
    message.append('\0');
    socket.write(message);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(remaining())) return false;
    socket.disconnectFromServer();
    return true;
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
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Finish(socket); });
        // A later start that never closes does not hold a connection open.
        QTimer::singleShot(kHandOverTimeoutMs, socket, [this, socket] { Drop(socket); });
    }
}

void LaterStartsServer::Read(QLocalSocket* socket) {
    const auto it = messages_.find(socket);
    if (it == messages_.end()) return;
    it->second.bytes += socket->readAll();
    if (it->second.bytes.size() > kHandOverPathLimit + 1) Drop(socket);
}

void LaterStartsServer::Finish(QLocalSocket* socket) {
    const auto it = messages_.find(socket);
    if (it == messages_.end()) return;  // dropped
    const QByteArray message = it->second.bytes + socket->readAll();
    const quint64 order = it->second.order;
    messages_.erase(it);
    socket->deleteLater();
    QString path;
    if (order < newestTaken_ || !PathOfMessage(message, &path)) return;
    newestTaken_ = order;
    take_(path);
}

void LaterStartsServer::Drop(QLocalSocket* socket) {
    messages_.erase(socket);
    socket->abort();
    socket->deleteLater();
}

void ListenForLaterStarts(LaterStartsServer::Take take) {
    if (processListener) return;
    processListener = new LaterStartsServer(std::move(take));
    // Without a socket later starts find no one to answer them, and say
    // that Skribbon is running, as they always did.
    processListener->Listen(InstanceSocketPath());
}

void TakeArrivedHandOvers() {
    if (processListener) processListener->TakeArrived();
}

void StopListeningForLaterStarts() {
    delete processListener;
    processListener = nullptr;
}
