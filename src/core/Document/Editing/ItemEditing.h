#pragma once
// The plans behind the keyboard and menu editing of a board: Tab cycling,
// deleting with contents and attached connectors, copying to the internal
// clipboard, inserting copies as new items and replacing an item's text.
#include "core/Document/History/BoardEdit.h"
#include "core/Document/Layout/BoardState.h"
#include "core/Model/BoardItem.h"
#include "core/Model/Geometry/Point.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zuvo {

// Not a connector, and placed by the layout.
bool isSelectable(const BoardState& state, const BoardItem& item);
// The id Tab (or Shift-Tab) selects next, in list order, wrapping; none when no
// item is selectable.
std::optional<std::int64_t> nextSelectableID(const BoardState& state, const IDSet& selection, bool backwards);

// How a connector fares when the doomed items go.
struct ConnectorDetachment {
    enum class Outcome { unchanged, changed, removed };
    Outcome outcome = Outcome::unchanged;
    Connector connector; // the new connector when changed
};
// An end attached to a doomed item becomes a free end where it is drawn now;
// a connector that loses both ends is removed with them.
ConnectorDetachment detachConnector(const BoardState& state, const Connector& connector, const IDSet& doomed);

// Removes the selected items with everything inside them; detaches or removes
// the connectors attached to them. Empty when nothing of the selection exists.
BoardEdit planDeletion(const BoardState& state, const IDSet& selection);

// The clipboard content for the selection: the movable roots with their
// contents and the connectors joining two copied items, in list order; copied
// items inside a frame that is not copied become top-level items at their
// centre. Empty when the selection has no movable root.
std::vector<BoardItem> copiedItems(const BoardState& state, const IDSet& selection);

struct InsertionPlan {
    BoardEdit edit;
    IDSet selection; // the inserted top-level items that are not connectors
};
// Copies of the items as new items with ids from the board's next id up, parents
// and connector ends re-pointed inside the set, top-level items moved by the
// offset. An item whose parent stays behind becomes a top-level item where it
// was drawn, and a connector end on an item left behind a free end where it
// was drawn (both moved by the offset). Items holding a non-finite number are
// left out. None when the ids would leave the 64-bit range.
std::optional<InsertionPlan> planInsertion(const BoardState& state, const std::vector<BoardItem>& items, Point offset,
                                           const std::function<QString()>& makeMiroID);

// The edit that gives the item the new HTML text; none when the board does not
// hold the id or the text reads as the same runs as the current one.
std::optional<BoardEdit> planSetText(const BoardState& state, std::int64_t id, const QString& html);

} // namespace zuvo
