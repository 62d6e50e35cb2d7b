#pragma once
// Where a dropped or newly made item belongs: inside a frame (with the frame's
// layout) or on the canvas without a parent.
#include "core/Document/Layout/ItemLayout.h"
#include "core/Model/BoardItem.h"

#include <variant>

namespace zuvo {

struct ReparentTarget {
    struct Frame {
        BoardItem item;
        ItemLayout layout;
        bool operator==(const Frame&) const = default;
    };
    struct Canvas {
        bool operator==(const Canvas&) const = default;
    };

    std::variant<Frame, Canvas> value;

    static ReparentTarget frame(BoardItem item, ItemLayout layout) { return {Frame{std::move(item), layout}}; }
    static ReparentTarget canvas() { return {Canvas{}}; }
    const Frame* asFrame() const { return std::get_if<Frame>(&value); }
    bool isCanvas() const { return std::holds_alternative<Canvas>(value); }

    bool operator==(const ReparentTarget&) const = default;
};

} // namespace zuvo
