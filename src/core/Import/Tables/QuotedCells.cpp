#include "core/Import/Tables/QuotedCells.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zuvo {

namespace {

constexpr char16_t kQuote = u'"';

// Two Unicode noncharacters (U+FDD0 to U+FDEF, set aside for a program's own
// use) that the text does not hold; none when it holds all but one of them.
std::optional<std::pair<QChar, QChar>> unusedStandIns(const QString& text)
{
    constexpr char16_t kFirst = 0xFDD0;
    constexpr char16_t kLast = 0xFDEF;
    std::uint32_t used = 0;
    for (const QChar c : text)
        if (c.unicode() >= kFirst && c.unicode() <= kLast)
            used |= std::uint32_t(1) << (c.unicode() - kFirst);
    std::vector<QChar> free;
    for (char16_t c = kFirst; c <= kLast && free.size() < 2; ++c)
        if (!(used & (std::uint32_t(1) << (c - kFirst))))
            free.push_back(QChar(c));
    if (free.size() < 2)
        return std::nullopt;
    return std::pair(free[0], free[1]);
}

bool startsQuotedField(const QString& text, qsizetype i)
{
    return text[i] == kQuote && (i == 0 || text[i - 1] == u'\t' || text[i - 1] == u'\n');
}

// For each position inside a quoted field, where the lone quotation mark that
// closes it lies (-1: none), skipping doubled ones. Found for every position in
// one pass from the end, so no field is scanned twice.
std::vector<qsizetype> closingQuotes(const QString& text)
{
    const qsizetype n = text.size();
    std::vector<qsizetype> closing(static_cast<std::size_t>(n) + 2, -1);
    for (qsizetype j = n - 1; j >= 0; --j) {
        const auto at = static_cast<std::size_t>(j);
        if (text[j] != kQuote)
            closing[at] = closing[at + 1];
        else if (j + 1 < n && text[j + 1] == kQuote)
            closing[at] = closing[at + 2];
        else
            closing[at] = j;
    }
    return closing;
}

} // namespace

QuotedCells::QuotedCells(const QString& text) : text_(text)
{
    bool anyQuoted = false;
    for (qsizetype i = 0; i < text.size() && !anyQuoted; ++i)
        anyQuoted = startsQuotedField(text, i);
    const auto standIns = anyQuoted ? unusedStandIns(text) : std::nullopt;
    if (!standIns)
        return;
    tab_ = standIns->first;
    lineFeed_ = standIns->second;

    const std::vector<qsizetype> closing = closingQuotes(text);
    const qsizetype n = text.size();
    QString out;
    out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        if (startsQuotedField(text, i)) {
            const qsizetype close = closing[static_cast<std::size_t>(i) + 1];
            const bool ends = close >= 0 && (close + 1 == n || text[close + 1] == u'\t' || text[close + 1] == u'\n');
            if (ends) {
                for (qsizetype k = i + 1; k < close; ++k) {
                    const QChar c = text[k];
                    if (c == kQuote)
                        ++k; // the first of a doubled pair; the pair is one mark
                    standIns_ = standIns_ || c == u'\t' || c == u'\n';
                    out += c == u'\t' ? tab_ : c == u'\n' ? lineFeed_ : c;
                }
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    text_ = std::move(out);
}

QString QuotedCells::restored(const QString& piece) const
{
    if (!standIns_)
        return piece;
    QString text = piece;
    text.replace(tab_, QLatin1Char('\t'));
    text.replace(lineFeed_, QLatin1Char('\n'));
    return text;
}

} // namespace zuvo
