#include "core/Import/MiroDate.h"

#include "core/Import/ImportText.h"

#include <QDate>
#include <QLocale>

namespace zuvo {

std::optional<QString> formatMiroDate(const QString& text)
{
    // Ten characters, not code units: a mark joined to the tenth one makes it
    // a different character, so the day does not parse.
    const qsizetype prefix = graphemePrefixLength(text, 10);
    if (prefix != 10)
        return std::nullopt;
    const QDate date = QDate::fromString(QStringView(text).first(10), u"yyyy-MM-dd");
    if (!date.isValid())
        return std::nullopt;
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(date, QStringLiteral("MMM d, yyyy"));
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
