#include "core/Document/Editing/ItemEditing.h"

#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/FiniteItem.h"
#include "core/Document/Editing/ItemIDs.h"
#include "core/Document/Editing/ItemTree.h"
#include "core/Document/Layout/PositionTranslation.h"
#include "core/Model/RichText/RichText.h"

#include <algorithm>
#include <unordered_map>

namespace zuvo {

bool isSelectable(const BoardState& state, const BoardItem& item)
{
    return !item.connector && state.layoutOf(item.id) != nullptr;
}

std::optional<std::int64_t> nextSelectableID(const BoardState& state, const IDSet& selection, bool backwards)
{
    std::vector<std::int64_t> ids;
    for (const BoardItem& item : state.items)
        if (isSelectable(state, item))
            ids.push_back(item.id);
    if (ids.empty())
        return std::nullopt;
    const std::size_t n = ids.size();
    std::size_t next = backwards ? n - 1 : 0;
    if (selection.size() == 1) {
        const auto found = std::find(ids.begin(), ids.end(), *selection.begin());
        if (found != ids.end()) {
            const auto i = static_cast<std::size_t>(found - ids.begin());
            next = backwards ? (i + n - 1) % n : (i + 1) % n;
        }
    }
    return ids[next];
}

ConnectorDetachment detachConnector(const BoardState& state, const Connector& connector, const IDSet& doomed)
{
    const auto isDoomed = [&](const ConnectorEnd& end) {
        return end.attachedItem && doomed.contains(*end.attachedItem);
    };
    const bool startDoomed = isDoomed(connector.start);
    const bool endDoomed = isDoomed(connector.end);
    if (!startDoomed && !endDoomed)
        return {ConnectorDetachment::Outcome::unchanged, connector};
    if (startDoomed && endDoomed)
        return {ConnectorDetachment::Outcome::removed, connector};

    // The lost end stays where it is drawn now, as a free end.
    Point where{0, 0};
    if (const auto ends = CanvasLayout::connectorEnds(connector, nullptr, {}, state.layout.layouts, {0, 0})) {
        const Point drawn = startDoomed ? ends->start.point : ends->end.point;
        if (drawn.isFinite())
            where = drawn;
    }
    Connector changed = connector;
    ConnectorEnd& end = startDoomed ? changed.start : changed.end;
    end = ConnectorEnd{where.x, where.y, std::nullopt};
    return {ConnectorDetachment::Outcome::changed, std::move(changed)};
}

BoardEdit planDeletion(const BoardState& state, const IDSet& selection)
{
    BoardEdit edit;
    if (selection.empty())
        return edit;
    IDSet doomed = descendants(state, selection);
    doomed.insert(selection.begin(), selection.end());
    std::vector<std::pair<const BoardItem*, Connector>> detached;
    for (std::size_t position = 0; position < state.items.size(); ++position) {
        const BoardItem& item = state.items[position];
        if (doomed.contains(item.id)) {
            edit.remove(position, item);
            continue;
        }
        if (!item.connector)
            continue;
        auto detachment = detachConnector(state, *item.connector, doomed);
        if (detachment.outcome == ConnectorDetachment::Outcome::removed) {
            edit.remove(position, item);
        } else if (detachment.outcome == ConnectorDetachment::Outcome::changed && state.position(item.id) == position) {
            // Only the first item with an id can be replaced in place; a later one
            // sharing the id keeps its connector rather than overwrite the first.
            detached.emplace_back(&item, std::move(detachment.connector));
        }
    }
    // Entered in id order, so that the changes append rather than insert.
    std::stable_sort(detached.begin(), detached.end(),
                     [](const auto& a, const auto& b) { return a.first->id < b.first->id; });
    for (auto& [item, connector] : detached) {
        BoardItem after = *item;
        after.connector = std::move(connector);
        edit.setChange(item->id, *item, std::move(after));
    }
    return edit;
}

std::vector<BoardItem> copiedItems(const BoardState& state, const IDSet& selection)
{
    std::vector<BoardItem> copied;
    const auto roots = movableRoots(state, selection);
    if (roots.empty())
        return copied;
    IDSet set(roots.begin(), roots.end());
    const IDSet inside = descendants(state, set);
    set.insert(inside.begin(), inside.end());

    for (const BoardItem& item : state.items) {
        bool take = set.contains(item.id);
        if (!take && item.connector) {
            const auto& a = item.connector->start.attachedItem;
            const auto& b = item.connector->end.attachedItem;
            take = a && b && set.contains(*a) && set.contains(*b);
        }
        if (!take)
            continue;
        BoardItem copy = item;
        if (copy.position.is<ItemPosition::Parent>() && copy.parent && !set.contains(*copy.parent)) {
            if (const ItemLayout* layout = state.layoutOf(copy.id)) {
                copy.parent.reset();
                copy.position = ItemPosition::canvas(layout->center.x, layout->center.y);
            }
        }
        copied.push_back(std::move(copy));
    }
    return copied;
}

namespace {

// An item whose parent is not inserted with it becomes a top-level item at the
// world point where the board draws it under that parent (the board's item of
// the former parent id and its layout), moved by the offset; its size,
// rotation and scale stay as stored. When the board holds no such parent the
// item is drawn nowhere, and its relative place is read as a world point. A
// canvas position moves by the offset; an unplaced item stays unplaced.
ItemPosition orphanedPosition(const BoardState& state, const BoardItem& item, Point offset)
{
    const auto atWorld = [&](Point p) {
        const Point moved{p.x + offset.x, p.y + offset.y};
        return moved.isFinite() ? ItemPosition::canvas(moved.x, moved.y) : item.position;
    };
    if (const auto* canvas = item.position.get<ItemPosition::Canvas>())
        return atWorld({canvas->x, canvas->y});
    std::optional<Point> relative;
    if (const auto* p = item.position.get<ItemPosition::Parent>())
        relative = Point{p->x, p->y};
    else if (const auto* g = item.position.get<ItemPosition::Grid>())
        relative = Point{g->x, g->y};
    if (!relative)
        return item.position;
    const ItemLayout* parentLayout = state.layoutOf(*item.parent);
    const BoardItem* parentItem = state.item(*item.parent);
    if (parentLayout && parentItem)
        if (const auto drawn = CanvasLayout::itemLayout(item, *parentLayout, parentItem))
            return atWorld(drawn->center);
    return atWorld(*relative);
}

// A connector end attached to an item outside the insertion becomes a free end
// at the world point where the board draws it (the board's item of that id),
// moved by the offset. Where the board holds no such item the end was drawn
// nowhere; it then goes to `fallback`, the middle of the inserted content,
// rather than reading its box fractions as a world point.
void freeEnd(ConnectorEnd& end, const BoardState& state, Point offset, Point fallback)
{
    Point where = fallback;
    if (const ItemLayout* layout = state.layoutOf(*end.attachedItem)) {
        const Point drawn = layout->boxPoint({end.x.value_or(0.5), end.y.value_or(0.5)});
        const Point moved{drawn.x + offset.x, drawn.y + offset.y};
        if (moved.isFinite())
            where = moved;
    }
    end = ConnectorEnd{where.x, where.y, std::nullopt};
}

// The middle of the inserted items' box, as the document will draw them; the
// offset point when none of them can be placed.
Point insertedMiddle(const std::vector<BoardItem>& inserted, Point offset)
{
    Board board;
    board.items = inserted;
    const Rect box = CanvasLayout::bounds(CanvasLayout(board).layouts, {});
    if (box.isNull() || !Point{box.midX(), box.midY()}.isFinite())
        return offset;
    return {box.midX(), box.midY()};
}

bool isAttachedOutside(const ConnectorEnd& end, const std::unordered_map<std::int64_t, std::int64_t>& newIDs)
{
    return end.attachedItem && !newIDs.contains(*end.attachedItem);
}

void repointEnd(ConnectorEnd& end, const std::unordered_map<std::int64_t, std::int64_t>& newIDs)
{
    if (!end.attachedItem)
        return;
    if (const auto found = newIDs.find(*end.attachedItem); found != newIDs.end())
        end.attachedItem = found->second;
    else // The item it hung on is not part of the insertion: a free end.
        end.attachedItem.reset();
}

} // namespace

std::optional<InsertionPlan> planInsertion(const BoardState& state, const std::vector<BoardItem>& items, Point offset,
                                           const std::function<QString()>& makeMiroID)
{
    std::vector<const BoardItem*> accepted;
    accepted.reserve(items.size());
    for (const BoardItem& item : items)
        if (isFiniteItem(item, true))
            accepted.push_back(&item);
    InsertionPlan plan;
    if (accepted.empty())
        return plan;
    if (!offset.isFinite())
        offset = {0, 0};

    const auto base = nextItemID(state.items);
    if (!base || !offsetItemID(*base, accepted.size() - 1))
        return std::nullopt;
    std::unordered_map<std::int64_t, std::int64_t> newIDs;
    newIDs.reserve(accepted.size());
    for (std::size_t k = 0; k < accepted.size(); ++k)
        newIDs.try_emplace(accepted[k]->id, *offsetItemID(*base, k));

    std::vector<BoardItem> inserted;
    inserted.reserve(accepted.size());
    std::vector<std::size_t> loose; // connectors with an end attached outside the insertion
    for (std::size_t k = 0; k < accepted.size(); ++k) {
        BoardItem item = *accepted[k];
        item.id = *offsetItemID(*base, k);
        item.miroID = makeMiroID();
        bool parentInserted = false;
        if (item.parent) {
            if (const auto found = newIDs.find(*item.parent); found != newIDs.end()) {
                item.parent = found->second;
                parentInserted = true;
            } else {
                item.position = orphanedPosition(state, item, offset);
                item.parent.reset();
            }
        }
        if (item.connector) {
            if (isAttachedOutside(item.connector->start, newIDs) || isAttachedOutside(item.connector->end, newIDs))
                loose.push_back(inserted.size());
            repointEnd(item.connector->start, newIDs);
            repointEnd(item.connector->end, newIDs);
        } else if (!parentInserted && !accepted[k]->parent) {
            if (auto moved = translatedPosition(item.position, offset.x, offset.y, std::nullopt))
                item.position = std::move(*moved);
        }
        if (!item.connector && !item.parent)
            plan.selection.insert(item.id);
        inserted.push_back(std::move(item));
    }
    if (!loose.empty()) {
        const Point middle = insertedMiddle(inserted, offset);
        for (const std::size_t index : loose) {
            Connector& connector = *inserted[index].connector;
            const Connector& original = *accepted[index]->connector;
            if (isAttachedOutside(original.start, newIDs))
                freeEnd(connector.start = original.start, state, offset, middle);
            if (isAttachedOutside(original.end, newIDs))
                freeEnd(connector.end = original.end, state, offset, middle);
        }
    }
    for (BoardItem& item : inserted)
        plan.edit.add(std::move(item));
    return plan;
}

std::optional<BoardEdit> planSetText(const BoardState& state, std::int64_t id, const QString& html)
{
    const BoardItem* item = state.item(id);
    if (!item)
        return std::nullopt;
    QString old;
    if (item->text) {
        old = *item->text;
    } else if (const JSONValue* source = item->source.member(QStringLiteral("html"))) {
        if (const QString* text = source->asString())
            old = *text;
    }
    if (RichText::runs(old) == RichText::runs(html))
        return std::nullopt;
    BoardItem after = *item;
    after.text = html;
    BoardEdit edit;
    edit.setChange(id, *item, std::move(after));
    return edit;
}

} // namespace zuvo
