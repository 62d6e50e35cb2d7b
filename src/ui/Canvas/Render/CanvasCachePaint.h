#pragma once
// What the latest paint drew into the board cache, and the limits on what a
// frame draws of the places arriving pictures changed (Render/CanvasCachePainter.h).
#include <QRect>

#include <cstddef>
#include <vector>

namespace zuvo {

struct CanvasCachePaint {
    // The view pans while a frame moved the cache less than this long ago.
    static constexpr int panQuietMilliseconds = 150;
    // Outside a pan a frame draws the places of arriving pictures at once
    // when no more than this many wait.
    static constexpr std::size_t fewDeferredPlaces = 16;

    bool whole = false;
    std::vector<QRect> rects; // in device pixels
    std::size_t layers = 0;   // painted (none for a preview's frame)
    std::size_t deferred = 0; // places of arriving pictures drawn
    std::size_t bands = 0;    // the most parts a repaint was painted in at once (1: whole)
    bool operator==(const CanvasCachePaint&) const = default;
};

} // namespace zuvo
