#pragma once
// Absolute world geometry of a whole board: one ItemLayout per placeable item and
// one routed path per connector, computed once per board change and replaced whole.
#include "core/Document/Layout/ConnectorGeometry.h"
#include "core/Document/Layout/ConnectorLineKind.h"
#include "core/Document/Layout/IDMap.h"
#include "core/Document/Layout/ItemLayout.h"
#include "core/Model/Board.h"
#include "core/Model/BoardItem.h"
#include "core/Model/Geometry/Point.h"
#include "core/Model/Geometry/Rect.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zuvo {

using LayoutMap = IDMap<ItemLayout>;
using ConnectorPathMap = IDMap<std::vector<Point>>;
using ItemIDSet = std::unordered_set<std::int64_t>;
// Item id to the first item of the board with that id.
using ItemMap = std::unordered_map<std::int64_t, const BoardItem*>;

// What a connector's path was routed from, so it can be routed again while its
// items are dragged.
struct ConnectorSource {
    Connector connector;
    ConnectorLineKind kind = ConnectorLineKind::straight;
    bool operator==(const ConnectorSource&) const = default;
};

// The smallest rectangle holding every point of a path; null for an empty path.
Rect pathBounds(const std::vector<Point>& path);

struct CanvasLayout {
    // Item id to its layout, for every item that could be placed.
    LayoutMap layouts;
    // Connector id to its routed world path, from the start end to the end end.
    ConnectorPathMap connectorPaths;
    // Connector id to the data its path was routed from (same keys as the paths).
    IDMap<ConnectorSource> connectorSources;
    // Item id to the routed connectors attached to it, once each, in board order.
    IDMap<std::vector<std::int64_t>> connectorsByItem;

    CanvasLayout() = default;
    // Lays out every item and routes every connector of the board. Irregular data
    // (missing or cyclic parents, unplaceable ends, numbers too large to give a
    // finite result) leaves items and connectors out; nothing fails.
    explicit CanvasLayout(const Board& board);

    // Resolves one item's layout through its parent chain without recursion;
    // successes are added to `memo`. `visiting` guards against parent cycles and
    // is left as it was given.
    static std::optional<ItemLayout> resolveLayout(std::int64_t id, LayoutMap& memo, const ItemMap& items,
                                                   ItemIDSet& visiting);
    // Places one item given its parent's layout and item (either may be absent).
    static std::optional<ItemLayout> itemLayout(const BoardItem& item, const std::optional<ItemLayout>& parentLayout,
                                                const BoardItem* parentItem);

    // The box containing every item's rotated box and every connector path; the
    // null rectangle when both are empty.
    static Rect bounds(const LayoutMap& layouts, const ConnectorPathMap& connectorPaths);
    Rect bounds() const { return bounds(layouts, connectorPaths); }

    // The two resolved ends of a connector, or none when an end cannot be placed.
    // `waypoints` overrides the connector's own when given. Layouts of ids in
    // `moved` are shifted by `offset` first.
    static std::optional<ConnectorEnds> connectorEnds(const Connector& connector, const std::vector<Point>* waypoints,
                                                      const ItemIDSet& moved, const LayoutMap& layouts, Point offset);
    // The routed world path of a connector, or none when its ends cannot be placed
    // or the route does not stay finite. Waypoints move with `offset` only when
    // both ends are attached to moved items.
    static std::optional<std::vector<Point>> connectorPath(const Connector& connector, ConnectorLineKind kind,
                                                           const ItemIDSet& moved, const LayoutMap& layouts,
                                                           Point offset);

    bool operator==(const CanvasLayout&) const = default;
};

} // namespace zuvo
