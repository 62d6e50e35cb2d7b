/*
 * Measures text in whole characters, so that a run found at either end never splits a letter from
 * its marks. The length functions walk from boundary to boundary with Characters and put the first
 * code point of each character to the given test; the predicates at the end suit that test.
 * Results are counts of UTF-16 code units.
 */
#include "core/Model/RichText/RichText+Characters.h"

#include "core/Model/RichText/CharacterBoundaries.h"

#include <QChar>
#include <QString>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <optional>

namespace zuvo::richtext {

namespace {

// Two code units below U+0300 are two characters (but CR LF), so most text
// needs no grapheme scan.
bool isBoundaryBetweenSimple(QStringView text, qsizetype index)
{
    // Looks at the units on both sides of index, so index must lie from 1 to size - 1. A carriage
    // return is left to the full scan, whatever follows it.
    return text[index - 1].unicode() < 0x300 && text[index].unicode() < 0x300 && text[index - 1] != u'\r';
}

// Character boundaries of one text, scanned only where the quick test cannot tell.
class Characters {
public:
    explicit Characters(QStringView text) : text_(text) {}

    // Moves forward even when the finder reports no boundary, by going to the end, so loops over
    // it finish. For "e" and U+0301, next(0) is 2.
    qsizetype next(qsizetype index)
    {
        if (index + 1 >= text_.size())
            return text_.size();
        if (isBoundaryBetweenSimple(text_, index + 1))
            return index + 1;
        finder().setPosition(index);
        const qsizetype next = finder().toNextBoundary();
        return next > index ? next : text_.size();
    }

    qsizetype previous(qsizetype index)
    {
        if (index <= 1)
            return 0;
        // Tests the boundary at index - 1, which is where the character ending at index starts if
        // it is a single unit.
        if (isBoundaryBetweenSimple(text_, index - 1))
            return index - 1;
        finder().setPosition(index);
        const qsizetype previous = finder().toPreviousBoundary();
        return previous >= 0 && previous < index ? previous : 0;
    }

private:
    // Made on first use, so simple text needs neither the copy nor a finder. Positions in the copy
    // equal those in text_.
    QTextBoundaryFinder& finder()
    {
        if (!finder_) {
            copy_ = text_.toString();
            finder_.emplace(QTextBoundaryFinder::Grapheme, copy_);
        }
        return *finder_;
    }

    QStringView text_;
    QString copy_;
    std::optional<QTextBoundaryFinder> finder_;
};

} // namespace

qsizetype characterLength(QStringView text, qsizetype index)
{
    if (index >= text.size())
        return 0;
    return Characters(text).next(index) - index;
}

// A character counts whole by its first code point: a space with a combining mark adds 2 when the
// test accepts the space.
qsizetype leadingLength(QStringView text, const CharacterTest& test)
{
    Characters characters(text);
    qsizetype at = 0;
    while (at < text.size() && test(codePointAt(text, at)))
        at = characters.next(at);
    return at;
}

// For "a", a space and a tab under isInlineSpace, end goes 3, 2, 1 and stops at the letter, giving
// 3 - 1 = 2.
qsizetype trailingLength(QStringView text, const CharacterTest& test)
{
    Characters characters(text);
    qsizetype end = text.size();
    while (end > 0) {
        const qsizetype start = characters.previous(end);
        if (!test(codePointAt(text, start)))
            break;
        end = start;
    }
    return text.size() - end;
}

bool isWhitespace(char32_t codePoint) { return QChar::isSpace(codePoint); }

// Takes in the no-break space but not line breaks, which isWhitespace accepts.
bool isInlineSpace(char32_t codePoint)
{
    return codePoint == U'\t' || QChar::category(codePoint) == QChar::Separator_Space;
}

// Wider than the decimal digits: fractions such as ½ and Roman numeral characters count too.
bool isNumeric(char32_t codePoint)
{
    return u_getIntPropertyValue(static_cast<UChar32>(codePoint), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

} // namespace zuvo::richtext
