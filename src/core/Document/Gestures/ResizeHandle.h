#pragma once
// The eight resize handles on the corners and edge midpoints of an item's box,
// in the order they are tried and drawn, with each one's direction in the
// item's own frame (x to the item's right, y towards its bottom).
#include <array>

namespace zuvo {

struct ItemLayout;
struct Point;

enum class ResizeHandle { topLeft, top, topRight, right, bottomRight, bottom, bottomLeft, left };

inline constexpr std::array<ResizeHandle, 8> allResizeHandles{
    ResizeHandle::topLeft,     ResizeHandle::top,    ResizeHandle::topRight,   ResizeHandle::right,
    ResizeHandle::bottomRight, ResizeHandle::bottom, ResizeHandle::bottomLeft, ResizeHandle::left,
};

// (rx, ry), each −1, 0 or 1: rx ≠ 0 drives the width, ry ≠ 0 the height.
struct ResizeDirection {
    int rx = 0;
    int ry = 0;
    bool operator==(const ResizeDirection&) const = default;
};

constexpr ResizeDirection resizeDirection(ResizeHandle handle)
{
    switch (handle) {
    case ResizeHandle::topLeft:
        return {-1, -1};
    case ResizeHandle::top:
        return {0, -1};
    case ResizeHandle::topRight:
        return {1, -1};
    case ResizeHandle::right:
        return {1, 0};
    case ResizeHandle::bottomRight:
        return {1, 1};
    case ResizeHandle::bottom:
        return {0, 1};
    case ResizeHandle::bottomLeft:
        return {-1, 1};
    case ResizeHandle::left:
        return {-1, 0};
    }
    return {};
}

constexpr bool isCornerHandle(ResizeHandle handle)
{
    const ResizeDirection d = resizeDirection(handle);
    return d.rx != 0 && d.ry != 0;
}

// Where the handle sits in the world: center + R(rotation)·(rx·w/2, ry·h/2).
Point resizeHandlePosition(const ItemLayout& layout, ResizeHandle handle);

} // namespace zuvo
