#pragma once
// What a render pass depends on besides the origin and the drag preview:
// while it stays, a pan only moves the layers that stay in view.
#include <cstdint>
#include <optional>

namespace zuvo {

class BoardDocument;

struct CanvasPassKey {
    const BoardDocument* document = nullptr;
    std::int64_t revision = 0;
    double zoom = 0;
    double backingScale = 0;
    std::optional<std::int64_t> editedID;
    int width = 0;
    int height = 0;
    bool operator==(const CanvasPassKey&) const = default;
};

} // namespace zuvo
