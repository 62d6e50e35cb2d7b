#pragma once
// The manifest's date form: internet date and time in UTC, whole seconds,
// "2026-12-19T05:30:00Z". Reading is strict: fractions of a second and any
// other shape are refused.
#include <QDateTime>
#include <QString>

#include <optional>

namespace zuvo {

QString backupDateText(const QDateTime& date);
// Accepts "Z" or a numeric "+hh:mm"/"-hh:mm" offset; none for anything else.
std::optional<QDateTime> parseBackupDate(const QString& text);

} // namespace zuvo
