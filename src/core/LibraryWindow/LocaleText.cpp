#include "core/LibraryWindow/LocaleText.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/numfmt.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <array>
#include <map>
#include <memory>
#include <utility>

namespace zuvo {

namespace {

QString toQString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QByteArray& name)
{
    return name.isEmpty() ? icu::Locale::getDefault() : icu::Locale(name.constData());
}

// One formatter and calendar per locale, made on first use: building them
// loads locale data, far dearer than formatting one date, and every visible
// tile formats a date each time it is drawn.
struct RelativeFormatting {
    std::unique_ptr<icu::RelativeDateTimeFormatter> formatter;
    std::unique_ptr<icu::Calendar> calendar;
};

RelativeFormatting* relativeFormatting(const QByteArray& locale)
{
    thread_local std::map<QByteArray, std::unique_ptr<RelativeFormatting>> cache;
    auto& slot = cache[locale];
    if (!slot) {
        const icu::Locale loc = icuLocale(locale);
        // The interface's words in the user's region (en_GB and en_US differ),
        // with the user's own digits and separators for the amount.
        const icu::Locale words(interfaceLanguage, loc.getCountry());
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<RelativeFormatting>();
        icu::NumberFormat* numbers = icu::NumberFormat::createInstance(loc, status);
        made->formatter = std::make_unique<icu::RelativeDateTimeFormatter>(words, numbers, UDAT_STYLE_LONG,
                                                                           UDISPCTX_CAPITALIZATION_NONE, status);
        made->calendar.reset(icu::Calendar::createInstance(loc, status));
        if (U_FAILURE(status) || !made->calendar)
            return nullptr;
        slot = std::move(made);
    }
    return slot.get();
}

// The largest calendar unit in which date differs from now, with the signed
// amount: years, months, weeks, days, hours, minutes, seconds, in the local
// time zone. Zero seconds when the two are within a second.
std::pair<double, URelativeDateTimeUnit> largestDifference(const QDateTime& date, const QDateTime& now,
                                                           icu::Calendar& calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(static_cast<UDate>(now.toMSecsSinceEpoch()), status);
    const UDate target = static_cast<UDate>(date.toMSecsSinceEpoch());
    const std::array<std::pair<UCalendarDateFields, URelativeDateTimeUnit>, 7> units{{
        {UCAL_YEAR, UDAT_REL_UNIT_YEAR},
        {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
        {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK},
        {UCAL_DATE, UDAT_REL_UNIT_DAY},
        {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR},
        {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
        {UCAL_SECOND, UDAT_REL_UNIT_SECOND},
    }};
    // fieldDifference moves the calendar on by the whole amount it reports, so
    // each smaller unit measures only what the larger ones left over.
    for (const auto& [field, unit] : units) {
        const int32_t amount = calendar.fieldDifference(target, field, status);
        if (U_FAILURE(status))
            return {0, UDAT_REL_UNIT_SECOND};
        if (amount != 0)
            return {static_cast<double>(amount), unit};
    }
    return {0, UDAT_REL_UNIT_SECOND};
}

} // namespace

QString relativeDateText(const QDateTime& date, const QDateTime& now, const QByteArray& locale)
{
    RelativeFormatting* formatting = relativeFormatting(locale);
    if (!formatting)
        return date.toString(Qt::ISODate);
    const auto [amount, unit] = largestDifference(date, now, *formatting->calendar);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    // The named form: "yesterday", "last week", "now" where the language has a
    // word, "3 hours ago" otherwise.
    formatting->formatter->format(amount, unit, text, status);
    if (U_FAILURE(status))
        return date.toString(Qt::ISODate);
    return toQString(text);
}

QString groupedNumberText(qint64 value, const QByteArray& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text =
        icu::number::NumberFormatter::withLocale(icuLocale(locale)).formatInt(value, status).toString(status);
    if (U_FAILURE(status))
        return QString::number(value);
    return toQString(text);
}

} // namespace zuvo
