#pragma once
// The square grid of thin grey lines behind every item: one shape layer per grid
// level (fine first, then coarse), rebuilt for the visible rectangle on every
// render pass. Works in view coordinates (y-down) across the whole view.
#include "core/Model/Geometry/Point.h"
#include "ui/Canvas/Scene/CanvasLayer.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

#include <array>
#include <memory>
#include <vector>

namespace zuvo {

class CanvasGridLayer : public CanvasLayer {
public:
    static constexpr double gridZPosition = -100'000'000;

    CanvasGridLayer();

    // The fine level's layer, then the coarse level's.
    std::array<std::shared_ptr<ShapeLayer>, 2> levels;

    // The multiples of `spacing` within [minimum, maximum], ascending; empty when
    // the spacing is not positive, the range is empty, or its multiples lie
    // beyond what a 64-bit index can count.
    static std::vector<double> linePositions(double minimum, double maximum, double spacing);

    // Lays the grid over a view of width × height showing the world from `origin`
    // at `zoom`. A zoom without levels leaves the level layers as they were.
    void update(Point origin, double zoom, double width, double height);

    // The levels' lines, each one device pixel wide on a whole pixel, in the
    // colour its opacity gives over the canvas background (no blending while
    // drawing), and only those that meet the area being painted.
    void drawContent(QPainter& painter) const override;
    bool drawsOwnChildren() const override { return true; }
    bool drawsContent() const override { return true; }

private:
    struct Lines {
        std::vector<double> xs; // view points of the vertical lines
        std::vector<double> ys; // of the horizontal lines
    };
    std::array<Lines, 2> lines_;
};

} // namespace zuvo
