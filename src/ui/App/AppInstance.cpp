#include "ui/App/AppInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace zuvo {

namespace {

const QByteArray raiseMessage = QByteArrayLiteral("raise\n");
constexpr int socketTimeout = 3000; // ms

} // namespace

AppInstance::AppInstance(QString dataFolder, QObject* parent) : QObject(parent), dataFolder_(std::move(dataFolder)) {}

AppInstance::~AppInstance() = default;

QString AppInstance::lockPath() const
{
    return QDir(dataFolder_).filePath(QStringLiteral("Zuvo.lock"));
}

QString AppInstance::serverName() const
{
    const QByteArray hash = QCryptographicHash::hash(QDir(dataFolder_).absolutePath().toUtf8(),
                                                     QCryptographicHash::Sha256);
    return QStringLiteral("zuvo-") + QString::fromLatin1(hash.toHex().left(24));
}

AppInstance::Outcome AppInstance::start()
{
    if (!QDir().mkpath(dataFolder_)) {
        problem_ = QStringLiteral("The data folder could not be made: ") + dataFolder_;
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
