#pragma once
// Keeps a board's layout and culling index current while a live gesture replaces
// a few items, without rebuilding either whole: the replaced items, their
// descendants and the connectors attached to any of them are placed and routed
// again, and only their culling entries move. The result equals a full rebuild;
// a change this cannot follow exactly (a new parent, an item that starts or stops
// being placed, a parent cycle) is refused, and the caller rebuilds.
#include "core/Document/Layout/BoardState.h"
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/CullingIndex.h"
#include "core/Document/Layout/IDMap.h"
#include "core/Model/Board.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zuvo {

class LiveGeometry {
public:
    // What the last update laid out again.
    struct Counts {
        std::size_t placed = 0;
        std::size_t routed = 0;
        bool operator==(const Counts&) const = default;
    };

    // Brings `layout` and `culling` (both built from the board before the items
    // with these ids were replaced) up to date with the board. False when the
    // change must be followed by a full rebuild; the two may then be half updated.
    bool update(const Board& board, const ItemIndex& indexByID, const std::vector<std::int64_t>& replaced,
                CanvasLayout& layout, CullingIndex& culling);
    // Forgets the board's structure (after a change other than a live update).
    void reset() { built_ = false; }
    const Counts& lastCounts() const { return counts_; }

private:
    struct Ends {
        std::optional<std::int64_t> start;
        std::optional<std::int64_t> end;
        bool operator==(const Ends&) const = default;
    };
    // What each id's first item was when the structure was read.
    struct Shape {
        std::optional<std::int64_t> parent;
        bool isConnector = false;
        Ends ends;
    };

    void build(const Board& board, const ItemIndex& indexByID);
    static Ends endsOf(const BoardItem& item);
    void attach(std::int64_t connector, const Ends& ends, const ItemIndex& indexByID);
    void detach(std::int64_t connector, const Ends& ends);
    // The replaced items that no other replaced item contains, or none on a cycle.
    std::optional<std::vector<std::int64_t>> roots(const Board& board, const ItemIndex& indexByID,
                                                   const std::vector<std::int64_t>& replaced) const;
    bool placeAgain(const Board& board, const ItemIndex& indexByID, const std::vector<std::int64_t>& roots,
                    CanvasLayout& layout, CullingIndex& culling, std::vector<std::int64_t>& placed) const;
    bool routeAgain(const Board& board, const ItemIndex& indexByID, const std::vector<std::int64_t>& connectors,
                    CanvasLayout& layout, CullingIndex& culling) const;

    bool built_ = false;
    Counts counts_;
    IDMap<Shape> shapes_;
    // Parent id to the ids of the first items inside it, in board order.
    IDMap<std::vector<std::int64_t>> children_;
    // Item id to the connectors (first items, routed or not) attached to it.
    IDMap<std::vector<std::int64_t>> attached_;
};

} // namespace zuvo
