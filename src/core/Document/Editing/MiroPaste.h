#pragma once
// Placing content pasted from Miro: the offset that centres the pasted items'
// overall box on the paste point, and the board id their images download from.
#include "core/Model/BoardItem.h"
#include "core/Model/Geometry/Point.h"

#include <QString>

#include <vector>

namespace zuvo {

// The offset that moves the centre of the union of the rotated boxes of the
// top-level, non-connector items (laid out on their own) onto (x, y); (0, 0)
// when none of them is placed or the box is not finite.
Point pasteCentringOffset(const std::vector<BoardItem>& items, double x, double y);

// Gives every image without a board id the board the content was copied from.
void fillImageBoardIDs(std::vector<BoardItem>& items, const QString& boardID);

} // namespace zuvo
