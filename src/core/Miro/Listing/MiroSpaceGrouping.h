#pragma once
// The grouping of a listing sorted newest first, worked out once: the groups
// (without their boards) in the order of each group's newest board, and each
// board's group. Any selection of the boards then groups in one pass, with no
// group keys built or compared and no board copied.
#include "core/Miro/Listing/MiroSpaceGroup.h"

#include <cstddef>
#include <vector>

namespace zuvo {

struct MiroSpaceGrouping {
    // Some boards of one group: positions in `groups` and in the listing.
    struct Selection {
        std::size_t group;
        std::vector<std::size_t> boards;
    };

    std::vector<MiroSpaceGroup> groups;    // boards left empty
    std::vector<std::size_t> groupOfBoard; // by position in the listing

    static MiroSpaceGrouping of(const std::vector<MiroBoardSummary>& newestFirst);

    // The listed boards at `shown` (ascending positions) by group, each
    // group's in that order, the groups in the order of each one's first.
    std::vector<Selection> select(const std::vector<std::size_t>& shown) const;
    // The same as groups holding copies of their boards.
    std::vector<MiroSpaceGroup> groupsOf(const std::vector<MiroBoardSummary>& listing,
                                         const std::vector<Selection>& selections) const;
};

} // namespace zuvo
