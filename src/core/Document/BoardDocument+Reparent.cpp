// Where dropped items belong, and moving re-parented items to the top.
#include "core/Document/BoardDocument.h"

#include "core/Document/Editing/Reparenting.h"

namespace zuvo {

std::optional<ReparentTarget> BoardDocument::reparentTarget(const BoardItem& item, const IDSet& excluded,
                                                            Point point) const
{
    return zuvo::reparentTarget(state(), item, excluded, point);
}

void BoardDocument::reparentMoved(const std::vector<BoardItem>& moved, BoardEdit& edit) const
{
    zuvo::reparentMoved(state(), moved, edit);
}

} // namespace zuvo
