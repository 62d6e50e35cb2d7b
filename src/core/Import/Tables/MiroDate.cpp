#include "core/Import/Tables/MiroDate.h"

#include "core/Import/ImportText.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

namespace zuvo {

namespace {

// The number written by `count` ASCII digits from `at`; -1 when one is not a digit.
int digits(QStringView text, qsizetype at, qsizetype count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "yyyy-MM-dd" exactly: four, two and two digits.
QDate isoDay(QStringView text)
{
    if (text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return {};
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day); // invalid for a day the month lacks
}

} // namespace

std::optional<QString> formatMiroDate(const QString& text)
{
    // Ten characters, not code units: a mark joined to the tenth one makes it
    // a different character, so the day does not parse.
    if (text.size() < 10 || graphemePrefixLength(text, 10) != 10)
        return std::nullopt;
    const QDate date = isoDay(QStringView(text).first(10));
    if (!date.isValid())
        return std::nullopt;
    // "MMM d, yyyy" in US English, month names from the locale.
    static const QStringList months = [] {
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QStringList names;
        for (int m = 1; m <= 12; ++m)
            names << english.monthName(m, QLocale::ShortFormat);
        return names;
    }();
    return months[date.month() - 1] + QLatin1Char(' ') + QString::number(date.day()) + QStringLiteral(", ")
           + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

std::optional<QString> miroDateRange(const QString& start, const QString& end)
{
    const std::optional<QString> from = formatMiroDate(start);
    const std::optional<QString> to = formatMiroDate(end);
    if (from && to)
        return *from == *to ? *from : *from + QStringLiteral(" \u2013 ") + *to;
    return from ? from : to;
}

} // namespace zuvo
