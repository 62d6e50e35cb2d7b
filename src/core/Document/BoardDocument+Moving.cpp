// Hit testing, marquee selection and moving of the board document.
#include "core/Document/BoardDocument.h"

#include "core/Document/HitTesting/HitTesting.h"
#include "core/Document/Editing/ItemTree.h"
#include "core/Document/Gestures/MovePlan.h"

namespace zuvo {

// The zuvo:: prefix is needed here and in the queries below: inside the class the bare name finds
// the member, which hides the free function of the same name.
std::int64_t BoardDocument::zOrderKey(std::int64_t id) const { return zuvo::zOrderKey(state(), id); }

std::optional<std::int64_t> BoardDocument::hitTest(Point point, double zoom) const
{
    return zuvo::hitTest(state(), point, zoom);
}

IDSet BoardDocument::itemsInRect(const Rect& rect) const { return zuvo::itemsInRect(state(), rect); }

IDSet BoardDocument::descendants(const IDSet& ids) const { return zuvo::descendants(state(), ids); }

std::vector<std::int64_t> BoardDocument::movableRoots(const IDSet& ids) const
{
    return zuvo::movableRoots(state(), ids);
}

// The whole move goes into the history as one edit, so a single undo takes it back. An empty plan
// or a non-finite result gives false and leaves the board unchanged.
bool BoardDocument::moveItems(const IDSet& ids, bool reparent, Point offset)
{
    return commit(planMove(state(), ids, reparent, offset));
}

} // namespace zuvo
