/*
 * Resolves one connector's ends or path against a given layout map, for a set of moved items and
 * an offset. Both functions hand the work to the shared routing code, which looks layouts up
 * through MapLayouts.
 */
#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/ConnectorPaths.h"

namespace zuvo {

namespace {

// Layouts looked up in a LayoutMap.
struct MapLayouts {
    // Held by reference, so the map must outlive the lookup.
    const LayoutMap& layouts;
    const ItemLayout* operator()(std::int64_t id) const
    {
        const auto found = layouts.find(id);
        return found == layouts.end() ? nullptr : &found->second;
    }
};

} // namespace

std::optional<ConnectorEnds> CanvasLayout::connectorEnds(const Connector& connector,
                                                         const std::vector<Point>* waypoints, const ItemIDSet& moved,
                                                         const LayoutMap& layouts, Point offset)
{
    // Waypoints from the caller are used as they are; only without them are they derived from the
    // connector, with a zero offset.
    if (waypoints)
        return resolvedEnds(connector, *waypoints, &moved, MapLayouts{layouts}, offset);
    return resolvedEnds(connector, connectorWaypoints(connector, {0, 0}), &moved, MapLayouts{layouts}, offset);
}

std::optional<std::vector<Point>> CanvasLayout::connectorPath(const Connector& connector, ConnectorLineKind kind,
                                                              const ItemIDSet& moved, const LayoutMap& layouts,
                                                              Point offset)
{
    return routedPath(connector, kind, &moved, MapLayouts{layouts}, offset);
}

} // namespace zuvo
