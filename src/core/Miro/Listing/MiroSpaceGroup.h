#pragma once
// The listed boards of one team and space, newest first, and the grouping of a
// listing into such groups in the order of each group's newest board.
#include "core/Miro/Listing/MiroBoardSummary.h"

#include <QString>

#include <optional>
#include <vector>

namespace zuvo {

struct MiroSpaceGroup {
    QString id; // teamName + "/" + spaceID (empty without a space)
    QString teamName;
    std::optional<QString> spaceName;
    std::vector<MiroBoardSummary> boards;

    bool operator==(const MiroSpaceGroup&) const = default;

    static std::vector<MiroSpaceGroup> groups(std::vector<MiroBoardSummary> boards);
    // The same for boards already sorted newest first (no sort again).
    static std::vector<MiroSpaceGroup> groupsOfSorted(std::vector<MiroBoardSummary> newestFirst);
};

} // namespace zuvo
