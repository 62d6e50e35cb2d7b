#include "ui/App/AppInstance.h"

#include "core/Model/Files/FileError.h"
#include "core/Model/Files/FolderCopy.h"

#include <QCryptographicHash>
#include <QFile>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zuvo {

namespace {

const QByteArray raiseMessage = QByteArrayLiteral("raise\n");
constexpr int socketTimeout = 3000; // ms

// The part of a file error that the system gave: "... (No space left on device)".
QString systemReason(const QString& reason)
{
    const qsizetype open = reason.lastIndexOf(QLatin1Char('('));
    if (open < 0 || !reason.endsWith(QLatin1Char(')')))
        return reason;
    return reason.mid(open + 1, reason.size() - open - 2);
}

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

AppInstance::AppInstance(QString dataFolder, QObject* parent) : QObject(parent), dataFolder_(std::move(dataFolder)) {}

AppInstance::~AppInstance()
{
    if (lockFile_ >= 0)
        ::close(lockFile_); // the kernel drops the lock with the file
}

QString AppInstance::lockPath() const { return QDir(dataFolder_).filePath(QStringLiteral("Zuvo.lock")); }

QString AppInstance::serverName() const
{
    const QByteArray hash = QCryptographicHash::hash(QDir(dataFolder_).absolutePath().toUtf8(),
                                                     QCryptographicHash::Sha256);
    return QStringLiteral("zuvo-") + QString::fromLatin1(hash.toHex().left(24));
}

AppInstance::Outcome AppInstance::start()
{
    try {
        makeFolderPath(dataFolder_);
    } catch (const FileError& e) {
        problem_ = QStringLiteral("The data folder could not be made: ") + dataFolder_ + QStringLiteral(" (")
                   + systemReason(e.reason()) + QLatin1Char(')');
        return Outcome::failed;
    }
    switch (takeLock()) {
    case Lock::taken:
        return listen() ? Outcome::first : Outcome::failed;
    case Lock::failed:
        return Outcome::failed;
    case Lock::heldElsewhere:
        break;
    }
    if (askRunningInstance())
        return Outcome::handedOver;
    problem_ = QStringLiteral("Zuvo is already running, but did not answer.");
    return Outcome::failed;
}

AppInstance::Lock AppInstance::takeLock()
{
    const auto failed = [this](int error) {
        problem_ = QStringLiteral("The lock file could not be made: ") + lockPath() + QStringLiteral(" (")
                   + systemError(error) + QLatin1Char(')');
        return Lock::failed;
    };
    // The file is never removed: a process that opened it before the removal
    // would lock a file that no later start sees.
    const QByteArray path = QFile::encodeName(lockPath());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return failed(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Lock::heldElsewhere : failed(error);
    }
    // The process id is for whoever looks into the file; the lock alone
    // decides. Writing it shows a full disk or a read-only file system before
    // the library store is touched.
    const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
    errno = 0;
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.constData(), std::size_t(pid.size()), 0) != pid.size()
        || ::fsync(fd) != 0) {
        const int error = errno ? errno : EIO;
        ::close(fd);
        return failed(error);
    }
    lockFile_ = fd;
    return Lock::taken;
}

bool AppInstance::listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours, so a socket file left behind belongs to a process that is gone.
    QLocalServer::removeServer(serverName());
    if (!server_->listen(serverName())) {
        problem_ = QStringLiteral("Zuvo could not listen for later starts: ") + server_->errorString();
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Only the one known message is acted on; anything else is dropped.
                if (socket->bytesAvailable() > 64) {
                    socket->abort();
                    return;
                }
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == raiseMessage)
                    emit raiseRequested();
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

bool AppInstance::askRunningInstance()
{
    QLocalSocket socket;
    // The first start may hold the lock a moment before it listens.
    for (int attempt = 0; attempt < 10; ++attempt) {
        socket.connectToServer(serverName());
        if (socket.waitForConnected(socketTimeout / 6))
            break;
        socket.abort();
        QThread::msleep(300);
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    socket.write(raiseMessage);
    if (!socket.waitForBytesWritten(socketTimeout))
        return false;
    socket.disconnectFromServer(); // what was written stays readable for the first
    return true;
}

} // namespace zuvo
