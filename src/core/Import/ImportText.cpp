/*
 * Trims and measures text for the readers. Both trimming functions share one loop and differ in
 * the predicate they pass. The grapheme functions first try a cheap scan, where code units and
 * graphemes are the same, and otherwise walk the boundaries with Qt's finder.
 */
#include "core/Import/ImportText.h"

#include <QTextBoundaryFinder>

namespace zuvo {

namespace {

// Below U+0300 every code unit is a grapheme of its own, except a carriage
// return followed by a line feed; most table text never needs the full scan.
bool isSimpleText(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x300 || c == QLatin1Char('\r'))
            return false;
    return true;
}

template <typename Trimmed> QString strippedOf(QStringView text, Trimmed isTrimmed)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The bound stops a text made up of trimmed characters alone: two blanks end with begin and
    // end at 2, which gives an empty string.
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

} // namespace

bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char(' ') || c.category() == QChar::Separator_Space;
}

QString strippedOfSpacesAndTabs(QStringView text) { return strippedOf(text, isSpaceOrTab); }

QString trimmedPathText(QStringView text)
{
    // Dots and blanks are trimmed in one pass, so a mixed run such as ". ." goes completely.
    return strippedOf(text, [](QChar c) { return c == QLatin1Char('.') || isSpaceOrTab(c); });
}

qsizetype graphemeCount(QStringView text)
{
    if (isSimpleText(text))
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

qsizetype graphemePrefixLength(QStringView text, qsizetype count)
{
    if (count <= 0)
        return 0;
    if (isSimpleText(text))
        return std::min(count, text.size());
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype taken = 0;
    qsizetype position = 0;
    while (taken < count) {
        const qsizetype next = finder.toNextBoundary();
        // The text has fewer graphemes than asked for, so position already covers all of it.
        if (next == -1)
            break;
        position = next;
        ++taken;
    }
    // A length in code units: "e", U+0301, "x" with a count of 1 gives 2, so the mark stays with
    // its letter.
    return position;
}

QString graphemePrefix(const QString& text, qsizetype count) { return text.left(graphemePrefixLength(text, count)); }

} // namespace zuvo
