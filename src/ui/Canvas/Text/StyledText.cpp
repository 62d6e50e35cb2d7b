/*
 * Cuts, joins and compares styled strings by keeping the format ranges in step with the
 * characters. Lookup and cutting share one binary search over the ranges, so both rely on the
 * order that the append methods preserve by adding at the end.
 */
#include "ui/Canvas/Text/StyledText.h"

#include <algorithm>

namespace zuvo {

namespace {

// The first range that ends after `position` (the ranges are in text order
// and do not overlap, so their ends ascend): a text of many runs is cut in
// logarithmic time.
QList<QTextLayout::FormatRange>::const_iterator firstEndingAfter(const QList<QTextLayout::FormatRange>& formats,
                                                                 qsizetype position)
{
    // A range ending exactly at `position` is passed over: with [0, 3) and [3, 5), position 3
    // finds the second.
    return std::upper_bound(
        formats.begin(), formats.end(), position,
        [](qsizetype p, const QTextLayout::FormatRange& range) { return p < qsizetype(range.start) + range.length; });
}

} // namespace

QTextCharFormat StyledText::formatAt(qsizetype position) const
{
    const auto range = firstEndingAfter(formats, position);
    // The search checks only ends, so a position before the found range's start is ruled out here.
    if (range != formats.end() && position >= range->start)
        return range->format;
    return {};
}

StyledText StyledText::mid(qsizetype start, qsizetype length) const
{
    start = std::clamp<qsizetype>(start, 0, text.size());
    // Limiting the length to what is left also keeps `start + length` from overflowing.
    length = std::clamp<qsizetype>(length, 0, text.size() - start);
    StyledText part;
    part.text = text.mid(start, length);
    part.alignment = alignment;
    part.wordWrap = wordWrap;
    const qsizetype end = start + length;
    // Ranges [0, 4) and [4, 10) cut by mid(2, 5) become {0, 2} and {2, 3}.
    for (auto range = firstEndingAfter(formats, start); range != formats.end() && range->start < end; ++range) {
        const qsizetype from = std::max<qsizetype>(range->start, start);
        const qsizetype to = std::min<qsizetype>(range->start + range->length, end);
        if (from < to)
            part.formats.append({int(from - start), int(to - from), range->format});
    }
    return part;
}

void StyledText::append(const StyledText& other)
{
    // Taken before the text grows, since the added ranges shift by the old length.
    const int offset = int(text.size());
    text.append(other.text);
    for (QTextLayout::FormatRange range : other.formats) {
        range.start += offset;
        formats.append(range);
    }
}

void StyledText::append(const QString& characters, const QTextCharFormat& format)
{
    if (characters.isEmpty())
        return;
    formats.append({int(text.size()), int(characters.size()), format});
    text.append(characters);
}

bool StyledText::operator==(const StyledText& other) const
{
    // Ranges are compared as they are divided, so one format split over two ranges differs from
    // the same format in one.
    return text == other.text && alignment == other.alignment && wordWrap == other.wordWrap && formats == other.formats;
}

} // namespace zuvo
