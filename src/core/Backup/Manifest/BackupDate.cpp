/*
 * Writes and reads the manifest's dates. Both directions convert to UTC, so a written date reads
 * back as the same moment, less any fraction of a second.
 */
#include "core/Backup/Manifest/BackupDate.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace zuvo {

QString backupDateText(const QDateTime& date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

std::optional<QDateTime> parseBackupDate(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(Z|([+-])(\d{2}):(\d{2}))$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto n = [&](int group) { return m.capturedView(group).toInt(); };
    const QDate date(n(1), n(2), n(3));
    const QTime time(n(4), n(5), n(6));
    // The pattern checks only the shape; this refuses 2026-02-30 or 24:00:00.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    if (m.capturedView(7) != QLatin1String("Z")) {
        if (n(9) > 23 || n(10) > 59)
            return std::nullopt;
        // Seconds east of UTC: "+05:30" gives (5 * 60 + 30) * 60 = 19800, so 10:00:00 there
        // becomes 04:30:00Z.
        offset = (n(9) * 60 + n(10)) * 60 * (m.capturedView(8) == QLatin1String("-") ? -1 : 1);
    }
    return QDateTime(date, time, QTimeZone(offset)).toUTC();
}

} // namespace zuvo
