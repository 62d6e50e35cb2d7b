/*
 * Puts the boards in newest-first order and hands them to MiroSpaceGrouping, which works out the
 * groups and copies the boards into them. Selecting every position turns the general selection
 * into a grouping of the whole listing.
 */
#include "core/Miro/Listing/MiroSpaceGroup.h"

#include "core/Miro/Listing/MiroSpaceGrouping.h"

#include <algorithm>

namespace zuvo {

std::vector<MiroSpaceGroup> MiroSpaceGroup::groups(std::vector<MiroBoardSummary> boards)
{
    // Sort positions rather than the nine-field summaries themselves.
    std::vector<std::size_t> order(boards.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&boards](std::size_t a, std::size_t b) { return MiroBoardSummary::newestFirst(boards[a], boards[b]); });
    std::vector<MiroBoardSummary> sorted;
    sorted.reserve(boards.size());
    // Each position occurs once in order, so no board is read after it was moved from.
    for (const std::size_t index : order)
        sorted.push_back(std::move(boards[index]));
    return groupsOfSorted(std::move(sorted));
}

std::vector<MiroSpaceGroup> MiroSpaceGroup::groupsOfSorted(std::vector<MiroBoardSummary> boards)
{
    std::vector<std::size_t> all(boards.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    const MiroSpaceGrouping grouping = MiroSpaceGrouping::of(boards);
    return grouping.groupsOf(boards, grouping.select(all));
}

} // namespace zuvo
