#pragma once
// A wheel or pinch zoom in progress over a large board. Each step changes the
// viewport at once, but instead of a render pass per step the next frame draws
// the board cache as it stands, scaled and moved to the new viewport; the real
// render pass follows once the zoom has settled (no step for a short while).
// Steps that arrive between two frames thus cost one frame together. Boards
// whose last pass drew few layers render every step for real: their pass fits
// a frame's budget.
#include "core/Document/Layout/Viewport.h"

#include <QTimer>
#include <QTransform>

#include <cstddef>
#include <functional>

namespace zuvo {

class ZoomPreview {
public:
    // Above this many layers in the last pass a step is previewed.
    static constexpr std::size_t previewAboveLayers = 1500;
    // No step for this long ends the gesture with a real render pass.
    static constexpr int settleMilliseconds = 40;

    explicit ZoomPreview(std::function<void()> settled);

    // Whether a step over a pass of `layers` layers is previewed rather than rendered.
    static bool previews(std::size_t layers) { return layers > previewAboveLayers; }

    // A step: the frames show the cache scaled until the zoom settles.
    void step();
    // The real render pass has run: frames show the cache again.
    void end();
    bool isActive() const { return active_; }

    // The transform from view points of `drawn` (where a picture of the board
    // was made) to view points of `shown`.
    static QTransform transform(const Viewport& drawn, const Viewport& shown);
    // The viewport a settled zoom renders at. Back at the zoom of the picture
    // drawn before the gesture (up to rounding), the origin moves by under half a device pixel
    // so that the picture stands on whole pixels and is moved, not drawn
    // again; at any other zoom, or without a picture, `shown` as it is.
    static Viewport settledViewport(const Viewport& shown, const Viewport& drawn, double devicePixelRatio);

private:
    QTimer settle_;
    bool active_ = false;
};

} // namespace zuvo
