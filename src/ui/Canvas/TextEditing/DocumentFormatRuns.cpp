/*
 * Flattens a document's blocks and fragments into positions that match its raw text, where each
 * break between blocks takes one position. Runs are gathered in document order by one helper that
 * clips and merges, so callers get no empty or needlessly split run. The single-position lookup
 * follows the same rule for breaks: a break carries the format of the block after it.
 */
#include "ui/Canvas/TextEditing/DocumentFormatRuns.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace zuvo {

namespace {

// Adds characters [start, start + text.size()) in one format, clipped to
// [from, to), to the end of the runs, joining the last run when its format is equal.
void add(std::vector<FormatRun>& runs, int start, const QString& text, const QTextCharFormat& format, int from, int to)
{
    const int begin = std::max(start, from);
    const int end = std::min(start + int(text.size()), to);
    if (begin >= end)
        return;
    const QString part = text.mid(begin - start, end - begin);
    // Equal format is not enough: the run must also end exactly where this part begins, or later
    // positions in it would be wrong.
    if (!runs.empty() && runs.back().format == format && runs.back().start + runs.back().text.size() == begin) {
        runs.back().text += part;
        return;
    }
    runs.push_back({begin, part, format});
}

} // namespace

int documentTextLength(const QTextDocument& document) { return std::max(0, document.characterCount() - 1); }

std::vector<FormatRun> documentFormatRuns(const QTextDocument& document, int from, int to)
{
    const int length = documentTextLength(document);
    if (to < 0 || to > length)
        to = length;
    from = std::max(from, 0);
    std::vector<FormatRun> runs;
    if (from >= to)
        return runs;

    static const QString lineFeed(QChar(u'\n'));
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                add(runs, fragment.position(), fragment.text(), fragment.charFormat(), from, to);
        }
        const QTextBlock next = block.next();
        // Block length includes its separator: "ab" at 0 has length 3, so its line feed sits at 0
        // + 3 - 1 = 2. The last block has no next one and adds none.
        if (next.isValid())
            add(runs, block.position() + block.length() - 1, lineFeed, next.charFormat(), from, to);
    }
    return runs;
}

QTextCharFormat documentCharFormatAt(const QTextDocument& document, int position)
{
    const QTextBlock block = document.findBlock(position);
    if (!block.isValid())
        return document.lastBlock().charFormat();
    if (position == block.position() + block.length() - 1)
        return block.next().isValid() ? block.next().charFormat() : block.charFormat();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(position))
            return fragment.charFormat();
    }
    return block.charFormat();
}

} // namespace zuvo
