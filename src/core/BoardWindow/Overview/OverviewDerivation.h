#pragma once
// How the overviews summarise a board: the listed items in reading order and
// the kanban columns built from them. Pure functions of their inputs; hostile
// data (parent cycles, missing parents, coordinates that are not numbers) gives
// a result and never a hang.
#include "core/BoardWindow/Overview/BoardOverviewItem.h"
#include "core/BoardWindow/Overview/KanbanColumn.h"
#include "core/BoardWindow/Overview/KanbanGrouping.h"
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Model/Board.h"
#include "core/Model/Geometry/Point.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace zuvo {

// Every sticky note, shape and text item with text, in reading order: by the
// top, then the left edge of its rotated box, then id; items without a layout last.
std::vector<BoardOverviewItem> buildOverviewItems(const Board& board, const LayoutMap& layouts);

// The nearest ancestor of kind "frame", walking parent ids from the item's
// parent; none when an id has no item, an ancestor has no parent or an id
// recurs (the item's own id included).
const BoardItem* containingFrame(const BoardItem& item, const ItemMap& itemsByID);

// The frame's plain text, trimmed; "Untitled frame" when that is empty.
QString frameTitle(const BoardItem& frame);

// Top-left corner of the axis-aligned box around the item's rotated box; the
// greatest finite double for both coordinates without a layout.
Point boundingTopLeft(std::int64_t id, const LayoutMap& layouts);

// The sticky notes of `items` grouped into columns.
std::vector<KanbanColumn> buildKanbanColumns(const std::vector<BoardOverviewItem>& items, KanbanGrouping grouping,
                                             const LayoutMap& layouts);
// One column per frame in frame position order, then "No frame".
std::vector<KanbanColumn> buildFrameColumns(const std::vector<BoardOverviewItem>& notes, const LayoutMap& layouts);
// True when frame `a` goes before frame `b`: top, then left, then id; frames
// without a layout after all others.
bool compareFramePosition(std::int64_t a, std::int64_t b, const LayoutMap& layouts);
// The notes grouped by colour name in order of first appearance, each group in order.
std::vector<std::pair<QString, std::vector<BoardOverviewItem>>>
groupByColorName(const std::vector<BoardOverviewItem>& notes);
// One column per group, in the groups' order.
std::vector<KanbanColumn> buildColorColumns(std::vector<std::pair<QString, std::vector<BoardOverviewItem>>> groups);

} // namespace zuvo
