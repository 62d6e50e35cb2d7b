#pragma once
// Paints a layer tree with QPainter: each layer's shadow, background, contents
// image and own content, then its sublayers in z order (ties in insertion
// order), each under its transform, opacity and optional clip.
#include "ui/Canvas/Layers/CanvasLayer.h"

class QPainter;

namespace zuvo {

// Paints `root` and its sublayers. The painter's transform maps the root's
// superlayer space (for the canvas: view coordinates) to the device.
void paintLayerTree(QPainter& painter, const CanvasLayer& root);

// The sublayers of a layer in drawing order.
std::vector<const CanvasLayer*> sublayersInDrawingOrder(const CanvasLayer& layer);

} // namespace zuvo
