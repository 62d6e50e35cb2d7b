/*
 * Follows a change to a few items in stages that depend on each other: check the replaced items
 * against the remembered structure, place the topmost ones and their descendants, then route the
 * connectors that the change touches. Routing comes last because paths are computed from the
 * layouts that placing has just written. The remembered maps of parents, children and attachments
 * are built on the first update and reused until a refusal or a reset drops them. Each refusal
 * clears that structure as it returns false, so the next update reads the board anew.
 */
#include "core/Document/Layout/LiveGeometry.h"

#include "core/Document/Layout/DocumentGeometry.h"
#include "core/Document/Layout/ItemFacts.h"
#include "core/Document/Layout/ItemPlacement.h"

#include <algorithm>
#include <deque>

namespace zuvo {

namespace {

// Ids may repeat on a board, and the index keeps one position per id. An item at another position
// is a duplicate that lookups by id never reach.
bool isFirst(const ItemIndex& indexByID, std::int64_t id, std::size_t position)
{
    const auto found = indexByID.find(id);
    return found != indexByID.end() && found->second == position;
}

// The line kind exactly as the layout build reads it for a connector.
ConnectorLineKind lineKindOf(const BoardItem& connector)
{
    ItemFacts facts;
    readStyleFacts(connector, ItemKind::other, facts);
    return facts.lineKind;
}

// Adds the id to the list kept in board order of the ids' items.
void insertInBoardOrder(std::vector<std::int64_t>& list, std::int64_t id, const ItemIndex& indexByID)
{
    // Both this id and the ids already listed must be in the index, since the lookups are
    // dereferenced unchecked. With listed items at positions 2 and 7, an item at position 5 goes
    // between them. An id already in the list would be inserted again, so callers take it out
    // first.
    const std::size_t position = indexByID.find(id)->second;
    const auto at = std::lower_bound(list.begin(), list.end(), position, [&](std::int64_t other, std::size_t p) {
        return indexByID.find(other)->second < p;
    });
    list.insert(at, id);
}

void eraseFrom(IDMap<std::vector<std::int64_t>>& lists, std::int64_t key, std::int64_t id)
{
    const auto found = lists.find(key);
    if (found == lists.end())
        return;
    std::erase(found->second, id);
    // Dropping an emptied list leaves only keys that still have connectors; a later insertion
    // creates the list again.
    if (found->second.empty())
        lists.erase(key);
}

// The items a connector's attachments are listed under: its start, and its end
// when that is another item.
template <class F> void forEachAttachment(const Connector& connector, F&& f)
{
    const auto& start = connector.start.attachedItem;
    const auto& end = connector.end.attachedItem;
    if (start)
        f(*start);
    if (end && end != start)
        f(*end);
}

} // namespace

bool LiveGeometry::update(const Board& board, const ItemIndex& indexByID, const std::vector<std::int64_t>& replaced,
                          CanvasLayout& layout, CullingIndex& culling)
{
    if (!built_)
        build(board, indexByID);
    // Cleared before the checks, so a refused update reports zero placed and zero routed.
    counts_ = {};
    std::vector<std::int64_t> connectors;
    for (const std::int64_t id : replaced) {
        const auto position = indexByID.find(id);
        const auto shape = shapes_.find(id);
        if (position == indexByID.end() || shape == shapes_.end())
            return built_ = false;
        const BoardItem& item = board.items[position->second];
        // A new parent or a switch between connector and plain item would make the entries in
        // children_ wrong, and nothing here moves them.
        if (item.connector.has_value() != shape->second.isConnector || item.parent != shape->second.parent)
            return built_ = false;
        if (!item.connector)
            continue;
        // A connector that is another item's parent is placed as an item too.
        if (layout.layouts.contains(id) || children_.contains(id))
            return built_ = false;
        const Ends ends = endsOf(item);
        // The old ends must come from the remembered shape, because the board already holds the
        // replaced connector. Detaching before attaching keeps an end that did not change from
        // being listed twice.
        if (!(ends == shape->second.ends)) {
            detach(id, shape->second.ends);
            attach(id, ends, indexByID);
            shape->second.ends = ends;
        }
        connectors.push_back(id);
    }
    const auto top = roots(board, indexByID, replaced);
    std::vector<std::int64_t> placed;
    if (!top || !placeAgain(board, indexByID, *top, layout, culling, placed))
        return built_ = false;
    // Connectors that were not replaced still need a new path when an item at one of their ends
    // was placed again.
    for (const std::int64_t id : placed)
        if (const auto found = attached_.find(id); found != attached_.end())
            connectors.insert(connectors.end(), found->second.begin(), found->second.end());
    // A connector can be collected several times: if it joins items 3 and 5 and both moved, it is
    // found under each. Removing repeats routes it once and keeps the routed count right.
    std::sort(connectors.begin(), connectors.end());
    connectors.erase(std::unique(connectors.begin(), connectors.end()), connectors.end());
    if (!routeAgain(board, indexByID, connectors, layout, culling))
        return built_ = false;
    counts_ = {placed.size(), connectors.size()};
    return true;
}

void LiveGeometry::build(const Board& board, const ItemIndex& indexByID)
{
    shapes_.clear();
    children_.clear();
    attached_.clear();
    shapes_.reserve(board.items.size());
    for (std::size_t i = 0; i < board.items.size(); ++i) {
        const BoardItem& item = board.items[i];
        if (!isFirst(indexByID, item.id, i))
            continue; // every lookup by id finds the first item with it
        const Ends ends = endsOf(item);
        shapes_.try_emplace(item.id, Shape{item.parent, item.connector.has_value(), ends});
        // Connectors are placed only as parents, never as children.
        if (item.parent && !item.connector)
            children_[*item.parent].push_back(item.id);
        if (item.connector)
            attach(item.id, ends, indexByID);
    }
    built_ = true;
}

LiveGeometry::Ends LiveGeometry::endsOf(const BoardItem& item)
{
    if (!item.connector)
        return {};
    return {item.connector->start.attachedItem, item.connector->end.attachedItem};
}

void LiveGeometry::attach(std::int64_t connector, const Ends& ends, const ItemIndex& indexByID)
{
    if (ends.start)
        insertInBoardOrder(attached_[*ends.start], connector, indexByID);
    // Comparing the optionals covers a missing start too: no start and end 4 lists the connector
    // under 4, while start 4 and end 4 lists it there once.
    if (ends.end && ends.end != ends.start)
        insertInBoardOrder(attached_[*ends.end], connector, indexByID);
}

void LiveGeometry::detach(std::int64_t connector, const Ends& ends)
{
    if (ends.start)
        eraseFrom(attached_, *ends.start, connector);
    if (ends.end && ends.end != ends.start)
        eraseFrom(attached_, *ends.end, connector);
}

std::optional<std::vector<std::int64_t>> LiveGeometry::roots(const Board& board, const ItemIndex& indexByID,
                                                             const std::vector<std::int64_t>& replaced) const
{
    const ItemIDSet all(replaced.begin(), replaced.end());
    std::vector<std::int64_t> result;
    for (const std::int64_t id : replaced) {
        if (board.items[indexByID.find(id)->second].connector)
            continue;
        // Walk up the parent chain; a walk longer than the board is a cycle.
        bool inside = false;
        std::optional<std::int64_t> parent = shapes_.find(id)->second.parent;
        for (std::size_t steps = 0; parent && !inside; ++steps) {
            // Meeting the starting id again proves a cycle through it. The step limit catches a
            // cycle higher up that never returns to this id.
            if (*parent == id || steps > shapes_.size())
                return std::nullopt;
            // If plain items 1 and 3 are replaced and 3 lies in 2, which lies in 1, the walk from
            // 3 stops at 1. Only 1 becomes a root, and placeAgain reaches 3 by descending from it.
            inside = all.contains(*parent);
            const auto shape = shapes_.find(*parent);
            parent = shape == shapes_.end() ? std::nullopt : shape->second.parent;
        }
        if (!inside)
            result.push_back(id);
    }
    // An id given twice in the replaced list must yield one root, or placeAgain would meet it a
    // second time and report a cycle.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

bool LiveGeometry::placeAgain(const Board& board, const ItemIndex& indexByID, const std::vector<std::int64_t>& roots,
                              CanvasLayout& layout, CullingIndex& culling, std::vector<std::int64_t>& placed) const
{
    // Parents before children, so that each item is placed in its parent's new layout.
    std::deque<std::int64_t> queue(roots.begin(), roots.end());
    ItemIDSet seen;
    // The cache is keyed by item address, so it lives for this pass only, while the board's items
    // stay put.
    GridTableCache grids;
    while (!queue.empty()) {
        const std::int64_t id = queue.front();
        queue.pop_front();
        if (!seen.insert(id).second)
            return false; // reached twice: the parents form a cycle
        const BoardItem& item = board.items[indexByID.find(id)->second];
        const BoardItem* parentItem = nullptr;
        const ItemLayout* parentLayout = nullptr;
        if (item.parent) {
            // A parent id that is not on the board leaves both pointers null, and the item is
            // placed without a parent. A parent that exists but has no layout is refused.
            if (const auto found = indexByID.find(*item.parent); found != indexByID.end()) {
                parentItem = &board.items[found->second];
                const auto parent = layout.layouts.find(*item.parent);
                if (parent == layout.layouts.end())
                    return false;
                parentLayout = &parent->second;
            }
        }
        const auto current = layout.layouts.find(id);
        if (current == layout.layouts.end())
            return false;
        const auto next = placeItem(item, readItemFacts(item), parentLayout, parentItem, grids);
        if (!next)
            return false;
        // Overwritten in place before the children are queued, so their parent lookup finds the
        // new layout.
        current->second = *next;
        culling.update(id, rotatedBoundingBox(*next));
        placed.push_back(id);
        if (const auto inside = children_.find(id); inside != children_.end())
            queue.insert(queue.end(), inside->second.begin(), inside->second.end());
    }
    return true;
}

bool LiveGeometry::routeAgain(const Board& board, const ItemIndex& indexByID,
                              const std::vector<std::int64_t>& connectors, CanvasLayout& layout,
                              CullingIndex& culling) const
{
    for (const std::int64_t id : connectors) {
        const BoardItem& item = board.items[indexByID.find(id)->second];
        if (!item.connector)
            return false;
        const ConnectorLineKind kind = lineKindOf(item);
        auto path = CanvasLayout::connectorPath(*item.connector, kind, {}, layout.layouts, {0, 0});
        const auto source = layout.connectorSources.find(id);
        // The stored source is a copy of the connector as last routed, so it still names the old
        // attachments after the board's item changed. It is read before being erased, and the
        // lists lose the id before any new entry is made.
        if (source != layout.connectorSources.end()) {
            // Listed under the items it was attached to when last routed.
            forEachAttachment(source->second.connector,
                              [&](std::int64_t attached) { eraseFrom(layout.connectorsByItem, attached, id); });
            layout.connectorSources.erase(id);
            layout.connectorPaths.erase(id);
        }
        // Without a path the connector leaves the culling index and stays out of the layout's
        // maps. It remains in attached_, so a later move of an attached item tries it again.
        if (!path) {
            culling.remove(id);
            continue;
        }
        forEachAttachment(*item.connector, [&](std::int64_t attached) {
            insertInBoardOrder(layout.connectorsByItem[attached], id, indexByID);
        });
        // The bounding box is taken first because the next statement moves the path away.
        culling.update(id, connectorBoundingBox(*path));
        layout.connectorPaths.emplace(id, std::move(*path));
        layout.connectorSources.emplace(id, ConnectorSource{*item.connector, kind});
    }
    return true;
}

} // namespace zuvo
