/*
 * Measures pasted items by laying them out on a temporary board of their own, and fills in the
 * board id of images that lack one.
 */
#include "core/Document/Editing/MiroPaste.h"

#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/DocumentGeometry.h"
#include "core/Model/Board.h"

namespace zuvo {

Point pasteCentringOffset(const std::vector<BoardItem>& items, double x, double y)
{
    Board pasted;
    pasted.items = items;
    const CanvasLayout layout(pasted);
    Rect box = Rect::null();
    for (const BoardItem& item : items) {
        if (item.parent || item.connector)
            continue;
        if (const auto found = layout.layouts.find(item.id); found != layout.layouts.end())
            box = box.united(rotatedBoundingBox(found->second));
    }
    // The box is still null when no item contributed to it, and then has no centre to measure
    // from.
    if (box.isNull())
        return {0, 0};
    // A box centred on (100, 40) and pasted at (150, 100) gives the offset (50, 60).
    const Point offset{x - box.midX(), y - box.midY()};
    return offset.isFinite() ? offset : Point{0, 0};
}

void fillImageBoardIDs(std::vector<BoardItem>& items, const QString& boardID)
{
    for (BoardItem& item : items)
        if (item.image && item.image->boardID.isEmpty())
            item.image->boardID = boardID;
}

} // namespace zuvo
