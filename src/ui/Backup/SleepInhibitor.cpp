/*
 * Asks two D-Bus services in turn and keeps what the first success returns: a file descriptor or a
 * number. Both count as held, so a repeated begin() does nothing until end() has let go.
 */
#include "ui/Backup/SleepInhibitor.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace zuvo {

namespace {

// These calls block the calling thread, so each Inhibit call waits 1.5 seconds at most, or 3 for
// both.
constexpr int busTimeoutMs = 1500;

} // namespace

void SleepInhibitor::begin(const QString& reason)
{
    if (isHeld())
        return;
    QDBusInterface login(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
    if (login.isValid()) {
        login.setTimeout(busTimeoutMs);
        const QDBusReply<QDBusUnixFileDescriptor> reply = login.call(
            QStringLiteral("Inhibit"), QStringLiteral("sleep:idle"), QStringLiteral("Zuvo"), reason,
            QStringLiteral("block"));
        // A reply without a usable descriptor holds no lock, so it falls through to the screen
        // saver.
        if (reply.isValid() && reply.value().isValid()) {
            lock_ = reply.value();
            return;
        }
    }
    QDBusInterface saver(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                         QStringLiteral("org.freedesktop.ScreenSaver"), QDBusConnection::sessionBus());
    if (saver.isValid()) {
        saver.setTimeout(busTimeoutMs);
        const QDBusReply<uint> reply = saver.call(QStringLiteral("Inhibit"), QStringLiteral("Zuvo"), reason);
        // A failure here leaves nothing held, and a later begin() tries both services again.
        if (reply.isValid())
            cookie_ = reply.value();
    }
}

void SleepInhibitor::end()
{
    lock_ = QDBusUnixFileDescriptor(); // the last copy closing releases the lock
    // Tests whether a cookie is present, not its value, so 0 is given back too.
    if (cookie_) {
        QDBusInterface saver(QStringLiteral("org.freedesktop.ScreenSaver"),
                             QStringLiteral("/org/freedesktop/ScreenSaver"),
                             QStringLiteral("org.freedesktop.ScreenSaver"), QDBusConnection::sessionBus());
        saver.setTimeout(busTimeoutMs);
        // Does not wait for an answer, as the destructor also comes through here.
        saver.call(QDBus::NoBlock, QStringLiteral("UnInhibit"), *cookie_);
        cookie_.reset();
    }
}

} // namespace zuvo
