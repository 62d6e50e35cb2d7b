#pragma once
// What the canvas reports after a render pass: its zoom and how many items it
// shows, holds, draws as placeholders and lacks pictures for. The board window's
// zoom bar shows it.
#include <cstdint>

namespace zuvo {

struct CanvasStats {
    double zoom = 1;
    std::int64_t visibleItems = 0;
    std::int64_t totalItems = 0;
    std::int64_t placeholderItems = 0;
    std::int64_t missingImages = 0;

    // Field by field; a zoom that is not a number never equals anything.
    bool operator==(const CanvasStats&) const = default;
};

} // namespace zuvo
