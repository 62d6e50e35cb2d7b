#include "core/Document/Layout/PositionTranslation.h"

#include "core/Document/Layout/Rotation.h"

#include <cmath>

namespace zuvo {

namespace {

// The world delta expressed in the parent's unscaled, unrotated frame; none when
// the parent cannot take it (no layout, scale 0 or not finite).
std::optional<Point> parentDelta(double dx, double dy, const std::optional<ItemLayout>& parent)
{
    if (!parent || parent->scale == 0 || !std::isfinite(parent->scale))
        return std::nullopt;
    const Point turned = rotated({dx, dy}, -parent->rotation);
    return Point{turned.x / parent->scale, turned.y / parent->scale};
}

bool finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

} // namespace

std::optional<ItemPosition> translatedPosition(const ItemPosition& position, double dx, double dy,
                                               const std::optional<ItemLayout>& parentLayout)
{
    if (const auto* canvas = position.get<ItemPosition::Canvas>()) {
        ItemPosition::Canvas moved{canvas->x + dx, canvas->y + dy};
        if (!finite(moved.x, moved.y))
            return std::nullopt;
        return moved;
    }
    if (const auto* parent = position.get<ItemPosition::Parent>()) {
        const auto delta = parentDelta(dx, dy, parentLayout);
        if (!delta)
            return std::nullopt;
        // Edit a copy of the whole position: building the variant from a moved
        // Parent trips a false maybe-uninitialized warning of g++ 12.
        ItemPosition result = position;
        auto* moved = result.get<ItemPosition::Parent>();
        moved->x = parent->x + delta->x;
        moved->y = parent->y + delta->y;
        if (!finite(moved->x, moved->y))
            return std::nullopt;
        return result;
    }
    if (const auto* grid = position.get<ItemPosition::Grid>()) {
        const auto delta = parentDelta(dx, dy, parentLayout);
        if (!delta)
            return std::nullopt;
        ItemPosition::Grid moved = *grid;
        moved.x += delta->x;
        moved.y += delta->y;
        if (!finite(moved.x, moved.y))
            return std::nullopt;
        return moved;
    }
    return std::nullopt;
}

} // namespace zuvo
