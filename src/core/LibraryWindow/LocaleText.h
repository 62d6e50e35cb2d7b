#pragma once
// Dates and numbers for the user, through ICU: a date relative to now with
// named presentation and wide units ("yesterday", "3 hours ago", "in 2 days"),
// and a count with the locale's grouping ("1,234").
//
// The words are those of the interface's language (English, until the
// interface is translated), so a line never mixes two languages; the numbers
// in them follow the user's locale ("1.500 days ago" in Germany).
//
// `locale` is an ICU locale name ("en_US"); empty means the process's default
// locale, which follows the environment.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zuvo {

// The language every text of the interface is written in.
inline constexpr const char* interfaceLanguage = "en";

QString relativeDateText(const QDateTime& date, const QDateTime& now, const QByteArray& locale = {});
QString groupedNumberText(qint64 value, const QByteArray& locale = {});

} // namespace zuvo
