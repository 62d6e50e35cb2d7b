#include "core/Miro/Listing/MiroSpaceGroup.h"

#include <algorithm>
#include <map>

namespace zuvo {

std::vector<MiroSpaceGroup> MiroSpaceGroup::groups(std::vector<MiroBoardSummary> boards)
{
    // Sort positions rather than the nine-field summaries themselves.
    std::vector<std::size_t> order(boards.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&boards](std::size_t a, std::size_t b) {
        return MiroBoardSummary::newestFirst(boards[a], boards[b]);
    });
    std::vector<MiroBoardSummary> sorted;
    sorted.reserve(boards.size());
    for (const std::size_t index : order)
        sorted.push_back(std::move(boards[index]));
    return groupsOfSorted(std::move(sorted));
}

std::vector<MiroSpaceGroup> MiroSpaceGroup::groupsOfSorted(std::vector<MiroBoardSummary> boards)
{
    std::vector<MiroSpaceGroup> result;
    std::map<QString, std::size_t> indexOfKey;
    for (MiroBoardSummary& board : boards) {
        const QString key = board.teamName + QLatin1Char('/') + board.spaceID.value_or(QString());
        auto [found, isNew] = indexOfKey.try_emplace(key, result.size());
        if (isNew)
            result.push_back(MiroSpaceGroup{key, board.teamName, board.spaceName, {}});
        result[found->second].boards.push_back(std::move(board));
    }
    return result;
}

} // namespace zuvo
