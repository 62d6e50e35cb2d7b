/*
 * Places a selected connector's ends, finds which one a press hits, and draws the knobs and the
 * attach target's highlight. Hit testing works in world units and so divides its radius by the
 * zoom; drawing maps points to the view first and then uses fixed sizes.
 */
#include "ui/Canvas/Editing/ConnectorHandles.h"

#include "core/Document/Layout/CanvasLayout.h"
#include "core/Document/Layout/Rotation.h"
#include "ui/Canvas/Editing/SelectionPath.h"

#include <vector>

namespace zuvo {

std::optional<ConnectorEnds> storedConnectorEnds(const BoardState& state, std::int64_t id)
{
    const BoardItem* item = state.item(id);
    if (!item || !item->connector)
        return std::nullopt;
    return CanvasLayout::connectorEnds(*item->connector, nullptr, ItemIDSet{}, state.layout.layouts, Point{});
}

std::optional<ConnectorSide> endpointAt(const ConnectorEnds& ends, Point world, double zoom)
{
    // At zoom 0.5 the reach is 18 world units, which is still 9 points on screen. The zoom must be
    // above zero.
    const double radius = endpointPickRadius / zoom;
    if (distance(ends.end.point, world) <= radius)
        return ConnectorSide::end;
    if (distance(ends.start.point, world) <= radius)
        return ConnectorSide::start;
    return std::nullopt;
}

void addEndpointKnobs(QPainterPath& path, const ConnectorEnds& ends, const CanvasViewMapping& map)
{
    addCircle(path, map.toQt(ends.start.point), endpointKnobDiameter);
    addCircle(path, map.toQt(ends.end.point), endpointKnobDiameter);
}

QPainterPath attachHighlightPath(const ItemLayout& layout, Point relative, const CanvasViewMapping& map)
{
    const RotationTerms terms = rotationTerms(layout.rotation);
    std::vector<Point> outline = shapeOutline(layout.shape);
    // Outline vertices and the attach point go through the same `boxPoint` with the same rotation
    // terms, so the circle stays in place on the rotated shape.
    for (Point& vertex : outline)
        vertex = layout.boxPoint(vertex, terms);
    QPainterPath path;
    addPolygon(path, outline, map);
    addCircle(path, map.toQt(layout.boxPoint(relative, terms)), attachPointDiameter);
    return path;
}

} // namespace zuvo
