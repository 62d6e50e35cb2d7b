#include "ui/Backup/DesktopIntegration.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace zuvo {

bool isApplicationInstalled(const QString& identifier, const QStringList& folders)
{
    if (identifier.isEmpty() || identifier.contains(QLatin1Char('/')))
        return false;
    const QStringList places
        = folders.isEmpty() ? QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation) : folders;
    for (const QString& folder : places)
        if (QFileInfo(folder + QLatin1Char('/') + identifier + QStringLiteral(".desktop")).isFile())
            return true;
    return false;
}

void revealInFileManager(const QString& path)
{
    QDBusInterface manager(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                           QStringLiteral("org.freedesktop.FileManager1"), QDBusConnection::sessionBus());
    if (manager.isValid()) {
        manager.setTimeout(2000);
        const QDBusReply<void> reply = manager.call(
            QStringLiteral("ShowItems"), QStringList{QUrl::fromLocalFile(path).toString()}, QString());
        if (reply.isValid())
            return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace zuvo
