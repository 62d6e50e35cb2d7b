#pragma once
// One running application per data folder. The first start holds a lock file
// in the data folder (a lock left by a process that is gone is taken over) and
// listens on a local socket; a later start finds the lock, asks the first one
// over that socket to bring its window forward, and ends without touching the
// library store.
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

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
    bool listen();
    bool askRunningInstance();

    QString dataFolder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    QString problem_;
};

} // namespace zuvo
