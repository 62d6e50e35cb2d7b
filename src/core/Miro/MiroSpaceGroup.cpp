/*
 * Sorts the boards newest first and files each under its team and space in one pass, so groups
 * appear in the order of their newest board.
 */
#include "core/Miro/MiroSpaceGroup.h"

#include <algorithm>
#include <map>

namespace zuvo {

std::vector<MiroSpaceGroup> MiroSpaceGroup::groups(std::vector<MiroBoardSummary> boards)
{
    std::sort(boards.begin(), boards.end(), &MiroBoardSummary::newestFirst);
    std::vector<MiroSpaceGroup> result;
    std::map<QString, std::size_t> indexOfKey;
    for (MiroBoardSummary& board : boards) {
        const QString key = board.teamName + QLatin1Char('/') + board.spaceID.value_or(QString());
        auto [found, isNew] = indexOfKey.try_emplace(key, result.size());
        if (isNew)
            result.push_back(MiroSpaceGroup{key, board.teamName, board.spaceName, {}});
        // Moving comes last, after the key and any new group have copied their texts.
        result[found->second].boards.push_back(std::move(board));
    }
    return result;
}

} // namespace zuvo
