/*
 * Computes the geometry of a widget from its content alone. make walks the columns from left to
 * right and stacks the cards of each, using layoutCard, whose returned height decides where the
 * next card starts. layoutCard in turn estimates the title's lines and flows the pills in rows
 * beneath it. The widget's height follows from the lowest card, so it is known only after every
 * column is placed.
 */
#include "core/Import/Kanban/KanbanLayout.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace zuvo {

namespace {

constexpr double kMargin = 24;
constexpr double kColumnWidth = 300;
constexpr double kColumnStride = kColumnWidth + kMargin;
constexpr double kFirstCardY = 72;
constexpr double kCardGap = 12;
constexpr double kCardInset = 12;
constexpr double kTextWidth = 276; // card width less the insets; also a pill row's width
constexpr double kLineHeight = 20;
constexpr double kPillHeight = 26;
constexpr double kPillRowStride = 32;
constexpr double kPillGap = 6;
constexpr std::int64_t kCharactersPerLine = 37;

double pillWidth(const QString& label, const KanbanLayout::PillKind& kind)
{
    if (kind.kind == KanbanLayout::PillKind::Case::description)
        return 32;
    // The minimum matters for very short labels: 2 characters come to 32.8 and are widened to 34,
    // while 3 give 40.2.
    return std::max(34.0, 7.4 * static_cast<double>(perceivedCharacterCount(label)) + 18);
}

} // namespace

std::int64_t perceivedCharacterCount(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    std::int64_t count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

std::int64_t KanbanLayout::titleLineCount(const QString& title)
{
    // Starts at 1, so an empty or blank title still takes up a line.
    std::int64_t lines = 1;
    std::int64_t used = 0;
    for (const QString& word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const std::int64_t c = perceivedCharacterCount(word);
        // The extra 1 is the space before the word. With nothing used yet there is no space to
        // count, and the word is placed below.
        if (used > 0 && used + 1 + c <= kCharactersPerLine) {
            used += 1 + c;
            continue;
        }
        if (used > 0)
            ++lines;
        if (c >= kCharactersPerLine + 1) {
            // A word too long for a line is broken across several. For 80 characters k is 2,
            // adding two lines and leaving 6 on the last. Subtracting 1 first keeps an exact fit
            // from opening an empty line: 74 gives k = 1 and a full last line of 37.
            const std::int64_t k = (c - 1) / kCharactersPerLine;
            lines += k;
            used = c - kCharactersPerLine * k;
        } else {
            used = c;
        }
    }
    return lines;
}

std::vector<std::pair<QString, KanbanLayout::PillKind>> KanbanLayout::pills(const KanbanContent::Card& card)
{
    std::vector<std::pair<QString, PillKind>> result;
    result.reserve(card.tags.size() + 4);
    if (card.hasDescription)
        result.emplace_back(QString(), PillKind::description());
    if (card.date)
        result.emplace_back(*card.date, PillKind::date());
    for (const QString& tag : card.tags)
        result.emplace_back(tag, PillKind::tag());
    if (card.priority)
        result.emplace_back(*card.priority, PillKind::priority(*card.priority));
    if (card.team)
        result.emplace_back(*card.team, PillKind::team());
    return result;
}

KanbanLayout::Card KanbanLayout::layoutCard(const KanbanContent::Card& card, double x, double y)
{
    Card result;
    result.title = card.title;
    result.titleLines = titleLineCount(card.title);
    result.titleRect = Rect(x + kCardInset, y + kCardInset, kTextWidth,
                            kLineHeight * static_cast<double>(result.titleLines));

    double rowX = 0;
    double row = 0;
    double bottom = result.titleRect.maxY();
    // The loop owns the list that pills returns, so label and kind can be moved out of it, but
    // only after pillWidth has read them.
    for (auto& [label, kind] : pills(card)) {
        const double w = pillWidth(label, kind);
        // Two pills of 140 do not share a row, since 146 + 140 exceeds 276. The first test lets an
        // overlong pill stay at the start of its row instead of leaving an empty row above it.
        if (rowX > 0 && rowX + w > kTextWidth) {
            rowX = 0;
            row += 1;
        }
        Rect rect(x + kCardInset + rowX, result.titleRect.maxY() + 10 + kPillRowStride * row, std::min(w, kTextWidth),
                  kPillHeight);
        rowX += w + kPillGap;                   // the natural width, even when the drawn one was cut
        bottom = std::max(bottom, rect.maxY()); // pills always lie below the title
        result.pills.push_back(Pill{std::move(label), std::move(kind), rect});
    }
    // A card with one title line and no pills is 12 + 20 + 18 = 50 high; one row of pills makes it
    // 86.
    result.rect = Rect(x, y, kColumnWidth, bottom + 18 - y);
    return result;
}

KanbanLayout KanbanLayout::make(const KanbanContent& widget)
{
    KanbanLayout layout;
    const std::size_t n = widget.columns.size();
    layout.columns.reserve(n);
    // Starting at the first card's top gives columns without cards a height of 72 + 24 = 96, the
    // same as a widget with no columns.
    double lowest = kFirstCardY;
    for (std::size_t i = 0; i < n; ++i) {
        const KanbanContent::Column& source = widget.columns[i];
        Column column;
        column.title = source.title;
        column.index = static_cast<std::int64_t>(i);
        const double x = kMargin + kColumnStride * static_cast<double>(i);
        double y = kFirstCardY;
        column.cards.reserve(source.cards.size());
        for (const auto& card : source.cards) {
            column.cards.push_back(layoutCard(card, x, y));
            // A card of height 50 at y = 72 ends at 122, so the next one starts at 134.
            y = column.cards.back().rect.maxY() + kCardGap;
        }
        if (!column.cards.empty())
            lowest = std::max(lowest, column.cards.back().rect.maxY());
        const double chipWidth = std::max(56.0, 8.6 * static_cast<double>(perceivedCharacterCount(source.title)) + 26);
        column.chipRect = Rect(x, 30, chipWidth, 28);
        column.countOrigin = Point{x + chipWidth + 12, 30};
        layout.columns.push_back(std::move(column));
    }
    // No columns count as one for the width, giving 348 rather than a value too small for a
    // column. Two columns give 600 + 24 + 48 = 672.
    const double m = static_cast<double>(std::max<std::size_t>(n, 1));
    layout.size.width = kColumnWidth * m + kMargin * (m - 1) + 2 * kMargin;
    layout.size.height = n > 0 ? lowest + kMargin : 96;
    return layout;
}

} // namespace zuvo
