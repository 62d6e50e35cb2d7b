// The kanban overview's columns: the sticky notes by frame or by colour.
#include "core/BoardWindow/Overview/OverviewDerivation.h"
#include "core/BoardWindow/Overview/OverviewSortComparator.h"
#include "core/Document/Search/BoardSearch.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace zuvo {

bool compareFramePosition(std::int64_t a, std::int64_t b, const LayoutMap& layouts)
{
    const bool aPlaced = layouts.find(a) != layouts.end();
    const bool bPlaced = layouts.find(b) != layouts.end();
    // Exactly one frame has a layout, and that one goes first.
    if (aPlaced != bPlaced)
        return aPlaced;
    if (aPlaced)
        return readsBefore(SearchMatch{a, boundingTopLeft(a, layouts)}, SearchMatch{b, boundingTopLeft(b, layouts)});
    // Neither frame has a layout. Without the id as a tie-break the two would compare equal, and
    // the std::sort in buildFrameColumns could leave them in either order.
    return a < b;
}

std::vector<KanbanColumn> buildFrameColumns(const std::vector<BoardOverviewItem>& notes, const LayoutMap& layouts)
{
    // Maps a frame id to its index in both frameIDs and groups, which grow together and must stay
    // parallel.
    std::unordered_map<std::int64_t, std::size_t> groupOf;
    std::vector<std::int64_t> frameIDs;
    std::vector<std::vector<BoardOverviewItem>> groups;
    std::vector<BoardOverviewItem> unframed;
    for (const BoardOverviewItem& note : notes) {
        if (!note.frameID) {
            unframed.push_back(note);
            continue;
        }
        // groups.size() is the index a new group is about to take; try_emplace ignores it for a
        // known id. Notes in frames 7, 9, 7 land in groups 0, 1, 0.
        auto [it, inserted] = groupOf.try_emplace(*note.frameID, groups.size());
        if (inserted) {
            frameIDs.push_back(*note.frameID);
            groups.emplace_back();
        }
        groups[it->second].push_back(note);
    }

    // Indexes are sorted instead of the groups, so that frameIDs and groups keep matching
    // positions.
    std::vector<std::size_t> order(groups.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return compareFramePosition(frameIDs[a], frameIDs[b], layouts); });

    std::vector<KanbanColumn> columns;
    columns.reserve(groups.size() + 1);
    for (std::size_t i : order) {
        KanbanColumn column;
        column.id = QStringLiteral("frame-") + QString::number(frameIDs[i]);
        // front() is valid because a group is created only when a note is about to join it; a
        // frame without notes therefore gets no column. The title has to be read before the cards
        // are moved out.
        column.title = groups[i].front().frame;
        column.cards = std::move(groups[i]);
        columns.push_back(std::move(column));
    }
    if (!unframed.empty())
        columns.push_back(
            {QStringLiteral("frame-none"), QStringLiteral("No frame"), std::nullopt, std::move(unframed)});
    return columns;
}

std::vector<std::pair<QString, std::vector<BoardOverviewItem>>>
groupByColorName(const std::vector<BoardOverviewItem>& notes)
{
    std::vector<std::pair<QString, std::vector<BoardOverviewItem>>> groups;
    QHash<QString, std::size_t> groupOf;
    for (const BoardOverviewItem& note : notes) {
        auto it = groupOf.find(note.colorName);
        if (it == groupOf.end()) {
            // The size is taken before the push_back below, so it is the new group's index.
            it = groupOf.insert(note.colorName, groups.size());
            groups.push_back({note.colorName, {}});
        }
        groups[*it].second.push_back(note);
    }
    return groups;
}

std::vector<KanbanColumn> buildColorColumns(std::vector<std::pair<QString, std::vector<BoardOverviewItem>>> groups)
{
    std::vector<KanbanColumn> columns;
    columns.reserve(groups.size());
    for (auto& [name, cards] : groups) {
        KanbanColumn column;
        column.id = QStringLiteral("color-") + name;
        column.title = name;
        // Cards share a name here, not necessarily the same exact colour, so the first card's
        // colour stands for the whole column. It is read before the cards are moved away.
        column.color = cards.empty() ? std::nullopt : cards.front().color;
        column.cards = std::move(cards);
        columns.push_back(std::move(column));
    }
    return columns;
}

std::vector<KanbanColumn> buildKanbanColumns(const std::vector<BoardOverviewItem>& items, KanbanGrouping grouping,
                                             const LayoutMap& layouts)
{
    // Filtering keeps the order of the items, so each column's cards end up in that order too.
    std::vector<BoardOverviewItem> notes;
    for (const BoardOverviewItem& item : items)
        if (item.type == BoardItemType::sticker)
            notes.push_back(item);
    if (grouping == KanbanGrouping::frame)
        return buildFrameColumns(notes, layouts);

    std::vector<KanbanColumn> columns = buildColorColumns(groupByColorName(notes));
    // The fullest column comes first and equal sizes go by title: Red 2, Yellow 5, Blue 2 becomes
    // Yellow, Blue, Red. Titles that also compare equal keep their order of first appearance.
    std::stable_sort(columns.begin(), columns.end(), [](const KanbanColumn& a, const KanbanColumn& b) {
        if (a.cards.size() != b.cards.size())
            return a.cards.size() > b.cards.size();
        return compareUnicodeScalars(a.title, b.title) < 0;
    });
    return columns;
}

} // namespace zuvo
