#pragma once
// Paints a layer tree with QPainter: each layer's shadow, background, contents
// image and own content, then its children in z order (ties in insertion
// order), each under its transform, opacity and optional clip.
#include "ui/Canvas/Scene/CanvasLayer.h"

class QPainter;

namespace zuvo {

// Paints `root` and its children. The painter's transform maps the root's
// parent space (for the canvas: view coordinates) to the device.
void paintLayerTree(QPainter& painter, const CanvasLayer& root);

// Paints one layer and its children under its transform; the painter's
// transform maps the layer's parent space to the device.
void paintLayer(QPainter& painter, const CanvasLayer& layer);

// The children of a layer in drawing order.
std::vector<const CanvasLayer*> childrenInDrawingOrder(const CanvasLayer& layer);

// A rectangle, in the layer's parent coordinates, that holds everything
// painting the layer can touch: its bounds with their shadow, the ink of a
// shape layer's path with its stroke, and the same of its children. Empty for
// a hidden layer.
QRectF drawnExtent(const CanvasLayer& layer);

// What a layer's trace reads from it: its drawn extent and what it paints
// while small (CanvasLayer::flatPaint).
struct LayerMeasures {
    QRectF extent;
    std::optional<FlatPaint> flat;
};
LayerMeasures measureLayer(const CanvasLayer& layer);

} // namespace zuvo
