#pragma once
// The viewports of a pan back and forth across a board: 12 by 6 view points a
// frame, turning every 40 frames.
#include "core/Document/Layout/Viewport.h"

namespace zuvo {

class PanSteps {
public:
    explicit PanSteps(const Viewport& start) : viewport_(start), step_(12 / start.zoom) {}

    const Viewport& next()
    {
        if (++frame_ % 40 == 0)
            step_ = -step_;
        viewport_.origin.x += step_;
        viewport_.origin.y += step_ / 2;
        return viewport_;
    }

private:
    Viewport viewport_;
    double step_;
    int frame_ = 0;
};

} // namespace zuvo
