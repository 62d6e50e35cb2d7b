#pragma once
// A layer that draws a text too small to read as the bars of its lines
// (TextBars), filled in one colour. Its bounds are the text's box, in text
// points scaled by the layer's transform as a label's are.
#include "ui/Canvas/Scene/CanvasLayer.h"

#include <QColor>
#include <QRectF>

#include <vector>

namespace zuvo {

class TextBarsLayer : public CanvasLayer {
public:
    std::vector<QRectF> bars; // in the bounds' coordinates
    QColor color;

    void drawContent(QPainter& painter) const override;
    bool drawsContent() const override { return true; }
};

} // namespace zuvo
