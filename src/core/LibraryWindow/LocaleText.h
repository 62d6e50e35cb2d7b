#pragma once
// Dates and numbers in the user's locale, through ICU: a date relative to now
// with named presentation and wide units ("yesterday", "3 hours ago", "in 2
// days"), and a count with the locale's grouping ("1,234").
//
// `locale` is an ICU locale name ("en_US"); empty means the process's default
// locale, which follows the environment.
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace zuvo {

QString relativeDateText(const QDateTime& date, const QDateTime& now, const QByteArray& locale = {});
QString groupedNumberText(qint64 value, const QByteArray& locale = {});

} // namespace zuvo
