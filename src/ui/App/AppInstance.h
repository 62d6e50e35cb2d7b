#pragma once
// One running application per data folder. The first start holds the kernel's
// lock (flock) on the lock file in the data folder and listens on a local
// socket; a later start finds the file locked, asks the first one over that
// socket to bring its window forward, and ends without touching the library
// store. The kernel drops the lock when its process ends, and a copy of the
// folder carries the file but not the lock, so only a running process keeps
// a folder to itself.
#include <QObject>
#include <QString>

class QLocalServer;

namespace zuvo {

class AppInstance final : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        first,      // this process holds the lock and listens
        handedOver, // another process runs; it was asked to show itself
        failed,     // the lock could not be taken or asked about
    };

    explicit AppInstance(QString dataFolder, QObject* parent = nullptr);
    ~AppInstance() override;

    Outcome start();
    // Why start failed, for the user.
    const QString& problem() const { return problem_; }
    QString lockPath() const;
    // The local socket's name, derived from the data folder.
    QString serverName() const;

signals:
    // A later start asked this one to show its window.
    void raiseRequested();

private:
    enum class Lock { taken, heldElsewhere, failed };
    Lock takeLock();
    bool listen();
    bool askRunningInstance();

    QString dataFolder_;
    int lockFile_ = -1; // open while this process holds the lock
    QLocalServer* server_ = nullptr;
    QString problem_;
};

} // namespace zuvo
