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

// The lock file tells nothing of why it failed. A file written in its place
// does: a full disk refuses the bytes, a read-only file system the file.
// Empty when such a file can be written.
QString whyNoFileCanBeWritten(const QString& folder)
{
    const QString probe = QDir(folder).filePath(QStringLiteral(".Zuvo.lock-check"));
    const QByteArray path = QFile::encodeName(probe);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    int error = 0;
    const QByteArray block(4096, ' ');
    if (::write(fd, block.constData(), std::size_t(block.size())) < 0 || ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    ::unlink(path.constData());
    return error ? QString::fromLocal8Bit(std::strerror(error)) : QString();
}

} // namespace

AppInstance::AppInstance(QString dataFolder, QObject* parent) : QObject(parent), dataFolder_(std::move(dataFolder)) {}

AppInstance::~AppInstance() = default;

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
    lock_ = std::make_unique<QLockFile>(lockPath());
    // Only a lock whose process is gone counts as stale, however old it is.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        if (!listen())
            return Outcome::failed;
        return Outcome::first;
    }
    if (lock_->error() != QLockFile::LockFailedError) {
        problem_ = QStringLiteral("The lock file could not be made: ") + lockPath();
        if (const QString why = whyNoFileCanBeWritten(dataFolder_); !why.isEmpty())
            problem_ += QStringLiteral(" (") + why + QLatin1Char(')');
        return Outcome::failed;
    }
    if (askRunningInstance())
        return Outcome::handedOver;
    problem_ = QStringLiteral("Zuvo is already running, but did not answer.");
    return Outcome::failed;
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
