/*
 * Groups a sorted listing in three steps that share board positions. The first gives each board a
 * group index, the second gathers chosen positions by group, and the third copies the boards out.
 * Positions refer to the listing the grouping was made from, so the same listing must be passed to
 * the last step.
 */
#include "core/Miro/Listing/MiroSpaceGrouping.h"

#include <map>

namespace zuvo {

MiroSpaceGrouping MiroSpaceGrouping::of(const std::vector<MiroBoardSummary>& newestFirst)
{
    MiroSpaceGrouping grouping;
    grouping.groupOfBoard.reserve(newestFirst.size());
    std::map<QString, std::size_t> indexOfKey;
    for (const MiroBoardSummary& board : newestFirst) {
        const QString key = board.teamName + QLatin1Char('/') + board.spaceID.value_or(QString());
        // A new key stores the index that the push below fills; a known key keeps its first index.
        // The newest board of a group therefore supplies its spaceName.
        auto [found, isNew] = indexOfKey.try_emplace(key, grouping.groups.size());
        if (isNew)
            grouping.groups.push_back(MiroSpaceGroup{key, board.teamName, board.spaceName, {}});
        grouping.groupOfBoard.push_back(found->second);
    }
    return grouping;
}

std::vector<MiroSpaceGrouping::Selection> MiroSpaceGrouping::select(const std::vector<std::size_t>& shown) const
{
    constexpr std::size_t none = ~std::size_t(0);
    // Maps a group to its place in the result, so groups without a shown board are left out. With
    // boards 0, 1, 2 in groups 0, 1, 0, showing 1 and 2 gives group 1 with board 1, then group 0
    // with board 2.
    std::vector<std::size_t> slotOfGroup(groups.size(), none);
    std::vector<Selection> result;
    for (const std::size_t at : shown) {
        const std::size_t group = groupOfBoard[at];
        if (slotOfGroup[group] == none) {
            slotOfGroup[group] = result.size();
            result.push_back(Selection{group, {}});
        }
        result[slotOfGroup[group]].boards.push_back(at);
    }
    return result;
}

std::vector<MiroSpaceGroup> MiroSpaceGrouping::groupsOf(const std::vector<MiroBoardSummary>& listing,
                                                        const std::vector<Selection>& selections) const
{
    std::vector<MiroSpaceGroup> result;
    result.reserve(selections.size());
    for (const Selection& selection : selections) {
        MiroSpaceGroup group = groups[selection.group];
        group.boards.reserve(selection.boards.size());
        for (const std::size_t at : selection.boards)
            group.boards.push_back(listing[at]);
        result.push_back(std::move(group));
    }
    return result;
}

} // namespace zuvo
