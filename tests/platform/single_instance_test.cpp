// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-over from a later start to the running instance over the user's
// local socket: what arrives, what is dropped, a socket left by a killed
// instance, and later starts that queue up while the running one is busy.
#include "platform/native_path.h"
#include "platform/seam.h"
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <ostream>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct stat Lstat(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// A socket file no one listens on any more, as a killed instance leaves it.
void LeaveDeadSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), name.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    ::close(fd);
}

// Whether a connection waits to be accepted on the listening socket fd,
// asked without running the event loop (which would take it), for at most
// timeoutMs.
bool ConnectionWaits(qintptr fd, int timeoutMs) {
    pollfd listening{static_cast<int>(fd), POLLIN, 0};
    return ::poll(&listening, 1, timeoutMs) == 1 && (listening.revents & POLLIN);
}

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        socketPath = dir.path() + "/skribbon.socket";
    }

    // A later start in a thread of its own, while this thread's event loop
    // runs the listening side, as two processes would.
    bool HandOver(const QString& path, int timeoutMs = kHandOverTimeoutMs) {
        auto done = std::async(std::launch::async, [&] {
            return HandOverToRunningInstance(socketPath, path, timeoutMs);
        });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            30000));
        return done.get();
    }

    // Sends bytes as they are, then closes, as a later start would.
    void SendRaw(const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(socketPath);
        ASSERT_TRUE(socket.waitForConnected(5000));
        socket.write(bytes);
        // The running side reads in this thread's event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return socket.bytesToWrite() == 0 || socket.state() != QLocalSocket::ConnectedState;
        }, 10000)) << "the bytes were never sent";
        socket.disconnectFromServer();
    }

    QTemporaryDir dir;
    QString socketPath;
    QStringList taken;
    LaterStartsServer server{[this](const QString& path) { taken << path; }};
};

struct GoodCase {
    const char* name;
    QString path;
};
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class HandedPath : public HandOverTest, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(HandedPath, ReachesTheRunningInstanceAsItWas) {
    ASSERT_TRUE(server.Listen(socketPath));
    EXPECT_TRUE(HandOver(GetParam().path));
    // Answered only once it was taken.
    EXPECT_EQ(taken, QStringList({GetParam().path}));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, HandedPath,
    ::testing::Values(
        GoodCase{"Plain", "/home/me/palm/DiddleBugDB.pdb"},
        GoodCase{"BlanksQuotesAndUmlauts", QString::fromUtf8("/home/me/Palm Backups/\"Ühm\" 'x'/my backup.pdb")},
        GoodCase{"LineBreakInAName", "/home/me/two\nlines.pdb"},
        GoodCase{"AtThePathLimit", "/" + QString(kHandOverPathLimit - 1, QChar('a'))},
        GoodCase{"NoFileOnlyTheWindow", QString()}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    QByteArray bytes;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadMessage : public HandOverTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadMessage, IsDroppedAndTheNextOneStillArrives) {
    ASSERT_TRUE(server.Listen(socketPath));
    ASSERT_NO_FATAL_FAILURE(SendRaw(GetParam().bytes));
    server.TakeArrived();  // read whole before the next one comes
    EXPECT_TRUE(taken.isEmpty());
    ASSERT_TRUE(HandOver("/palm/good.pdb"));
    EXPECT_EQ(taken, QStringList({"/palm/good.pdb"}));
}

INSTANTIATE_TEST_SUITE_P(
    Messages, BadMessage,
    ::testing::Values(
        BadCase{"Relative", QByteArray("palm/diddlebugdb.pdb\0", 21)},
        BadCase{"OverThePathLimit", "/" + QByteArray(kHandOverPathLimit, 'a') + QByteArray(1, '\0')},
        BadCase{"TwoPaths", QByteArray("/a.pdb\0/b.pdb\0", 14)},
        BadCase{"CutShort", "/palm/diddlebugdb.pdb"},
        BadCase{"Nothing", QByteArray()},
        BadCase{"AMegabyte", QByteArray(1 << 20, '/')}),
    [](const auto& info) { return std::string(info.param.name); });

// A later start named a file whose name is no UTF-8: its bytes are handed
// over, and the running one opens that file.
TEST_F(HandOverTest, ANameThatIsNoTextArrivesByItsBytes) {
    ASSERT_TRUE(server.Listen(socketPath));
    const QByteArray bytes = QFile::encodeName(dir.path()) + "/skizze\xE4.pdb";
    // Qt cannot remove it by its name: the test does, by its bytes.
    const auto removed = qScopeGuard([&] { ::unlink(bytes.constData()); });
    {
        QFile file(PathFromNative(bytes));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("sketches");
    }
    ASSERT_TRUE(HandOver(PathFromNative(bytes)));
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(NativePath(taken[0]), bytes);
    QFile opened(taken[0]);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll(), "sketches");
}

TEST_F(HandOverTest, TheSocketIsTheUsersAlone) {
    ASSERT_TRUE(server.Listen(socketPath));
    const struct stat st = Lstat(socketPath);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 077, 0u) << std::oct << st.st_mode;
}

TEST_F(HandOverTest, ASocketLeftByAKilledInstanceGetsNoAnswerUntilTheNextOneListens) {
    ASSERT_NO_FATAL_FAILURE(LeaveDeadSocket(socketPath));
    EXPECT_FALSE(HandOverToRunningInstance(socketPath, "/palm/diddlebugdb.pdb", 300));
    EXPECT_FALSE(HandOverToRunningInstance(dir.path() + "/none.socket", "/palm/diddlebugdb.pdb", 300));

    ASSERT_TRUE(server.Listen(socketPath));
    EXPECT_TRUE(HandOver("/palm/diddlebugdb.pdb"));
    EXPECT_EQ(taken, QStringList({"/palm/diddlebugdb.pdb"}));
}

// An instance that begins to end stops listening: a later start that
// reached it before takes its connection closing unanswered as "not
// taken", and one that comes after finds no one.
TEST_F(HandOverTest, AnInstanceThatStopsListeningTakesNothingAndSaysSo) {
    auto ending = std::make_unique<LaterStartsServer>([this](const QString& path) { taken << path; });
    ASSERT_TRUE(ending->Listen(socketPath));
    auto waiting = std::async(std::launch::async, [this] {
        return HandOverToRunningInstance(socketPath, "/palm/db2.pdb");
    });
    // It reaches the instance, which ends before its event loop takes the
    // connection: the listening socket has it waiting, unaccepted.
    auto* listening = ending->findChild<QLocalServer*>();
    ASSERT_NE(listening, nullptr);
    EXPECT_TRUE(ConnectionWaits(listening->socketDescriptor(), 10000)) << "the later start never came";
    ending.reset();
    EXPECT_FALSE(waiting.get()) << "not taken, so the later start runs itself";
    EXPECT_FALSE(HandOverToRunningInstance(socketPath, "/palm/db2.pdb", 300));
    QCoreApplication::processEvents();
    EXPECT_TRUE(taken.isEmpty());
}

// No event loop runs here, as in a long command: the later starts get no
// answer, find the instance still there and end; what they sent waits
// until it is read.
TEST_F(HandOverTest, LaterStartsQueuedUpWhileTheRunningOneIsBusyAreTakenInTheirOrder) {
    ASSERT_TRUE(server.Listen(socketPath));
    const QStringList paths = {"/a/diddlebugdb.pdb", "/b/diddlebugdb.pdb", "/c/diddlebugdb.pdb"};
    for (const QString& path : paths) ASSERT_TRUE(HandOverToRunningInstance(socketPath, path, 300));
    EXPECT_TRUE(taken.isEmpty());
    server.TakeArrived();
    EXPECT_EQ(taken, paths);
}

TEST_F(HandOverTest, TheSocketGoesWithTheListener) {
    {
        LaterStartsServer other([](const QString&) {});
        ASSERT_TRUE(other.Listen(socketPath));
        ASSERT_TRUE(QFile::exists(socketPath));
    }
    EXPECT_FALSE(QFile::exists(socketPath));
}

// The real seam: the socket beside the lock, in the runtime folder, and
// listened on only by the holder of the lock.
TEST(InstanceSocket, TheHolderOfTheLockListensInTheRuntimeFolder) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    ASSERT_EQ(runtime, qEnvironmentVariable("XDG_RUNTIME_DIR"));
    EXPECT_EQ(InstanceSocketPath(), runtime + "/skribbon.socket");

    QStringList taken;
    const auto take = [&taken](const QString& path) { taken << path; };
    auto instance = std::make_unique<RunningInstance>();
    instance->ListenForLaterStarts(take);
    EXPECT_FALSE(QFile::exists(InstanceSocketPath())) << "not without the lock";
    EXPECT_EQ(seam().ListenForLaterStarts(nullptr, take), nullptr);
    EXPECT_FALSE(QFile::exists(InstanceSocketPath())) << "not without the lock";

    ASSERT_TRUE(instance->AcquireLock());
    instance->ListenForLaterStarts(take);
    EXPECT_TRUE(S_ISSOCK(Lstat(InstanceSocketPath()).st_mode));
    auto done = std::async(std::launch::async,
                           [] { return seam().HandOverToRunningInstance("/palm/diddlebugdb.pdb"); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !taken.isEmpty(); }, 10000));
    EXPECT_TRUE(done.get());
    EXPECT_EQ(taken, QStringList({"/palm/diddlebugdb.pdb"}));

    // The end begins: no one listens any more, the lock is still held.
    instance->StopListening();
    EXPECT_FALSE(QFile::exists(InstanceSocketPath()));
    EXPECT_FALSE(seam().HandOverToRunningInstance("/palm/diddlebugdb.pdb"));
    EXPECT_FALSE(seam().AcquireInstanceLock());

    // The end: the lock comes free.
    instance.reset();
    EXPECT_TRUE(seam().AcquireInstanceLock());
}

// The work folder's lock beside it: held by a live process it is refused,
// whichever runtime folder that process has; a dead owner's counts for
// nothing, however new it is.
TEST(WorkFolderLockTest, OneLiveInstancePerWorkFolder) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString workDir = temp.path() + "/~skribbon";
    const QString lockPath = temp.path() + "/~skribbon.lock";

    {
        QLockFile other(lockPath);  // another instance, alive
        ASSERT_TRUE(other.tryLock(0));
        EXPECT_EQ(WorkFolderLock().Lock(workDir), WorkFolderLock::HeldByAnother);
    }

    // Left by an instance that was killed a moment ago.
    QProcess gone;
    gone.start("true");
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    {
        QLockFile model(temp.path() + "/model.lock");
        ASSERT_TRUE(model.tryLock(0));
        QFile written(temp.path() + "/model.lock");
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        QByteArray content = written.readAll();
        content = QByteArray::number(deadPid) + content.mid(content.indexOf('\n'));
        QFile left(lockPath);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write(content);
    }
    WorkFolderLock lock;
    EXPECT_EQ(lock.Lock(workDir), WorkFolderLock::Taken);
    EXPECT_EQ(lock.Lock(workDir), WorkFolderLock::Taken) << "asking again for the folder it holds";
    {
        QLockFile later(lockPath);
        EXPECT_FALSE(later.tryLock(0)) << "held while the instance runs";
    }
    lock.Unlock();
    EXPECT_FALSE(QFile::exists(lockPath));

    EXPECT_EQ(lock.Lock(temp.path() + "/no such folder/~skribbon"), WorkFolderLock::Unavailable);
    lock.Unlock();

    // Another folder: the lock of the first is given back first; the one
    // held goes with its holder.
    {
        WorkFolderLock moving;
        ASSERT_EQ(moving.Lock(workDir), WorkFolderLock::Taken);
        ASSERT_EQ(moving.Lock(temp.path() + "/other/~skribbon"), WorkFolderLock::Unavailable);
        EXPECT_FALSE(QFile::exists(lockPath)) << "the first folder's lock was kept";
        ASSERT_TRUE(QDir().mkpath(temp.path() + "/other"));
        ASSERT_EQ(moving.Lock(temp.path() + "/other/~skribbon"), WorkFolderLock::Taken);
        EXPECT_TRUE(QFile::exists(temp.path() + "/other/~skribbon.lock"));
    }
    EXPECT_FALSE(QFile::exists(temp.path() + "/other/~skribbon.lock")) << "kept after its holder went";
}

}  // namespace
