/*
 * Builds the window's counts, percentages and labels, with ICU formatting the numbers. An empty
 * locale name stands for the default QLocale. Labels are layered: kanbanColumnLabel uses
 * cardCount, which goes through countedNoun to groupedInteger. When ICU reports an error, the
 * number still appears, in plain digits without grouping.
 */
#include "ui/BoardWindow/Text/BoardWindowText.h"

#include "core/LibraryWindow/LocaleText.h"

#include <QLocale>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace zuvo {

namespace {

// Both classes store UTF-16, so the units are copied as they are. The length is passed because
// ICU's buffer need not end in a null.
QString toQString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QString& name)
{
    QString chosen = name.isEmpty() ? QLocale().name() : name;
    // The "C" locale has no plural or grouping rules of its own; its texts are English.
    if (chosen == QLatin1String("C"))
        chosen = QStringLiteral("en_US");
    return icu::Locale(chosen.toUtf8().constData());
}

QString formatted(const icu::number::LocalizedNumberFormatter& formatter, double value, const QString& fallback)
{
    // ICU calls do nothing once the status holds an error, so one check at the end covers both
    // steps.
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
    return U_FAILURE(status) ? fallback : toQString(text);
}

// The count with the noun in the form its plural category takes (English
// nouns have two: "one" and every other). The noun is English, so English
// decides its form: French counts 0 as singular, which would give "0 board".
// The number keeps the user's digits and separators.
QString countedNoun(long long count, const QString& one, const QString& other, const QString& localeName)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icu::Locale(interfaceLanguage), status));
    // This plain comparison stands if the plural rules cannot be loaded.
    bool isOne = count == 1;
    if (U_SUCCESS(status) && rules)
        isOne = toQString(rules->select(double(count))) == QLatin1String("one");
    return BoardWindowText::groupedInteger(count, localeName) + QLatin1Char(' ') + (isOne ? one : other);
}

} // namespace

QString BoardWindowText::percent(double value, const QString& localeName)
{
    // ICU's percent unit adds the sign without scaling, so the fraction is multiplied here. Ties
    // go to the even number: 0.125 becomes 12.5 and shows as 12, 0.375 becomes 37.5 and shows as
    // 38.
    const double hundredths = value * 100;
    // Testing the product also catches a finite value that overflows when multiplied.
    if (!std::isfinite(hundredths))
        return QStringLiteral("—");
    const auto formatter = icu::number::NumberFormatter::withLocale(icuLocale(localeName))
                               .unit(icu::NoUnit::percent())
                               .precision(icu::number::Precision::integer())
                               .roundingMode(UNUM_ROUND_HALFEVEN);
    // The fallback rounds with nearbyint, which by default also sends ties to even, so both paths
    // show the same number.
    return formatted(formatter, hundredths, QString::number(std::nearbyint(hundredths)) + QLatin1Char('%'));
}

QString BoardWindowText::groupedInteger(long long value, const QString& localeName)
{
    const auto formatter =
        icu::number::NumberFormatter::withLocale(icuLocale(localeName)).precision(icu::number::Precision::integer());
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter.formatInt(value, status).toString(status);
    return U_FAILURE(status) ? QString::number(value) : toQString(text);
}

QString BoardWindowText::boardCount(long long count, const QString& localeName)
{
    return countedNoun(count, QStringLiteral("board"), QStringLiteral("boards"), localeName);
}

QString BoardWindowText::cardCount(long long count, const QString& localeName)
{
    return countedNoun(count, QStringLiteral("card"), QStringLiteral("cards"), localeName);
}

QString BoardWindowText::kanbanColumnLabel(const QString& title, long long cards, const QString& localeName)
{
    return title + QStringLiteral(", ") + cardCount(cards, localeName);
}

QString BoardWindowText::helpText(const QString& title, const QKeySequence& shortcut)
{
    QString keys = shortcut.toString(QKeySequence::NativeText);
    // A hyphen in the key text becomes a true minus sign; the title is added afterwards and keeps
    // its hyphens.
    keys.replace(QLatin1Char('-'), QChar(0x2212));
    return title + QStringLiteral(" (") + keys + QLatin1Char(')');
}

} // namespace zuvo
