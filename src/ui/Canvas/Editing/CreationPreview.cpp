/*
 * Links the creation tools to the item kinds they make and the keys that choose them, and draws
 * the band while it is dragged. The band is kept in world points and mapped to the view on each
 * call, so the preview follows the viewport it is given.
 */
#include "ui/Canvas/Editing/CreationPreview.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace zuvo {

std::optional<NewItemKind> creationKind(CanvasTool tool, ShapeKind shape)
{
    switch (tool) {
    case CanvasTool::frame:
        return NewItemKind::makeFrame();
    case CanvasTool::sticker:
        return NewItemKind::makeSticker();
    case CanvasTool::text:
        return NewItemKind::makeText();
    case CanvasTool::shape:
        return NewItemKind::makeShape(shape);
    case CanvasTool::select:
    case CanvasTool::connector:
        break;
    }
    return std::nullopt;
}

std::optional<CanvasTool> toolForShortcut(const QString& characters)
{
    // This also rejects the empty string, for which `front()` below would be invalid.
    if (characters.size() != 1)
        return std::nullopt;
    for (const CanvasTool tool : allCanvasTools())
        if (canvasToolKey(tool) == characters.front())
            return tool;
    return std::nullopt;
}

QPainterPath creationPreviewPath(const ToolCreation& creation, bool connector, const CanvasViewMapping& map)
{
    const QPointF a = map.toQt(creation.start);
    const QPointF b = map.toQt(creation.current);
    QPainterPath path;
    if (connector) {
        path.moveTo(a);
        path.lineTo(b);
    } else {
        // A drag may run in any direction: from (30, 40) to (10, 15) gives the corner (10, 15) and
        // the size 20 × 25, never a negative one.
        path.addRect(
            QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
    }
    return path;
}

} // namespace zuvo
