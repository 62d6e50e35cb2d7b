#pragma once
// The pointer gesture in progress on the canvas: one alternative per kind of
// drag, from the press that starts it to the release that ends it.
#include "core/Document/Layout/BoardState.h"
#include "core/Model/Geometry/Point.h"
#include "ui/Canvas/Editing/TransformHandle.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace zuvo {

struct CanvasInteraction {
    struct Transform {
        std::int64_t id = 0;
        TransformHandle handle;
        bool operator==(const Transform&) const = default;
    };
    struct GroupTransform {
        TransformHandle handle;
        bool operator==(const GroupTransform&) const = default;
    };
    struct None {
        bool operator==(const None&) const = default;
    };
    struct Endpoint {
        std::int64_t id = 0;
        bool operator==(const Endpoint&) const = default;
    };
    struct Drag {
        std::vector<std::int64_t> roots;
        Point start; // world
        bool operator==(const Drag&) const = default;
    };
    struct Marquee {
        Point start; // world
        IDSet base;  // the selection kept from before
        bool operator==(const Marquee&) const = default;
    };
    struct Pan {
        bool operator==(const Pan&) const = default;
    };
    struct Create {
        bool operator==(const Create&) const = default;
    };
    using State = std::variant<Transform, GroupTransform, Endpoint, Drag, Marquee, None, Pan, Create>;
};

} // namespace zuvo
