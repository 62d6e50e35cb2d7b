#include "core/Document/Layout/CanvasLayout.h"

#include "core/Document/Layout/ConnectorPaths.h"
#include "core/Document/Layout/DocumentGeometry.h"
#include "core/Document/Layout/ItemPlacement.h"
#include "core/Document/Layout/JSONPrefetch.h"
#include "core/Document/Layout/Prefetch.h"
#include "core/Document/Layout/Rotation.h"

#include <algorithm>
#include <cmath>

namespace zuvo {

namespace {

// The layout build reads every item's heap data once, in passes that request
// (prefetch) the memory an item will need some items before reading it. How far
// ahead each pass requests: far for the pass of ids and kinds, whose loads are
// independent; near for the passes that follow chains of pointers, where each
// step needs the previous step's line to have arrived.
constexpr std::size_t independentLoadsLead = 16;
constexpr std::size_t pointerChainLead = 4;
// The pass of ids and kinds: the item's own lines and its id's slot.
constexpr int idPassSteps = 1;

// What a resolver store knows about an id.
enum class Known { unknown, placed, failed };

// Resolves layouts through parent chains with an explicit stack, so chains of any
// length cannot overflow the call stack. The store finds an id's entry (`find`
// gives a `Store::Ref`: the id, its first item or none, and its result so far) and
// keeps results: every success, and the failures the resolver calls definite
// (those that do not depend on where a walk entered a cycle), so that long
// failing chains are walked once, not once per child.
template <class Store> class LayoutResolver {
    using Ref = typename Store::Ref;

public:
    LayoutResolver(Store& store, ItemIDSet& visiting) : store_(store), visiting_(visiting) {}

    std::optional<ItemLayout> resolve(std::int64_t id) { return resolve(store_.find(id), id); }

    // The same for the store's entry of the id.
    std::optional<ItemLayout> resolve(const Ref& ref, std::int64_t id)
    {
        const ItemLayout* layout = nullptr;
        switch (store_.known(ref, layout)) {
        case Known::placed:
            return *layout;
        case Known::failed:
            return std::nullopt;
        case Known::unknown:
            break;
        }
        const BoardItem* item = store_.item(ref);
        if (!item || visiting_.contains(id))
            return std::nullopt;
        if (!item->parent)
            return place(ref, *item, nullptr, nullptr, true);
        // The common case of a parent placed before its children.
        const Ref parent = store_.find(*item->parent);
        if (store_.known(parent, layout) == Known::placed)
            return place(ref, *item, layout, store_.item(parent), true);
        return resolveChain(ref, *item);
    }

private:
    struct Link {
        Ref ref;
        const BoardItem* item;
    };

    std::optional<ItemLayout> place(const Ref& ref, const BoardItem& item, const ItemLayout* parentLayout,
                                    const BoardItem* parentItem, bool definite)
    {
        auto layout = placeItem(item, store_.facts(ref), parentLayout, parentItem, grids_);
        if (layout)
            store_.placed(ref, *layout);
        else if (definite)
            store_.failed(ref);
        return layout;
    }

    std::optional<ItemLayout> resolveChain(const Ref& ref, const BoardItem& item)
    {
        // Walk up until a parent that is known, missing, parentless or already on
        // the walk (a cycle).
        chain_.clear();
        chain_.push_back({ref, &item});
        visiting_.insert(item.id);
        std::optional<ItemLayout> topLayout;
        const BoardItem* topParent = nullptr;
        std::optional<std::size_t> cycleEntry;
        bool enteredOuterWalk = false;
        while (const auto parentID = chain_.back().item->parent) {
            const Ref parent = store_.find(*parentID);
            topParent = store_.item(parent);
            const ItemLayout* known = nullptr;
            const Known state = store_.known(parent, known);
            if (state == Known::placed)
                topLayout = *known;
            if (state != Known::unknown || !topParent)
                break;
            if (visiting_.contains(*parentID)) {
                cycleEntry = indexInChain(*parentID);
                enteredOuterWalk = !cycleEntry;
                break;
            }
            chain_.push_back({parent, topParent});
            visiting_.insert(*parentID);
        }

        // Place from the top down. Inside a cycle the results of the members above
        // the entry depend on where the walk entered, unless every member fails:
        // then each was placed without a parent layout and fails from any entry.
        const std::size_t definiteUpTo = cycleEntry ? *cycleEntry : chain_.size() - 1;
        std::optional<ItemLayout> parentLayout = topLayout;
        const BoardItem* parentItem = topParent;
        bool cycleFailed = true;
        for (std::size_t i = chain_.size(); i-- > 0;) {
            const bool definite = !enteredOuterWalk && i <= definiteUpTo;
            parentLayout = place(chain_[i].ref, *chain_[i].item, parentLayout ? &*parentLayout : nullptr, parentItem,
                                 definite);
            parentItem = chain_[i].item;
            if (cycleEntry && i >= *cycleEntry && parentLayout)
                cycleFailed = false;
        }
        if (cycleEntry && cycleFailed)
            for (std::size_t i = *cycleEntry + 1; i < chain_.size(); ++i)
                store_.failed(chain_[i].ref);
        for (const Link& link : chain_)
            visiting_.erase(link.item->id);
        return parentLayout;
    }

    std::optional<std::size_t> indexInChain(std::int64_t id) const
    {
        for (std::size_t i = 0; i < chain_.size(); ++i)
            if (chain_[i].item->id == id)
                return i;
        return std::nullopt;
    }

    Store& store_;
    ItemIDSet& visiting_;
    GridTableCache grids_;
    std::vector<Link> chain_;
};

// The store of CanvasLayout::resolveLayout: the caller's memo and item map; no
// failure is remembered.
struct MemoStore {
    struct Ref {
        std::int64_t id;
        const BoardItem* item;
    };

    LayoutMap& memo;
    const ItemMap& items;

    Ref find(std::int64_t id) const
    {
        const auto found = items.find(id);
        return {id, found == items.end() ? nullptr : found->second};
    }
    static const BoardItem* item(const Ref& ref) { return ref.item; }
    static ItemFacts facts(const Ref& ref) { return readItemFacts(*ref.item); }
    Known known(const Ref& ref, const ItemLayout*& layout) const
    {
        const auto found = memo.find(ref.id);
        if (found == memo.end())
            return Known::unknown;
        layout = &found->second;
        return Known::placed;
    }
    void placed(const Ref& ref, const ItemLayout& layout) { memo.emplace(ref.id, layout); }
    static void failed(const Ref&) {}
};

// The store of one layout build: one flat table over the board's ids holding the
// first item with each id, its facts and its result, so that an id is looked up
// once. Every item's heap data is read in the passes that fill the table, each
// requesting the lines it reads some items ahead (see ItemFacts.h).
class BuildStore {
    struct Entry;

public:
    using Ref = Entry*;

    explicit BuildStore(const Board& board)
    {
        const std::vector<BoardItem>& all = board.items;
        entries_.reserve(all.size());
        placed_.reserve(all.size());
        items_.reserve(all.size());
        std::vector<Entry*> styled;
        std::vector<Entry*> cells;
        struct None {};
        // Ids and kinds.
        prefetch::pipelined<None, idPassSteps, independentLoadsLead>(
            all.size(),
            [&](std::size_t j, int, None&) {
                const BoardItem& item = all[j];
                // The item's own lines this pass reads.
                prefetch::line(&item.kind);
                prefetch::line(&item.position + 1);
                prefetch::line(&item.connector + 1);
                entries_.prefetchSlot(item.id);
            },
            [&](std::size_t i, None&) {
                const BoardItem& item = all[i];
                const auto [found, first] = entries_.try_emplace(item.id, Entry{&item});
                Entry& entry = found->second;
                if (!item.connector)
                    items_.push_back(&entry);
                if (!first) // like every lookup by id, only the first item with an id counts
                    return;
                if (item.connector) {
                    // A connector's kind matters only when it is placed as a
                    // parent, which reads its facts then.
                    connectors_.push_back(&entry);
                    styled.push_back(&entry);
                    return;
                }
                // The passes below complete the facts before anything is placed.
                entry.factsRead = true;
                entry.kind = item.kind;
                if (hasStyleFacts(item, entry.kind))
                    styled.push_back(&entry);
                if (item.position.is<ItemPosition::Grid>())
                    cells.push_back(&entry);
            });
        // The entries do not move from here on: the table was reserved for every item.
        // Shape outlines and line kinds.
        prefetch::pipelined<None, styleFactsSteps + 1, pointerChainLead>(
            styled.size(),
            [&](std::size_t j, int step, None&) {
                const BoardItem& item = *styled[j]->item;
                if (step == 0)
                    prefetch::line(&item.style);
                else
                    warmStyleFacts(item, styled[j]->kind, step - 1);
            },
            [&](std::size_t i, None&) {
                Entry& entry = *styled[i];
                ItemFacts facts;
                readStyleFacts(*entry.item, entry.kind, facts);
                entry.shape = facts.shape;
                entry.lineKind = facts.lineKind;
            });
        // Grid cells' columns and rows.
        prefetch::pipelined<CellWalk, cellFactsSteps + 1, pointerChainLead>(
            cells.size(),
            [&](std::size_t j, int step, CellWalk& walk) {
                const BoardItem& item = *cells[j]->item;
                if (step == 0)
                    prefetch::line(&item.source);
                else
                    warmCellFacts(item, step - 1, walk);
            },
            [&](std::size_t i, CellWalk&) {
                Entry& entry = *cells[i];
                ItemFacts facts;
                readCellFacts(*entry.item, facts);
                if (facts.cell) {
                    entry.cell = static_cast<std::uint32_t>(cellIDs_.size());
                    cellIDs_.push_back(*facts.cell);
                }
            });
    }

    // The entries of the ids of the board's items that are not connectors, in
    // board order (an id that several items share once for each of them).
    const std::vector<Entry*>& items() const { return items_; }
    // The connectors that are the first items with their ids, in board order.
    std::size_t connectorCount() const { return connectors_.size(); }
    const BoardItem& connector(std::size_t i) const { return *connectors_[i]->item; }
    ConnectorLineKind lineKind(std::size_t i) const { return connectors_[i]->lineKind; }

    Ref find(std::int64_t id)
    {
        const auto found = entries_.find(id);
        return found == entries_.end() ? nullptr : &found->second;
    }
    static const BoardItem* item(Ref ref) { return ref ? ref->item : nullptr; }
    ItemFacts facts(Ref ref)
    {
        // A connector placed as another item's parent reads its facts here.
        if (!ref->factsRead) {
            const ItemFacts facts = readItemFacts(*ref->item);
            ref->factsRead = true;
            ref->kind = facts.kind;
            ref->shape = facts.shape;
            if (facts.cell) {
                ref->cell = static_cast<std::uint32_t>(cellIDs_.size());
                cellIDs_.push_back(*facts.cell);
            }
        }
        ItemFacts facts;
        facts.kind = ref->kind;
        facts.shape = ref->shape;
        facts.lineKind = ref->lineKind;
        if (ref->cell != noCell)
            facts.cell = cellIDs_[ref->cell];
        return facts;
    }
    Known known(Ref ref, const ItemLayout*& layout) const
    {
        if (!ref || ref->result == unknown)
            return Known::unknown;
        if (ref->result == failure)
            return Known::failed;
        layout = &placed_[ref->result].second;
        return Known::placed;
    }
    void placed(Ref ref, const ItemLayout& layout)
    {
        ref->result = static_cast<std::uint32_t>(placed_.size());
        placed_.emplace_back(ref->item->id, layout);
    }
    static void failed(Ref ref) { ref->result = failure; }

    // Every placed layout (each id once); the store answers no more lookups of
    // layouts afterwards.
    std::vector<std::pair<std::int64_t, ItemLayout>> takePlacedLayouts() { return std::move(placed_); }

private:
    static constexpr std::uint32_t unknown = 0xffffffffu;
    static constexpr std::uint32_t failure = 0xfffffffeu;
    static constexpr std::uint32_t noCell = 0xffffffffu;
    struct Entry {
        const BoardItem* item = nullptr;
        std::uint32_t result = unknown; // index into placed_, unknown or failure
        std::uint32_t cell = noCell;    // index into cellIDs_
        bool factsRead = false;         // kind, shape and cell
        ItemKind kind = ItemKind::other;
        ShapeKind shape = ShapeKind::rectangle;
        ConnectorLineKind lineKind = ConnectorLineKind::straight;
    };

    IDMap<Entry> entries_;
    // Reserved for every item up front: pointers into it stay valid while placing.
    std::vector<std::pair<std::int64_t, ItemLayout>> placed_;
    std::vector<Entry*> items_;
    std::vector<Entry*> connectors_;
    std::vector<CellIDs> cellIDs_;
};

// Routing a connector reads the layouts of the items its ends attach to: step 0
// requests their slots, step 1 the layouts themselves.
constexpr int connectorWarmSteps = 2;

void warmConnector(const Connector& connector, const LayoutMap& layouts, int step)
{
    for (const auto& end : {connector.start.attachedItem, connector.end.attachedItem}) {
        if (!end)
            continue;
        if (step == 0)
            layouts.prefetchSlot(*end);
        else
            layouts.prefetchValue(*end);
    }
}

} // namespace

CanvasLayout::CanvasLayout(const Board& board)
{
    BuildStore store(board);
    ItemIDSet visiting;
    LayoutResolver<BuildStore> resolver(store, visiting);
    for (BuildStore::Ref entry : store.items())
        resolver.resolve(entry, entry->item->id);
    layouts = LayoutMap::fromDistinct(store.takePlacedLayouts());

    const std::size_t connectorCount = store.connectorCount();
    connectorPaths.reserve(connectorCount);
    connectorSources.reserve(connectorCount);
    connectorsByItem.reserve(connectorCount);
    const auto layoutOf = [&](std::int64_t id) {
        const auto found = layouts.find(id);
        return found == layouts.end() ? nullptr : &found->second;
    };
    // (attached item id, connector id) in board order.
    std::vector<std::pair<std::int64_t, std::int64_t>> attachments;
    attachments.reserve(2 * connectorCount);
    struct None {};
    prefetch::pipelined<None, connectorWarmSteps, pointerChainLead>(
        connectorCount,
        [&](std::size_t j, int step, None&) { warmConnector(*store.connector(j).connector, layouts, step); },
        [&](std::size_t i, None&) {
            const BoardItem* item = &store.connector(i);
            const Connector& connector = *item->connector;
            const ConnectorLineKind kind = store.lineKind(i);
            auto path = routedPath(connector, kind, nullptr, layoutOf, {0, 0});
            if (!path)
                return;
            connectorPaths.emplace(item->id, std::move(*path));
            connectorSources.emplace(item->id, ConnectorSource{connector, kind});
            const auto& start = connector.start.attachedItem;
            const auto& end = connector.end.attachedItem;
            if (start)
                attachments.emplace_back(*start, item->id);
            if (end && end != start)
                attachments.emplace_back(*end, item->id);
        });

    // Each item's list is allocated once, at its final size.
    std::vector<std::uint32_t> counts;
    std::vector<std::uint32_t> listOf(attachments.size());
    for (std::size_t k = 0; k < attachments.size(); ++k) {
        const auto [list, added] = connectorsByItem.try_emplace(attachments[k].first);
        const auto index = static_cast<std::uint32_t>(list - connectorsByItem.begin());
        if (added)
            counts.push_back(0);
        ++counts[index];
        listOf[k] = index;
    }
    for (std::size_t index = 0; index < counts.size(); ++index)
        connectorsByItem.begin()[index].second.reserve(counts[index]);
    for (std::size_t k = 0; k < attachments.size(); ++k)
        connectorsByItem.begin()[listOf[k]].second.push_back(attachments[k].second);
}

std::optional<ItemLayout> CanvasLayout::resolveLayout(std::int64_t id, LayoutMap& memo, const ItemMap& items,
                                                      ItemIDSet& visiting)
{
    MemoStore store{memo, items};
    return LayoutResolver<MemoStore>(store, visiting).resolve(id);
}

std::optional<ItemLayout> CanvasLayout::itemLayout(const BoardItem& item, const std::optional<ItemLayout>& parentLayout,
                                                   const BoardItem* parentItem)
{
    GridTableCache grids;
    return placeItem(item, parentLayout ? &*parentLayout : nullptr, parentItem, grids);
}

Rect pathBounds(const std::vector<Point>& path)
{
    if (path.empty())
        return Rect::null();
    double minX = path.front().x, maxX = minX, minY = path.front().y, maxY = minY;
    for (const Point& p : path) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect CanvasLayout::bounds(const LayoutMap& layouts, const ConnectorPathMap& connectorPaths)
{
    Rect result = Rect::null();
    for (const auto& [id, layout] : layouts)
        result = result.united(rotatedBoundingBox(layout));
    for (const auto& [id, path] : connectorPaths)
        result = result.united(pathBounds(path));
    return result;
}

} // namespace zuvo
