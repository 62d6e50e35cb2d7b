/*
 * Shows a path in the file manager by trying two replaceable functions in turn: one that selects
 * the item over the session bus, then one that opens a folder. system() supplies the real pair;
 * reveal() turns the path into URLs for them.
 */
#include "ui/Style/FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>

namespace zuvo {

namespace {

bool showItemsOnSessionBus(const QUrl& item)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{item.toString(QUrl::FullyEncoded)} << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, FileManagerReveal::showItemsTimeoutMs);
    // An error reply, which a timeout also gives, counts as failure and lets reveal() go on to the
    // folder.
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

FileManagerReveal FileManagerReveal::system()
{
    return {showItemsOnSessionBus, [](const QUrl& folder) { return QDesktopServices::openUrl(folder); }};
}

bool FileManagerReveal::reveal(const QString& path) const
{
    const QFileInfo info(path);
    if (showItems && showItems(QUrl::fromLocalFile(info.absoluteFilePath())))
        return true;
    // A path that does not exist is no folder, so its parent is opened.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return openFolder && openFolder(QUrl::fromLocalFile(folder));
}

QString FileManagerReveal::failureTitle() { return QStringLiteral("Could Not Show in File Manager"); }

QString FileManagerReveal::failureMessage(const QString& what, const QString& path)
{
    // Both texts go in with one call, so a "%2" inside `what` is not taken for a placeholder.
    return QStringLiteral("No file manager could show %1. It is here:\n%2")
        .arg(what, QFileInfo(path).absoluteFilePath());
}

} // namespace zuvo
