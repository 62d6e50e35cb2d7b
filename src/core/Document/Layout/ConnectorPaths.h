#pragma once
// The connector end and path computations behind CanvasLayout::connectorEnds and
// CanvasLayout::connectorPath, over any way of finding an item's layout, so that
// the layout build can use its own flat table. `layoutOf(id)` gives a pointer to
// the item's layout or nullptr; `moved` may be nullptr for no moved ids.
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/ConnectorGeometry.h"
#include "core/Document/Layout/ConnectorRouting.h"
#include "core/Document/Layout/WorldLimits.h"

namespace zuvo {

namespace connectorpaths {

inline bool isMoved(const ItemIDSet* moved, std::int64_t id) { return moved && moved->contains(id); }

// The layout an end is attached to, moved along when its item is being dragged.
template <class LayoutOf>
std::optional<ItemLayout> endLayout(const ConnectorEnd& end, const ItemIDSet* moved, const LayoutOf& layoutOf,
                                    Point offset)
{
    if (!end.attachedItem)
        return std::nullopt;
    const ItemLayout* found = layoutOf(*end.attachedItem);
    if (!found)
        return std::nullopt;
    ItemLayout layout = *found;
    if (isMoved(moved, *end.attachedItem))
        layout.center = layout.center + offset;
    return layout;
}

inline std::optional<Point> storedPoint(const ConnectorEnd& end)
{
    if (!end.x || !end.y)
        return std::nullopt;
    return Point{*end.x, *end.y};
}

} // namespace connectorpaths

template <class LayoutOf>
std::optional<ConnectorEnds> resolvedEnds(const Connector& connector, const std::vector<Point>& waypoints,
                                          const ItemIDSet* moved, const LayoutOf& layoutOf, Point offset)
{
    using namespace connectorpaths;
    const auto startLayout = endLayout(connector.start, moved, layoutOf, offset);
    const auto endLayoutValue = endLayout(connector.end, moved, layoutOf, offset);
    auto startStored = storedPoint(connector.start);
    auto endStored = storedPoint(connector.end);
    if (!startStored && !endStored && waypoints.empty() && startLayout && endLayoutValue) {
        const auto [a, b] = closestAnchorPair(*startLayout, *endLayoutValue);
        startStored = a;
        endStored = b;
    }

    const auto startToward = waypoints.empty() ? anchorPosition(endLayoutValue, endStored)
                                               : std::optional<Point>(waypoints.front());
    const auto start = attachedEndPoint(startLayout, startStored, startToward);
    if (!start)
        return std::nullopt;
    const auto endToward = waypoints.empty() ? anchorPosition(startLayout, startStored)
                                             : std::optional<Point>(waypoints.back());
    const auto end = attachedEndPoint(endLayoutValue, endStored, endToward);
    if (!end)
        return std::nullopt;
    return ConnectorEnds{*start, *end};
}

template <class LayoutOf>
std::optional<std::vector<Point>> routedPath(const Connector& connector, ConnectorLineKind kind, const ItemIDSet* moved,
                                             const LayoutOf& layoutOf, Point offset)
{
    using namespace connectorpaths;
    const auto& startItem = connector.start.attachedItem;
    const auto& endItem = connector.end.attachedItem;
    const bool movesBodily = startItem && endItem && isMoved(moved, *startItem) && isMoved(moved, *endItem);
    const std::vector<Point> waypoints = connectorWaypoints(connector, movesBodily ? offset : Point{0, 0});
    const auto ends = resolvedEnds(connector, waypoints, moved, layoutOf, offset);
    if (!ends)
        return std::nullopt;

    std::vector<Point> path;
    if (waypoints.empty()) {
        path = routeBetween(ends->start.point, ends->end.point, kind, ends->start.direction, ends->end.direction);
    } else {
        std::vector<Point> points;
        points.reserve(waypoints.size() + 2);
        points.push_back(ends->start.point);
        points.insert(points.end(), waypoints.begin(), waypoints.end());
        points.push_back(ends->end.point);
        path = routeConnector(std::move(points), kind, ends->start.direction, ends->end.direction);
    }
    // Stored points beyond the world range would give a route that is not finite.
    for (const Point& p : path)
        if (!isWithinWorld(p))
            return std::nullopt;
    return path;
}

} // namespace zuvo
