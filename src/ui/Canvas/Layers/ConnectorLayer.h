#pragma once
// Draws one connector in view coordinates: its polyline with any open
// arrowheads (`line`, stroked, round caps and joins) and its filled arrowheads
// (`heads`, above the line). The canvas gives it the view's bounds as its frame
// and updates it on every render pass; a caption layer may be added beside them.
#include "core/Model/Geometry/Point.h"
#include "core/Model/Items/ResolvedStyle.h"
#include "ui/Canvas/Scene/CanvasLayer.h"
#include "ui/Canvas/Layers/ShapeLayer.h"

#include <memory>
#include <optional>
#include <vector>

namespace zuvo {

class ConnectorLayer : public CanvasLayer {
public:
    ConnectorLayer();

    std::shared_ptr<ShapeLayer> line;  // first child
    std::shared_ptr<ShapeLayer> heads; // second child

    // The head length in view points for a line width at a zoom.
    static double headLength(double lineWidth, double zoom) { return (2.5 * lineWidth + 8) * zoom; }

    // Replaces both paths, the colour and the width. `points` are the routed path
    // in view coordinates from the connector's start to its end; fewer than two
    // draw nothing. With `shown`, for a layer shown that many times the size
    // it is built at, the line's least width stays fixed on screen.
    void update(std::vector<Point> points, const ResolvedStyle& style, double zoom,
                std::optional<double> shown = std::nullopt);

    // The least width of a line, in view points.
    static constexpr double minimumLineWidth = 0.4;
};

} // namespace zuvo
