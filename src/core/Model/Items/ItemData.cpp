/*
 * Extracts freehand strokes from paint items, scales their points into an item's box and decides
 * which items can be transformed. paintStroke() supplies the points and width that
 * fitPaintPoints() takes, and the latter uses paintStrokeExtent() as the stroke's unscaled size.
 */
#include "core/Model/Items/ItemData.h"

#include "core/Model/BoardItem.h"
#include "core/Model/Style/StyleValues.h"

#include <algorithm>

namespace zuvo {

std::optional<PaintStroke> paintStroke(const BoardItem& item)
{
    if (item.kind != ItemKind::paint || !item.source.isObject())
        return std::nullopt;
    const JSONValue* pointsValue = item.source.member(QStringLiteral("points"));
    const JSONArray* points = pointsValue ? pointsValue->asArray() : nullptr;
    if (!points)
        return std::nullopt;

    PaintStroke stroke;
    stroke.points.reserve(points->size());
    for (const JSONValue& element : *points) {
        const JSONValue* x = element.member(QStringLiteral("x"));
        const JSONValue* y = element.member(QStringLiteral("y"));
        const auto px = x ? x->asNumber() : std::nullopt;
        const auto py = y ? y->asNumber() : std::nullopt;
        // A point lacking either coordinate is skipped, which makes its neighbours adjacent in the
        // stroke.
        if (px && py)
            stroke.points.push_back({*px, *py});
    }
    if (stroke.points.empty())
        return std::nullopt;
    stroke.width = stylePositiveNumber(item.style.find(QStringLiteral("t"))).value_or(4);
    return stroke;
}

Size paintStrokeExtent(const std::vector<Point>& points, double width)
{
    if (points.empty())
        return {width, width};
    // The extent is measured from the origin, not from the leftmost point: (10, 0) and (30, 20)
    // with width 4 give 34 by 24.
    double maxX = points.front().x;
    double maxY = points.front().y;
    for (const Point& p : points) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {maxX + width, maxY + width};
}

std::vector<Point> fitPaintPoints(const std::vector<Point>& points, Size itemSize, double width)
{
    const Size extent = paintStrokeExtent(points, width);
    // A factor of 1 avoids dividing by an extent of zero.
    const double fx = extent.width > 0 ? itemSize.width / extent.width : 1;
    const double fy = extent.height > 0 ? itemSize.height / extent.height : 1;
    std::vector<Point> fitted;
    fitted.reserve(points.size() == 1 ? 2 : points.size());
    // Half the width is added so that the line's thickness stays inside the box. For x 0 and 96,
    // width 4 and an item 200 wide, the factor is 2 and the points land at 4 and 196.
    for (const Point& p : points)
        fitted.push_back({(p.x + width / 2) * fx, (p.y + width / 2) * fy});
    if (fitted.size() == 1)
        fitted.push_back(fitted.front());
    return fitted;
}

bool isTransformable(const BoardItem& item)
{
    if (item.isConnector())
        return false;
    const ItemPosition& position = item.position;
    return position.is<ItemPosition::Canvas>() || position.is<ItemPosition::Parent>()
           || position.is<ItemPosition::Grid>();
}

} // namespace zuvo
