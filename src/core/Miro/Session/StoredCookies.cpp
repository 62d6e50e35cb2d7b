/*
 * Finds a profile's cookie database and reads the usable rows into MiroCookie values. The empty
 * path that storedCookieFile returns when it finds nothing can go straight into readStoredCookies,
 * which then gives an empty list. Database errors are logged by code and also end in an empty
 * list.
 */
#include "core/Miro/Session/StoredCookies.h"

#include "core/Miro/Log/MiroLog.h"

#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/SQLiteCpp.h>

namespace zuvo {

namespace {

// The engine counts expiry in microseconds since 1601-01-01 UTC.
constexpr qint64 unixEpochInEngineMicroseconds = 11644473600LL * 1000000LL;

// Shifts to the Unix epoch first, then cuts microseconds to milliseconds. An input of
// 11644473601000000 leaves 1000000, which is 1000 ms or one second past 1970 began.
QDateTime engineTime(qint64 microseconds)
{
    return QDateTime::fromMSecsSinceEpoch((microseconds - unixEpochInEngineMicroseconds) / 1000, Qt::UTC);
}

} // namespace

QString storedCookieFile(const QString& storageFolder)
{
    if (storageFolder.isEmpty())
        return QString();
    // Newer engines keep the file in "Network".
    for (const char* name : {"Network/Cookies", "Cookies"}) {
        const QString file = storageFolder + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

std::vector<MiroCookie> readStoredCookies(const QString& file, bool keepSessionCookies)
{
    std::vector<MiroCookie> cookies;
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return cookies;
    try {
        SQLite::Database db(QFile::encodeName(file).toStdString(), SQLite::OPEN_READONLY);
        // Asks only for the length of the encrypted value, which is enough to tell such rows
        // apart. The column numbers below follow this order.
        SQLite::Statement rows(db, "SELECT name, value, length(encrypted_value), host_key, path, expires_utc, "
                                   "has_expires, is_persistent FROM cookies ORDER BY creation_utc");
        while (rows.executeStep()) {
            const bool persistent = rows.getColumn(7).getInt() != 0;
            if (rows.getColumn(2).getInt() > 0 || (!persistent && !keepSessionCookies))
                continue;
            MiroCookie cookie;
            cookie.name = QString::fromUtf8(rows.getColumn(0).getText());
            cookie.value = QString::fromUtf8(rows.getColumn(1).getText());
            cookie.domain = QString::fromUtf8(rows.getColumn(3).getText());
            cookie.path = QString::fromUtf8(rows.getColumn(4).getText());
            // Without an expiry, the field keeps its default instead of a converted meaningless
            // time.
            if (rows.getColumn(6).getInt() != 0)
                cookie.expires = engineTime(rows.getColumn(5).getInt64());
            cookies.push_back(std::move(cookie));
        }
    } catch (const SQLite::Exception& e) {
        // A file in another layout or mid-write: the user signs in again.
        qCWarning(lcMiro) << "The web profile's cookies could not be read, SQLite error" << e.getErrorCode();
        // Drops rows read before the error, so the caller gets the complete list or none.
        cookies.clear();
    }
    return cookies;
}

} // namespace zuvo
